/*
 * Runs loads, saves and deletions of the held records as routines and settles what becomes of a
 * file that cannot be read. A load moves its result into the held record; an unreadable file is
 * renamed or deleted before a new one is saved. Disk outcomes come back through the shared
 * SaveDataBase result, so each is checked right after its step, before another operation changes
 * it.
 */
#include "data/SaveDataHolder.h"

#include <filesystem>
#include <system_error>

#include "engine/World.h"
#include "framework/Co.h"

void SaveDataHolder::EmitLoaded(const std::string& path, const char* outcome) {
    if (engine::World* world = engine::World::current())
        world->events().Emit("save_load", {{"record", path}, {"outcome", outcome}});
}

Kelvo::Routine SaveDataHolder::SystemLoad() {
    // The callback gets the record read, or a new one if the file is unreadable. For a missing
    // file it is not called: system_data keeps its values while a default record is written.
    co_yield Load<SystemSaveData>(
        kSystemName, &system_data, [this](SystemSaveData& loaded) { system_data = std::move(loaded); }, true);
}

Kelvo::Routine SaveDataHolder::AttributionLoad() {
    co_yield Load<SaveData_Attribution>(
        kAttributionName, &attribution_data,
        [this](SaveData_Attribution& loaded) { attribution_data = std::move(loaded); }, true);
}

void SaveDataHolder::SystemSave() {
    if (_is_system_save_held) return;
    // With force_save false a failed write is not retried; the holder's result stays Failed.
    Kelvo::Co::Run(Save<SystemSaveData>(kSystemName, &system_data, false));
}

void SaveDataHolder::HoldSystemSave(const std::string& reason) {
    if (!_is_system_save_held)
        engine::Log::Warning("save: ", reason, "; the player record is not written in this run");
    _is_system_save_held = true;
}

void SaveDataHolder::AttributionSave() {
    Kelvo::Co::Run(Save<SaveData_Attribution>(kAttributionName, &attribution_data, false));
}

Kelvo::Routine SaveDataHolder::_PutBrokenFileAside(std::string path) {
    const std::string file = SaveDataBase::GetFilePath(path);
    const std::string kept = file + ".broken";
    std::error_code ec;
    // The error_code form reports failure without throwing, so the deletion below can take over.
    // An earlier ".broken" file is replaced.
    std::filesystem::rename(file, kept, ec);
    if (!ec) {
        engine::Log::Warning("save '", path, "': the unreadable file is kept as '", kept, "'");
        co_return;
    }
    engine::Log::Warning("save '", path, "': cannot keep the unreadable file as '", kept, "' (", ec.message(),
                         "); deleting it");
    for (int attempt = 1;; ++attempt) {
        co_yield SaveDataBase::FileDelete(path);
        // Any result but Failed ends the loop, not only Success.
        if (SaveDataBase::result() != eResult::Failed) co_return;
        if (attempt >= kMaxAttempts) {
            engine::Log::Error("save '", path, "': cannot delete the broken file after ", attempt,
                               " attempts");
            co_return;
        }
        co_yield nullptr;
    }
}

Kelvo::Routine SaveDataHolder::Delete(std::string path, bool force_delete) {
    for (int attempt = 1;; ++attempt) {
        if (!SaveDataBase::FileExists(path)) {
            _result = eResult::FailedCausedNoData;
            co_return;
        }
        co_yield SaveDataBase::WaitSaving();
        // Set before the attempt, so giving up below leaves Failed as the answer.
        _result = eResult::Failed;
        co_yield SaveDataBase::FileDelete(path);
        if (SaveDataBase::isSuccess()) {
            _result = eResult::Success;
            co_return;
        }
        if (!force_delete || attempt >= kMaxAttempts) co_return;
        co_yield nullptr;
    }
}
