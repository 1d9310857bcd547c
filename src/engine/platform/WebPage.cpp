/*
 * Checks a web address and hands it to an opener: the one set through SetOpener if there is one,
 * else the system's, which is a new tab in a browser build and xdg-open elsewhere. Open runs
 * IsOpenable first, so neither opener sees an address that fails it. The replacement opener is a
 * static shared by the process, guarded by a mutex for both setting and reading.
 */
#include "engine/platform/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cctype>
#include <mutex>
#include <thread>

#include "engine/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {
namespace {

std::mutex& OpenerMutex() {
    static std::mutex m;
    return m;
}

WebPage::Opener& CustomOpener() {
    static WebPage::Opener opener;
    return opener;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

#ifdef __EMSCRIPTEN__
// In a web page the address opens in a new tab, away from the game's own.
bool SystemOpen(const std::string& url) {
    const int opened = EM_ASM_INT(
        {
            var page = window.open(UTF8ToString($0), "_blank");
            if (page) page.opener = null;
            return page ? 1 : 0;
        },
        url.c_str());
    if (!opened) Log::Warning("the browser did not open '", url, "'");
    return opened != 0;
}
#else
bool SystemOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The result is an error number, not errno. Zero says that the process was created, not that a
    // page opened.
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("cannot start xdg-open to open '", url, "' (error ", error, ")");
        return false;
    }
    // The browser outlives the opener; reap the opener so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
#endif

}  // namespace

bool WebPage::IsOpenable(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;  // spaces, controls and anything not plain ASCII
    }
    return true;
}

bool WebPage::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("refusing to open '", url, "': only http and https addresses are opened");
        return false;
    }
    // The opener is copied under the lock and called after it is released, so it may itself call
    // SetOpener without blocking on the mutex.
    Opener opener;
    {
        std::lock_guard lock(OpenerMutex());
        opener = CustomOpener();
    }
    if (opener) return opener(url);
    return SystemOpen(url);
}

void WebPage::SetOpener(Opener opener) {
    std::lock_guard lock(OpenerMutex());
    CustomOpener() = std::move(opener);
}

}  // namespace engine
