/*
 * Keeps one upgrade card in step with its level, value and price. The owner stores the numbers
 * with UpdateValues and then calls Show, which settles the locked and maxed flags, writes the
 * texts, picks the coin, advertisement or lock panel and ends by enabling or dimming the button.
 * The tweens are gathered on first use and shared by these steps. PlayLevelupAction comes after
 * them and holds the dimming back until the pop has ended.
 */
#include "menus/Item_TitleParameterButton.h"

#include <sstream>
#include <string>

#include "data/SaveDataHolder.h"
#include "framework/Co.h"
#include "framework/MessegeManagerUtility.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;

namespace {
// Stream formatting drops trailing zeros: 2.0f reads "2" and 1.25f reads "1.25", where
// std::to_string would print six decimals.
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

// Works on the first call only; later calls stop at the flag, so they do not reset a tween that is
// playing.
void Item_TitleParameterButton::GatherTweens() {
    if (_tweens_gathered) return;
    _tweens_gathered = true;
    _tweens = TweenUtility::GetTweens(&sceneObject());
    TweenUtility::Reset(_tweens);
    // The level-up pop starts large and settles at the card's size: at rest it stands at its end.
    TweenUtility::Reset(_tweens, "level_up", true);
    TweenUtility::Pause(_tweens);
}

void Item_TitleParameterButton::UpdateValues(int level, float value, int cost) {
    _level = level;
    _value = value;
    _cost = cost;
}

void Item_TitleParameterButton::Show(bool is_ad, int restriction_level) {
    _isAdvertising = is_ad;
    if (_value_text) _value_text->text = FloatText(_value);
    const int player_level = SaveDataHolder::instance()->system_data.level;
    // A cost of 0 counts as fully upgraded, not as locked. With cost 50 and restriction 10, a
    // player at level 9 sees the lock and one at level 10 sees the price.
    _is_locked = _cost != 0 && player_level < restriction_level;
    if (_cost != 0 && !_is_locked) {
        _is_max_level = false;
        AdDisplaySwitch();
        if (_cost_text) _cost_text->text = std::to_string(_cost);
    } else {
        // Out of the free offers either way; a locked one says from which level it opens, so
        // that it does not read as fully upgraded.
        _is_max_level = true;
        if (_cost_text) _cost_text->text = Kelvo::MessegeManagerUtility::ToMessage(19);
        if (_lock_text && _is_locked)
            _lock_text->text = Kelvo::MessegeManagerUtility::ToMessage(kLockedMessage, {std::to_string(restriction_level)});
        // Cleared before the switch and before IsButtonActive, since both read the flag and would
        // otherwise treat the card as a free offer.
        _isAdvertising = false;
        AdDisplaySwitch();
    }
    IsButtonActive(_cost, restriction_level);
}

void Item_TitleParameterButton::AdDisplaySwitch() {
    // Without a lock object a locked card falls back to its coin panel.
    const bool locked = _is_locked && _lock_obj;
    if (_coin_cost_obj) _coin_cost_obj->SetActive(!_isAdvertising && !locked);
    if (_ads_cost_obj) _ads_cost_obj->SetActive(_isAdvertising && !locked);
    if (_lock_obj) _lock_obj->SetActive(locked);
    if (_isAdvertising && !locked) {
        GatherTweens();
        TweenUtility::PlayForward(_tweens, "free_to_ads");
    }
}

void Item_TitleParameterButton::IsButtonActive(int cost, int restriction_level) {
    GatherTweens();
    // A dimming still pending from the last level-up would switch the button off again after this
    // call had enabled it.
    if (Co::IsRun(_delay_button_off)) Co::End(_delay_button_off);
    const SystemSaveData& record = SaveDataHolder::instance()->system_data;
    const bool buyable = cost != 0 && record.level >= restriction_level;
    // An advertisement offer waives the coin balance but not the required player level.
    if (buyable && (_isAdvertising || record.coinNum() >= cost)) {
        if (_button) _button->interactable = true;
        // During the tutorial the enable tween rests on the other stats, so that only the Amount
        // card plays it.
        if (record.IsTutorial() && _type != eParameter::Amount) {
            TweenUtility::Reset(_tweens, "enable");
            TweenUtility::Pause(_tweens, "enable");
        } else {
            TweenUtility::PlayForward(_tweens, "enable");
        }
        ValidateUIColor(true);
    } else {
        if (_button) _button->interactable = false;
        ValidateUIColor(false);
        TweenUtility::Reset(_tweens, "enable");
        TweenUtility::Pause(_tweens, "enable");
    }
}

void Item_TitleParameterButton::ValidateUIColor(bool is_enable) {
    engine::SceneObject* root = _color_out_obj.get();
    if (!root) return;
    // The first call records the undimmed colours, before this method has changed one. Later calls
    // start from the table, so repeated dimming does not darken further; a graphic added
    // afterwards has no entry and is skipped.
    if (_ui_color_table.empty()) {
        std::vector<engine::Graphic*> graphics;
        root->GetComponentsInChildren<engine::Graphic>(graphics, true);
        for (engine::Graphic* g : graphics) _ui_color_table.emplace(g, g->color);
    }
    std::vector<engine::Graphic*> graphics;
    root->GetComponentsInChildren<engine::Graphic>(graphics, true);
    for (engine::Graphic* g : graphics) {
        auto it = _ui_color_table.find(g);
        if (it == _ui_color_table.end()) continue;
        engine::Color c = it->second;
        // Half brightness at full opacity: a red of 0.8 becomes 0.4 and alpha becomes 1.
        if (!is_enable) c = engine::Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1.0f);
        g->color = c;
    }
}

void Item_TitleParameterButton::PlayLevelupAction() {
    GatherTweens();
    TweenUtility::PlayForward(_tweens, "level_up");
    // Needed only when the refresh before it left the button disabled; a buyable card keeps its
    // colours without help.
    if (!interactable()) _delay_button_off = Co::Run(_DelayButtonOff(), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Item_TitleParameterButton::_DelayButtonOff() {
    // Shown on at full colour while the level-up plays, then dimmed.
    ValidateUIColor(true);
    while (TweenUtility::IsPlaying(_tweens, "level_up")) co_yield nullptr;
    ValidateUIColor(false);
    if (_button) _button->interactable = false;
}
