#pragma once
// Base of the save records and their file operations. A record is written as
// the Base64 text of the encrypted JSON of its fields; its file is named after
// the encrypted record name, so the names on disk say nothing either.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "framework/Routine.h"

class SaveDataBase {
public:
    enum class eResult : int32_t {
        Success = 0,
        Failed = 1,
        FailedCausedNoData = 2,
        FailedCausedNoSpace = 3,
        FailedCausedBroken = 4,
    };

    // A save file larger than this is far beyond any real record (a few kilobytes)
    // and is treated as unreadable without being read into memory.
    static constexpr uintmax_t kMaxFileBytes = 1u << 20;

    virtual ~SaveDataBase() = default;

    // The record as JSON text, keys in declaration order.
    virtual std::string ToJsonText() const = 0;
    // Overwrites the fields found in the text. A key the record does not know
    // is ignored, a missing key keeps its value; a text that is not a JSON
    // object, or a value of the wrong type, throws std::runtime_error. A number
    // out of its field's bounds is brought into them: the answer has one line
    // for each such field, naming it.
    virtual std::vector<std::string> ReadJsonText(std::string_view text) = 0;

    static eResult result() { return _result; }
    static bool isSuccess() { return _result == eResult::Success; }
    static bool isOnSave() { return _loading_count > 0; }

    static Kelvo::Routine WaitSaving();
    // Whether anything is at the record's file path (a directory there is a broken record).
    static bool FileExists(const std::string& path);
    static std::string GetFilePath(const std::string& path);
    static Kelvo::Routine FileDelete(std::string path);

    // Writes the record; the file is replaced only once the new one is complete.
    Kelvo::Routine Save(std::string path);
    // The same for a record that may be missing (result FailedCausedNoData).
    static Kelvo::Routine Save(SaveDataBase* record, std::string path);

    std::vector<uint8_t> ToBytes() const;

    // The lines of the fields brought into their bounds, as ReadJsonText.
    template <typename T>
    static std::vector<std::string> FromBytes(const std::vector<uint8_t>& bytes, T& out_data,
                                              bool is_override) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (is_override) return out_data.ReadJsonText(text);
        T fresh;
        std::vector<std::string> notes = fresh.ReadJsonText(text);
        out_data = std::move(fresh);
        return notes;
    }

    // Reads a record of type T and hands it over; a broken file hands over a
    // new record with its initial values (and `result()` is Failed). A field
    // out of its bounds is logged and brought into them; the record still reads.
    template <typename T>
    static Kelvo::Routine Load(std::string path, std::function<void(T&)> out_action,
                               bool is_override = false) {
        (void)is_override;
        if (!FileExists(path)) {
            _result = eResult::FailedCausedNoData;
            co_return;
        }
        // Whatever happens below (out of memory included), the load ends as read or
        // failed and the shared counter comes down again, so no one waits forever.
        ++_loading_count;
        T record;
        std::string error;
        std::vector<std::string> notes;
        try {
            std::vector<uint8_t> plain;
            if (DecryptFile(path, plain, error)) notes = FromBytes(plain, record, false);
        } catch (const std::exception& e) {
            error = e.what();
            record = T();
            notes.clear();
        }
        _result = error.empty() ? eResult::Success : eResult::Failed;
        if (!error.empty())
            engine::Log::Warning("save '", path, "' is unreadable (", error, "); using a new record");
        for (const std::string& note : notes) engine::Log::Warning("save '", path, "': ", note);
        try {
            if (out_action) out_action(record);
        } catch (const std::exception& e) {
            _result = eResult::Failed;
            engine::Log::Error("save '", path, "': the loaded record could not be taken over (", e.what(), ")");
        }
        --_loading_count;
    }

    // Test and tool access to the shared counters.
    static void ResetSharedState() {
        _result = eResult::Success;
        _loading_count = 0;
    }

protected:
    SaveDataBase() = default;
    SaveDataBase(const SaveDataBase&) = default;
    SaveDataBase& operator=(const SaveDataBase&) = default;

private:
    // Reads and decrypts the whole file; false with a reason on any failure.
    static bool DecryptFile(const std::string& path, std::vector<uint8_t>& plain, std::string& error);
    static void Emit(const std::string& path, bool ok);

    static inline eResult _result = eResult::Success;
    static inline int _loading_count = 0;
};
