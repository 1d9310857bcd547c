#pragma once
// An exclusive claim on a directory for the life of this object: an advisory
// lock on a lock file inside it. The kernel drops the lock when the process
// ends, however it ends, so a crash never leaves the directory claimed.
#include <string>

namespace engine {

class DirectoryLock {
public:
    static constexpr const char* kFileName = "game.lock";

    enum class eResult {
        Locked,  // this object holds the directory
        Busy,    // another process holds it
        Failed,  // no lock could be taken (an unwritable directory, a link at the lock file)
    };

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Claims `dir`, creating it when missing. Busy and Failed say why in `error`;
    // Busy names the holder's process when it left its id in the lock file.
    eResult Lock(const std::string& dir, std::string& error);
    bool isLocked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
