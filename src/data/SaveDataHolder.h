#pragma once
// Owns the two records the game keeps loaded and wraps their loading and
// saving with the recovery rules: a missing file is created, a broken one is
// replaced by a new record, so a load always leaves a usable record. The broken
// file is kept beside it as "<file>.broken" (the latest one only) for the player
// and support; nothing reads it back.
#include <functional>
#include <string>

#include "data/SaveDataBase.h"
#include "data/SystemSaveData.h"
#include "framework/SingletonComponent.h"

class SaveDataHolder : public Kelvo::SingletonComponent<SaveDataHolder> {
public:
    using eResult = SaveDataBase::eResult;
    static constexpr const char* kQualifiedName = "SaveDataHolder";
    static constexpr const char* kSystemName = "system";
    static constexpr const char* kAttributionName = "attribution";
    // A failed deletion of a broken file, or a failed forced save, is tried
    // this many times in all, one tick apart, before the holder gives up with
    // Failed; so an unwritable disk costs start-up a few ticks, never a hang.
    static constexpr int kMaxAttempts = 3;

    SystemSaveData system_data;
    SaveData_Attribution attribution_data;

    eResult resutl() const { return _result; }
    bool isSuccess() const { return _result == eResult::Success; }

    Kelvo::Routine SystemLoad();
    Kelvo::Routine AttributionLoad();
    // Start the save on the Frame list; the file is written before they return.
    void SystemSave();
    // From now on SystemSave() writes nothing, for the rest of the run: the record could not
    // be checked against the tables (`reason`), and what the run makes of it must not
    // replace the file a start with good tables will read.
    void HoldSystemSave(const std::string& reason);
    void AttributionSave();

    template <typename T>
    Kelvo::Routine Load(std::string path, T* save_data, std::function<void(T&)> out_action, bool force_load) {
        (void)save_data;
        co_yield SaveDataBase::WaitSaving();
        _result = eResult::Failed;
        const char* outcome = "created";
        if (SaveDataBase::FileExists(path)) {
            co_yield SaveDataBase::Load<T>(path, out_action);
            if (SaveDataBase::isSuccess()) {
                _result = eResult::Success;
                EmitLoaded(path, "read");
                co_return;
            }
            // Unreadable: the callback already has a new record; replace the file.
            _result = eResult::FailedCausedNoData;
            outcome = "replaced";
            co_yield _PutBrokenFileAside(path);
        } else if (!force_load) {
            EmitLoaded(path, "missing");
            co_return;
        }
        T fresh;
        co_yield Save<T>(path, &fresh, force_load);
        EmitLoaded(path, isSuccess() ? outcome : "failed");
    }

    template <typename T>
    Kelvo::Routine Save(std::string path, T* save_data, bool force_save) {
        for (int attempt = 1;; ++attempt) {
            co_yield SaveDataBase::WaitSaving();
            _result = eResult::Failed;
            co_yield SaveDataBase::Save(save_data, path);
            if (SaveDataBase::isSuccess()) {
                _result = eResult::Success;
                co_return;
            }
            if (!force_save || !save_data) co_return;
            if (attempt >= kMaxAttempts) {
                engine::Log::Error("save '", path, "': giving up after ", attempt, " attempts");
                co_return;
            }
            co_yield nullptr;
        }
    }

    Kelvo::Routine Delete(std::string path, bool force_delete);

private:
    // "save_load" event: how a load ended (read, created, replaced, missing or failed).
    static void EmitLoaded(const std::string& path, const char* outcome);
    // Moves a broken record file to "<file>.broken"; when that fails, deletes it,
    // retrying a failed deletion up to the bound.
    Kelvo::Routine _PutBrokenFileAside(std::string path);

    eResult _result = eResult::Failed;
    bool _is_system_save_held = false;
};
