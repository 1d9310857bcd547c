#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string Failure(const char* what, const std::string& path) {
    return std::string(what) + " " + Quoted(path) + ": " + std::strerror(errno);
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string NotRegular(const std::string& path, mode_t mode) {
    return Quoted(path) + " is " + KindOf(mode) + ", not a regular file";
}

// A write refused: whatever is there stays as it is.
std::string LeftAlone(const std::string& path, mode_t mode) { return NotRegular(path, mode) + "; left alone"; }

// Closes on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failed close (a delayed write error) can be told.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SafeFile::eRead SafeFile::Read(const std::string& path, size_t max_bytes, std::string& text, std::string& error) {
    text.clear();
    error.clear();
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0) {
        if (errno == ENOENT) return eRead::Missing;
        error = Failure("cannot look at", path);
        return eRead::Refused;
    }
    // Not even opened: opening some devices does something.
    if (!S_ISREG(seen.st_mode)) {
        error = NotRegular(path, seen.st_mode);
        return eRead::Refused;
    }
    // Whatever was swapped in since, it is not followed and not waited for.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return eRead::Missing;
        error = errno == ELOOP ? NotRegular(path, S_IFLNK) : Failure("cannot open", path);
        return eRead::Refused;
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        error = Failure("cannot look at", path);
        return eRead::Refused;
    }
    if (!S_ISREG(opened.st_mode)) {
        error = NotRegular(path, opened.st_mode);
        return eRead::Refused;
    }
    const auto tooLarge = [&](uintmax_t size) {
        error = Quoted(path) + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(max_bytes) +
                " it may hold; not read";
    };
    if (static_cast<uintmax_t>(opened.st_size) > max_bytes) {
        tooLarge(static_cast<uintmax_t>(opened.st_size));
        return eRead::Refused;
    }
    // One byte past the bound tells a file that grew meanwhile.
    text.resize(static_cast<size_t>(opened.st_size) + 1);
    size_t done = 0;
    for (;;) {
        if (done == text.size()) {
            if (done > max_bytes) {
                tooLarge(done);
                text.clear();
                return eRead::Refused;
            }
            text.resize(std::min(max_bytes + 1, text.size() * 2));
        }
        const ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Failure("cannot read", path);
            text.clear();
            return eRead::Refused;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    text.resize(done);
    return eRead::Read;
}

bool SafeFile::Replace(const std::string& path, std::string_view bytes, std::string& error) {
    error.clear();
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
        error = LeftAlone(path, seen.st_mode);
        return false;
    }
    std::vector<char> temp(path.begin(), path.end());
    for (const char c : std::string_view(".tmp-XXXXXX")) temp.push_back(c);
    temp.push_back('\0');
    // Created exclusively with a name of its own: nothing planted can be written through,
    // and two writers never share a temporary.
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    const std::string tempPath(temp.data());
    if (fd.get() < 0) {
        error = Failure("cannot create a temporary file beside", path);
        return false;
    }
    const auto fail = [&](const char* what) {
        error = Failure(what, tempPath);
        ::unlink(tempPath.c_str());
        return false;
    };
    if (!WriteAll(fd.get(), bytes)) return fail("cannot write");
    if (::fdatasync(fd.get()) != 0) return fail("cannot flush");
    if (!fd.Close()) return fail("cannot close");
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = Failure("cannot replace", path);
        ::unlink(tempPath.c_str());
        return false;
    }
    // The directory is not flushed: should the power fail before the rename reaches
    // the disk, the previous file is still there, whole.
    return true;
}

bool SafeFile::Append(const std::string& path, std::string_view bytes, std::string& error) {
    error.clear();
    // Named for what it is, and not even opened: a FIFO without a reader would only fail to open.
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
        error = LeftAlone(path, seen.st_mode);
        return false;
    }
    // Non-blocking: a FIFO without a reader fails at once instead of waiting for one.
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0600));
    if (fd.get() < 0) {
        error = errno == ELOOP ? LeftAlone(path, S_IFLNK) : Failure("cannot open", path);
        return false;
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        error = Failure("cannot look at", path);
        return false;
    }
    if (!S_ISREG(opened.st_mode)) {
        error = LeftAlone(path, opened.st_mode);
        return false;
    }
    if (!WriteAll(fd.get(), bytes) || ::fdatasync(fd.get()) != 0) {
        error = Failure("cannot append to", path);
        // Back to where it ended; should that fail too, the next reader skips the torn end.
        if (::ftruncate(fd.get(), opened.st_size) != 0) error += "; the partial write stays";
        return false;
    }
    if (!fd.Close()) {
        error = Failure("cannot close", path);
        return false;
    }
    return true;
}

bool SafeFile::WriteOut(const std::string& path, std::string_view bytes, std::string& error) {
    error.clear();
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        error = Failure("cannot create", path);
        return false;
    }
    struct stat opened {};
    const bool regular = ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode);
    const bool written = WriteAll(fd.get(), bytes);
    if (!written) error = Failure("cannot write", path);
    if (!fd.Close() && written) error = Failure("cannot close", path);
    if (error.empty()) return true;
    if (regular) {
        // The file itself, also when the path is a link to it.
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::canonical(path, ec);
        if (!ec) std::filesystem::remove(file, ec);
    }
    return false;
}

}  // namespace engine
