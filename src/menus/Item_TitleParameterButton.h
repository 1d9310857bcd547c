#pragma once
// One stat upgrade button of the title: the stat's value, the price of the
// next level (coins, or a rewarded advertisement when offered free), dimmed
// while it cannot be bought.
#include <cstdint>
#include <unordered_map>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/Routine.h"
#include "framework/TweenUtility.h"

class Item_TitleParameterButton : public engine::Component {
public:
    enum class eParameter : int32_t { Amount = 0, Power = 1, RecoveryRate = 2, NoParam = 3 };
    // "LV [%0000]": the player level a locked upgrade opens at.
    static constexpr int32_t kLockedMessage = 20;

    eParameter _type = eParameter::NoParam;
    int _level = 1;
    float _value = 1.0f;
    int _cost = 1;
    bool _isAdvertising = false;
    bool _is_max_level = false;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _value_text;
    engine::Ref<engine::Text> _cost_text;
    engine::Ref<engine::SceneObject> _coin_cost_obj;
    engine::Ref<engine::SceneObject> _ads_cost_obj;
    // Shown instead of a price while the next level waits for a higher player level.
    engine::Ref<engine::SceneObject> _lock_obj;
    engine::Ref<engine::Text> _lock_text;
    engine::Ref<engine::SceneObject> _color_out_obj;
    Kelvo::TweenList _tweens;
    Kelvo::Routine _delay_button_off;
    std::unordered_map<engine::Graphic*, engine::Color> _ui_color_table;

    const char* typeName() const override { return "Item_TitleParameterButton"; }

    void Show(bool is_ad, int restriction_level);
    void UpdateValues(int level, float value, int cost);
    void AdDisplaySwitch();
    void IsButtonActive(int cost, int restriction_level);
    void SetAds(bool is_ad) { _isAdvertising = is_ad; }
    void ValidateUIColor(bool is_enable);
    void PlayLevelupAction();
    bool interactable() const { return _button && _button->interactable; }
    // The next level exists but the player's level is below the one it needs.
    bool isLocked() const { return _is_locked; }

private:
    Kelvo::Routine _DelayButtonOff();
    void GatherTweens();
    bool _tweens_gathered = false;
    bool _is_locked = false;
};
