#include "ads/AttributionOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/SafeFile.h"

namespace ads {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Just past the last newline among the first `size` bytes (0 when there is none).
bool EndOfWholeLines(int fd, off_t size, off_t& end) {
    char buffer[4096];
    for (off_t pos = size; pos > 0;) {
        const off_t from = std::max<off_t>(0, pos - static_cast<off_t>(sizeof buffer));
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(pos - from), from);
        if (n != pos - from) return false;
        for (ssize_t i = n; i-- > 0;) {
            if (buffer[i] != '\n') continue;
            end = from + i + 1;
            return true;
        }
        pos = from;
    }
    end = 0;
    return true;
}

// A last line without its newline (a write cut short by a crash or a full disk) is cut off, so the
// next lines start on a line of their own. Only a regular file is opened: whatever else stands at the
// path is left to the append, which refuses it.
bool DropTornLastLine(const std::string& file) {
    Descriptor out{::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    struct stat status {};
    if (out.fd < 0 || ::fstat(out.fd, &status) != 0 || !S_ISREG(status.st_mode)) return true;
    const off_t size = status.st_size;
    char last = '\n';
    if (size > 0 && ::pread(out.fd, &last, 1, size - 1) != 1) last = 0;
    if (last == '\n') return true;
    off_t end = 0;
    if (!EndOfWholeLines(out.fd, size, end) || ::ftruncate(out.fd, end) != 0) {
        engine::Log::Warning("attribution: cannot drop the torn last line of '", file, "': ", std::strerror(errno),
                             "; the events go again later");
        return false;
    }
    engine::Log::Warning("attribution: dropped a torn last line (", size - end, " bytes) of '", file, "'");
    return true;
}

// Appends the text after the whole lines and syncs it to the disk, never through a link and never
// into a FIFO or a device (those are reported and left alone); a failed append is taken back, and
// what cannot be taken back is a torn line, dropped the next time.
bool AppendDurably(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    struct stat seen {};
    const bool existed = ::lstat(file.c_str(), &seen) == 0;
    if (existed && S_ISREG(seen.st_mode) && !DropTornLastLine(file.string())) return false;
    std::string error;
    if (!engine::SafeFile::Append(file.string(), text, error)) {
        engine::Log::Warning("attribution: ", error, "; the events go again later");
        return false;
    }
    if (!existed && file.has_parent_path()) {
        // A new file's name lives in its directory: without this a power cut could lose the lines.
        Descriptor directory{::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (directory.fd < 0 || ::fsync(directory.fd) != 0)
            engine::Log::Warning("attribution: cannot sync the directory of '", file.string(), "': ",
                                 std::strerror(errno));
    }
    return true;
}

}  // namespace

AttributionOutbox::AttributionOutbox(PathSource path, Clock now)
    : _path(std::move(path)), _now(std::move(now)) {}

void AttributionOutbox::SendEvent(const AttributionEvent& event) {
    _pending.push_back(event);
}

bool AttributionOutbox::Flush() {
    if (_pending.empty()) return true;
    std::vector<AttributionEvent> events;
    events.swap(_pending);
    const std::string path = _path();
    if (path.empty()) {
        engine::Log::Warning("attribution: no save directory to write ", events.size(),
                             " event(s) to; they go again later");
        return false;
    }
    const int64_t now = _now();
    std::string text;
    for (const AttributionEvent& e : events) {
        const nlohmann::json line = {{"seq", e.seq},     {"kind", e.kind}, {"token", e.token},
                                     {"level", e.level}, {"stage", e.stage}, {"time", now}};
        text += line.dump() + '\n';
    }
    if (!AppendDurably(path, text)) return false;
    if (engine::World* world = engine::World::current())
        for (const AttributionEvent& e : events)
            world->events().Emit("attribution", {{"kind", e.kind},
                                                 {"token", e.token},
                                                 {"level", e.level},
                                                 {"stage", e.stage},
                                                 {"seq", e.seq}});
    return true;
}

}  // namespace ads
