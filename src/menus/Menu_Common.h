#pragma once
// The general message dialog: a title, a message and either one button (OK)
// or two (yes / back). Callers start OpenOnlyOk or OpenYesBack, wait while
// the dialog is open, then read `result`.
#include <cstdint>
#include <string>

#include "engine/ui/Text.h"
#include "menus/DialogMenu.h"

class Menu_Common : public DialogMenu {
public:
    enum class eResult : int32_t { Invalid = 0, Ok = 1, Back = 2 };

    static constexpr int32_t kMessageOk = 37;
    static constexpr int32_t kMessageBack = 28;

    engine::Ref<engine::SceneObject> _title_object;
    engine::Ref<engine::Text> _title_text;
    engine::Ref<engine::Text> _message_text;
    engine::Ref<engine::SceneObject> _onlyok_object;
    engine::Ref<engine::SceneObject> _yes_back_object;
    engine::Ref<engine::Text> _onlyok_text;
    engine::Ref<engine::Text> _yes_text;
    engine::Ref<engine::Text> _back_text;
    // The buttons behind the three labels.
    engine::Ref<engine::Button> _onlyok_button;
    engine::Ref<engine::Button> _yes_button;
    engine::Ref<engine::Button> _back_button;

    const char* typeName() const override { return "Menu_Common"; }

    eResult result() const { return _result; }

    // Complete once the dialog is open. Empty button texts take messages 37 (OK) and 28 (back).
    Kelvo::Routine OpenOnlyOk(std::string title, std::string message, std::string ok_text = "");
    Kelvo::Routine OpenYesBack(std::string title, std::string message, std::string yes_text = "",
                               std::string back_text = "");
    Kelvo::Routine Open() override;

    void OnClickOK();
    void OnClickClose();

    void Awake() override;

private:
    void SetTitleAndMessage(const std::string& title, const std::string& message);
    void Answer(eResult result);

    eResult _result = eResult::Invalid;
};
