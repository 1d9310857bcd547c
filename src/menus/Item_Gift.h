#pragma once
// The gift box: a closed box that shakes, then opens on a skin or coins.
#include "engine/Ref.h"
#include "framework/TweenUtility.h"
#include "menus/Item_PrizeBase.h"

class Item_Gift : public Item_PrizeBase {
public:
    engine::Ref<engine::SceneObject> _close_box_icon;
    engine::Ref<engine::SceneObject> _open_box_icon;
    engine::Ref<engine::SceneObject> _open_effect;
    engine::Ref<engine::SceneObject> _brightlies_effect;

    const char* typeName() const override { return "Item_Gift"; }

    void Initialize(Menu_SceneBase* menu) override;
    void Setup() override;
    // The prize on the open box.
    void ShowPrize(const PrizeData& data);

    static void RegisterComponent();
};
