#pragma once
// Opens when the last pie of a stage has landed with a target still standing:
// how far the player got, and three ways on (continue after an advertisement,
// retry from the title, skip after a rewarded advertisement).
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/MenuBase.h"

class Menu_LevelFailed : public Kelvo::MenuBase {
public:
    static constexpr const char* kMenuName = "Canvas_LevelFailed";
    static constexpr int kProgressMessage = 85;

    engine::Ref<engine::Text> _title_text;
    engine::Ref<engine::Text> _level_text;
    engine::Ref<engine::SceneObject> _continue_object;
    engine::Ref<engine::SceneObject> _retry_object;
    engine::Ref<engine::SceneObject> _continue_retry_object;
    // The buttons, wired to the handlers below.
    engine::Ref<engine::Button> _continue_button;
    engine::Ref<engine::Button> _retry_button;
    engine::Ref<engine::Button> _continue_retry_button;
    engine::Ref<engine::Button> _skip_button;

    const char* typeName() const override { return "Menu_LevelFailed"; }

    Kelvo::Routine Open(int max_stage);
    Kelvo::Routine Close() override;
    void OnClickContinue();
    void OnClickRetry();
    void OnClickSkip();

    // round((stage - 1) * 100 / max_stage), halves to even, within 0..100.
    static int Progress(int stage, int max_stage);

    void Awake() override;

private:
    Kelvo::Routine _Continue();
    Kelvo::Routine _Retry();
    Kelvo::Routine _Skip();
    Kelvo::Routine _LateRetry();
    // No network: the banner goes, the error dialog is waited for, the banner comes back.
    Kelvo::Routine _NoNetwork();
    bool _is_choosing = false;
};
