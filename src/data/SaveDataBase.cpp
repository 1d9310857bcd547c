/*
 * Stores a record as an encrypted file in the private directory and finds, deletes or decrypts it
 * again by its record path. Saving turns the record's JSON text into bytes, encrypts them and
 * replaces the file, then announces the outcome as a "save" event. Each operation derives the file
 * name afresh through GetFilePath, so the name must come out the same every time. Save and
 * FileDelete raise _loading_count while they work and leave their outcome in _result.
 */
#include "data/SaveDataBase.h"

#include <filesystem>
#include <system_error>

#include "data/Aes.h"
#include "engine/World.h"
#include "engine/platform/SafeFile.h"

namespace fs = std::filesystem;

namespace {

// The current world's directory wins when it is set. The same record path therefore leads to
// another file if the world's setting changes between saving and reading.
std::string PrivateDir() {
    engine::World* world = engine::World::current();
    if (world && !world->paths().privateDir.empty()) return world->paths().privateDir;
    return engine::DefaultPrivateDir();
}

}  // namespace

// The test comes before the first yield, so with no save under way the routine ends without
// waiting a turn.
Kelvo::Routine SaveDataBase::WaitSaving() {
    while (isOnSave()) co_yield nullptr;
}

std::string SaveDataBase::GetFilePath(const std::string& path) {
    const fs::path joined = fs::path(PrivateDir()) / (path + ".dat");
    const fs::path directory = joined.parent_path();
    // Only the last part of the path is encrypted; the directories before it stay readable.
    const std::string stem = joined.stem().string();
    // The Base64 text goes in unchanged: a "/" in it makes a sub-directory.
    return (directory / ("m" + Aes::Encrypt(stem) + ".dat")).string();
}

bool SaveDataBase::FileExists(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link still counts as an existing
    // save.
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
    // remove returns false without an error code when the file is already gone, so both results
    // are tested.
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
    // Failures of encryption, directory creation and writing all end up in `error`; empty text at
    // the end means success.
    try {
        const std::vector<uint8_t> content = Aes::Encrypt(ToBytes(), true);
        const fs::path file = GetFilePath(path);
        std::error_code ec;
        // Needed even for a plain record name, since a "/" in the encrypted name adds a directory.
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        else
            engine::SafeFile::Replace(file.string(),
                                      std::string_view(reinterpret_cast<const char*>(content.data()), content.size()),
                                      error);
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
    std::string text;
    switch (engine::SafeFile::Read(GetFilePath(path), kMaxFileBytes, text, error)) {
        case engine::SafeFile::eRead::Read:
            break;
        case engine::SafeFile::eRead::Missing:
            error = "the file is gone";
            return false;
        case engine::SafeFile::eRead::Refused:
            // The reason stays as Read left it.
            return false;
    }
    const std::vector<uint8_t> content(text.begin(), text.end());
    try {
        // The flag must match the one Save passes to Encrypt. If Decrypt throws, `plain` keeps its
        // old content.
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
