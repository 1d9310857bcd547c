/*
 * Keeps a row of icons in step with a key count. Reset collects the icons and their tweens once,
 * in matching order, so that one index serves both lists. Open hides the icons and shows the right
 * number without animation, holding input until the menu is open; later SetKeyNum calls adjust the
 * row.
 */
#include "game/play/Menu_Key.h"

#include <string>

#include "data/GameConstant.h"

using Kelvo::Routine;

Routine Menu_Key::Reset() {
    co_yield MenuBase::Reset();
    if (!_key_obj.empty()) co_return;
    const int count = GameConstant::SettingsOrDefault().MaxRareCoinNum;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* icon = sceneObject().Find("BackGround/Top/KeyIcon" + std::to_string(i) + "/KeyIcon");
        _key_obj.emplace_back(icon);
        _key_obj_scale.emplace_back(icon ? icon->GetComponent<Kelvo::Tween>() : nullptr);
    }
}

Routine Menu_Key::Initialize() {
    co_yield Reset();
    co_yield MenuBase::Initialize();
}

Routine Menu_Key::Open(int value) {
    for (auto& icon : _key_obj)
        if (icon) icon->SetActive(false);
    SetKeyNum(value, false);
    SetBlockInput(true);
    co_yield MenuBase::Open();
    SetBlockInput(false);
}

Routine Menu_Key::Close() {
    SetBlockInput(true);
    co_yield MenuBase::Close();
    SetBlockInput(false);
}

void Menu_Key::SetKeyNum(int value, bool is_play_animation) {
    for (size_t i = 0; i < _key_obj.size(); ++i) {
        engine::SceneObject* icon = _key_obj[i].get();
        if (!icon) continue;
        const bool show = static_cast<int>(i) < value;
        // Read before SetActive, since afterwards a newly shown icon could not be told from an old
        // one. Going from 1 to 3 with animation pops icons 1 and 2, while icon 0 has its tween
        // reset and switched off.
        const bool was_shown = icon->activeSelf();
        icon->SetActive(show);
        if (!show) continue;
        Kelvo::Tween* pop = i < _key_obj_scale.size() ? _key_obj_scale[i].get() : nullptr;
        if (!pop) continue;
        if (!was_shown && is_play_animation) {
            pop->Reset(false);
            pop->Play(false);
        } else {
            pop->Reset(true);
            pop->setEnabled(false);
        }
    }
}

int Menu_Key::shownCount() const {
    int shown = 0;
    for (const auto& icon : _key_obj)
        if (icon && icon->activeSelf()) ++shown;
    return shown;
}
