#pragma once
// The game's texts by numeric id, read from the message table of the current
// language (a text asset "<code>_msg_game" in the package "AssetBundles/InApp/Message").
//
// Table format: one message per line, "<id>|<text>"; every further "|" in a line
// is a line break of the message. The first line of an id wins; a line whose first
// field is not a number is skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/ControlCodeStore.h"
#include "framework/Routine.h"

namespace Kelvo {

class MessageManager : public engine::Component {
public:
    static constexpr const char* kObjectName = "MessageManager";
    static constexpr const char* RESOURCES_PATH = "AssetBundles/InApp/Message";

    enum class eLanguage : int32_t { JP = 0, US = 1, KO = 2, TW = 3, Max = 4 };
    enum class eResourceType : int32_t { Game = 0, Max = 1 };

    using Table = std::unordered_map<int32_t, std::string>;

    // The registered manager; else the first one in the scene; else a new object "MessageManager" with one.
    static MessageManager* instance();
    static bool IsAvailable() { return instance_.get() != nullptr; }

    const char* typeName() const override { return "Kelvo.MessageManager"; }
    void Awake() override;

    eLanguage language() const { return _language; }
    void setLanguage(eLanguage language) { _language = language; }
    ControlCodeStore& userControlCode() { return _user_control_code; }
    ControlCodeStore& globalControlCode() { return _global_control_code; }
    bool isLoading() const { return _loading_count > 0; }
    // Holds while a table is loading.
    const Routine& waitLoading() const { return _wait_loading; }

    // The text of the id, or "" when the table has none. With replacement, the one-shot
    // user codes are used up first, then the global ones (kept).
    std::string GetMessage(int32_t message_id, bool is_replace_control_code = true);
    bool HasMessage(int32_t message_id) const { return _message_table.contains(message_id); }
    void Clear() { _message_table.clear(); }
    // Clears the table and starts loading it again (does not wait).
    void LoadAll();
    Routine Load(eResourceType resource_type);
    // Adds the lines of a table text; ids already in the table keep their text.
    void AddTable(std::string_view resource);
    // Message 10000 with the text as argument 0.
    std::string Bold(std::string_view text);

    static std::string GetResourceFileName(eLanguage language_type, eResourceType resource_type);
    static std::string GetLanguageCode(eLanguage language_type);
    // The table format above; also what the fuzzer and the benchmark drive. Returns the lines skipped.
    static int ParseTable(std::string_view resource, Table& table);

    const Table& table() const { return _message_table; }

private:
    static Routine _Load(engine::Ref<MessageManager> self, eResourceType resource_type);
    void Register();

    static inline engine::Ref<MessageManager> instance_;

    eLanguage _language = eLanguage::US;
    Table _message_table;
    ControlCodeStore _user_control_code;
    ControlCodeStore _global_control_code;
    int _loading_count = 0;
    Routine _wait_loading;
};

}  // namespace Kelvo
