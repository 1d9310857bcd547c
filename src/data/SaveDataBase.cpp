#include "data/SaveDataBase.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/Aes.h"
#include "engine/World.h"

namespace fs = std::filesystem;

namespace {

std::string PrivateDir() {
    engine::World* world = engine::World::current();
    if (world && !world->paths().privateDir.empty()) return world->paths().privateDir;
    return engine::DefaultPrivateDir();
}

// Writes the bytes to a temporary file beside the target, flushes them to the
// disk and renames it over the target, so a crash mid-write leaves either the
// old file or the new one, never a half-written save.
bool WriteWhole(const fs::path& target, const std::vector<uint8_t>& bytes, std::string& error) {
    const fs::path temp = target.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::string("cannot create ") + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("cannot write ") + temp.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fdatasync(fd) != 0 || ::close(fd) != 0) {
        error = std::string("cannot flush ") + temp.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = std::string("cannot replace ") + target.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The directory is not flushed: should the power fail before the rename
    // reaches the disk, the previous save is still there, whole.
    return true;
}

}  // namespace

Kelvo::Routine SaveDataBase::WaitSaving() {
    while (isOnSave()) co_yield nullptr;
}

std::string SaveDataBase::GetFilePath(const std::string& path) {
    const fs::path joined = fs::path(PrivateDir()) / (path + ".dat");
    const fs::path directory = joined.parent_path();
    const std::string stem = joined.stem().string();
    // The Base64 text goes in unchanged: a "/" in it makes a sub-directory.
    return (directory / ("m" + Aes::Encrypt(stem) + ".dat")).string();
}

bool SaveDataBase::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(GetFilePath(path), ec));
}

Kelvo::Routine SaveDataBase::FileDelete(std::string path) {
    if (!FileExists(path)) {
        _result = eResult::FailedCausedNoData;
        co_return;
    }
    ++_loading_count;
    _result = eResult::Success;
    std::error_code ec;
    const std::string file = GetFilePath(path);
    if (!fs::remove(file, ec) || ec) {
        _result = eResult::Failed;
        engine::Log::Warning("cannot delete save '", path, "' (", file,
                             "): ", ec ? ec.message() : "not removed");
    }
    --_loading_count;
}

std::vector<uint8_t> SaveDataBase::ToBytes() const {
    const std::string text = ToJsonText();
    return std::vector<uint8_t>(text.begin(), text.end());
}

Kelvo::Routine SaveDataBase::Save(SaveDataBase* record, std::string path) {
    if (!record) {
        _result = eResult::FailedCausedNoData;
        return Kelvo::Done();
    }
    return record->Save(std::move(path));
}

Kelvo::Routine SaveDataBase::Save(std::string path) {
    ++_loading_count;
    _result = eResult::Success;
    std::string error;
    try {
        const std::vector<uint8_t> content = Aes::Encrypt(ToBytes(), true);
        const fs::path file = GetFilePath(path);
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        else
            WriteWhole(file, content, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        _result = eResult::Failed;
        engine::Log::Warning("save '", path, "' not written: ", error);
    }
    Emit(path, error.empty());
    --_loading_count;
    co_return;
}

bool SaveDataBase::DecryptFile(const std::string& path, std::vector<uint8_t>& plain, std::string& error) {
    const std::string file = GetFilePath(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "not a file";
        return false;
    }
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read the file: " + ec.message();
        return false;
    }
    if (size > kMaxFileBytes) {
        error = std::to_string(size) + " bytes, more than any save holds (at most " + std::to_string(kMaxFileBytes) +
                ")";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    // No more than the size seen above, should the file grow meanwhile.
    std::vector<uint8_t> content(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    try {
        plain = Aes::Decrypt(content, true);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

void SaveDataBase::Emit(const std::string& path, bool ok) {
    if (engine::World* world = engine::World::current())
        world->events().Emit("save", {{"record", path}, {"ok", ok}});
}
