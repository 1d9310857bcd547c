/*
 * Answers questions about the machine from the environment, the system's network list, a small id
 * file and the clocks. Nothing is cached here: each call asks again, and DeviceId reads its file
 * every time, writing one only when no usable id is found.
 */
#include "engine/platform/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/Log.h"
#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

// The file holds one line of 32 hex digits; anything much larger is not the id.
constexpr size_t kMaxDeviceIdFileBytes = 4096;

}  // namespace

bool Device::isNetworkAvailable() {
    if (const char* offline = std::getenv("PIE_OFFLINE"); offline && std::string(offline) == "1") return false;
#ifdef __EMSCRIPTEN__
    // A web page asks its browser.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#endif
    // With ec passed, a directory that cannot be opened gives an empty loop and so false.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        if (entry.path().filename() == "lo") continue;
        std::ifstream state(entry.path() / "operstate");
        std::string value;
        // Some drivers report no link state and stay at "unknown" while working, so that counts as
        // up.
        if (state >> value && (value == "up" || value == "unknown")) return true;
    }
    return false;
}

std::string Device::DeviceId(const std::string& privateDir) {
    const std::string file = (std::filesystem::path(privateDir) / "device_id").string();
    std::string text, error;
    const SafeFile::eRead read = SafeFile::Read(file, kMaxDeviceIdFileBytes, text, error);
    if (read == SafeFile::eRead::Read) {
        std::istringstream in(text);
        std::string id;
        // Only the length is checked, not that the characters are hex digits.
        if (in >> id && id.size() == 32) return id;
    }
    std::random_device entropy;
    // Two draws of 32 bits fill the high and low halves of the 64-bit seed.
    std::mt19937_64 random((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(hex[random() & 15]);
    std::error_code ec;
    // The result in ec is not looked at, since a directory that is still absent makes Replace fail
    // and report it.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Something planted where the id belongs (a link, a FIFO) is not written through.
    std::string write_error;
    // The id is returned even if it could not be stored. A regular file refused for its size can
    // be replaced, which the second warning reports.
    if (!SafeFile::Replace(file, id + "\n", write_error))
        Log::Warning("device id: ", write_error, "; a new id is made each run");
    else if (read == SafeFile::eRead::Refused)
        Log::Warning("device id: ", error, "; replaced by a new id");
    return id;
}

int64_t Device::nowUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LocalDateTime Device::localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, while its weekday already starts at 0 for
    // Sunday.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     local.tm_wday};
}

int64_t Device::nowTicks() {
    // 621355968000000000 ticks lie between 0001-01-01 and the Unix epoch.
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // One microsecond is 10 ticks, so a second after the epoch adds 10,000,000.
    return 621355968000000000LL + sinceEpoch.count() * 10;
}

}  // namespace engine
