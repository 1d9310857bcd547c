#pragma once
// The options panel of the title screen: music and vibration switches, the
// version, and links to the terms, the privacy policy and the licences.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Routine.h"
#include "framework/TweenUtility.h"

class Item_Option : public engine::Component {
public:
    static constexpr const char* kGroupName = "option_open";

    engine::Ref<engine::Button> _button_bgm;
    engine::Ref<engine::Button> _button_vibration;
    engine::Ref<engine::Text> _version;
    Kelvo::TweenList _tweens;
    engine::Ref<engine::Button> _button_terms;
    engine::Ref<engine::Button> _button_privacy;
    engine::Ref<engine::Button> _button_license;

    const char* typeName() const override { return "Item_Option"; }

    bool isOpen() const { return _is_open; }

    Kelvo::Routine Open();
    Kelvo::Routine Close(bool is_immidiate);

    void OnClickBGM();
    void OnClickVibration();
    void OnClickTerms();
    void OnClickPrivacy();
    void OnClickLicense();

    // Shows the switch's child "ON" or "OFF" and makes it the button's graphic.
    static void ChangeButtonSprite(engine::Button* button, bool is_on);

    void Awake() override;

private:
    void ShowSwitches();
    bool _is_open = false;
};
