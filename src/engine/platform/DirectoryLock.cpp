#include "engine/platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

DirectoryLock::eResult DirectoryLock::Lock(const std::string& dir, std::string& error) {
    error.clear();
    if (fd_ >= 0) return eResult::Locked;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (std::filesystem::path(dir) / kFileName).string();
    // Not through a link, not waiting on a FIFO; not handed to programs the game starts,
    // which would otherwise keep the claim after the game is gone.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open the lock file '" + path + "': " +
                (errno == ELOOP ? std::string("it is a symbolic link; left alone") : std::strerror(errno));
        return eResult::Failed;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error = "the lock file '" + path + "' is not a regular file; left alone";
        ::close(fd);
        return eResult::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            char holder[24] = {};
            const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
            std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            const bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
            error = "the game is already running on '" + dir + "'" + (digits ? " (process " + pid + ")" : "");
            ::close(fd);
            return eResult::Busy;
        }
        error = "cannot lock '" + path + "': " + std::strerror(errno);
        ::close(fd);
        return eResult::Failed;
    }
    // Who holds it, for the message of a second copy; the claim itself is the lock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    const bool noted =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)noted;  // unnoted on a full disk: the lock holds all the same
    fd_ = fd;
    return eResult::Locked;
}

}  // namespace engine
