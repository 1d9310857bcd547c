#pragma once
// The key counter of normal levels: one icon per key held, up to the number
// the chest room needs.
#include <vector>

#include "engine/Ref.h"
#include "framework/MenuBase.h"
#include "framework/Tween.h"

class Menu_Key : public Kelvo::MenuBase {
public:
    static constexpr const char* kMenuName = "Canvas_Key";

    std::vector<engine::Ref<engine::SceneObject>> _key_obj;
    std::vector<engine::Ref<Kelvo::Tween>> _key_obj_scale;

    const char* typeName() const override { return "Menu_Key"; }

    // Icon i at "BackGround/Top/KeyIcon<i>/KeyIcon" with the first tween on it, when not authored.
    Kelvo::Routine Reset() override;
    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(int value);
    Kelvo::Routine Close() override;
    // Icon i shows exactly when i < value; a newly shown icon pops in when animating.
    void SetKeyNum(int value, bool is_play_animation);
    int shownCount() const;
};
