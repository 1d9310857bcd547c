#pragma once
// One sealed card of the chest room, and the room's bottom buttons.
#include <functional>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "framework/Routine.h"
#include "framework/TweenUtility.h"
#include "menus/Item_PrizeBase.h"

class Menu_Chest;

class Item_Chest : public Item_PrizeBase {
public:
    static constexpr float _DEFAULT_SCRATCH_TIME = 0.3f;

    engine::Ref<engine::Graphic> _seal_scratch;
    engine::Ref<engine::Graphic> _seal_scratched;
    engine::Ref<engine::Button> _button;
    Kelvo::TweenList _tweens;
    // The card's place among the nine, for the event log.
    int _index = 0;

    const char* typeName() const override { return "Item_Chest"; }

    void Initialize(Menu_SceneBase* menu) override;
    void Setup() override;
    void SetupSealScratch();
    Kelvo::Routine PlayProduction(PrizeData data);
    Kelvo::Routine DeleteRemainingProduction();
    // The card's look at point p (0 sealed, 1 opened) of its turn.
    void ShowTurn(float p);
    void OnClick();
    bool isOpened() const { return _is_opened; }

    static void RegisterComponent();

private:
    bool _is_opened = false;
};

class Item_ChestButton : public engine::Component {
public:
    engine::Ref<engine::Button> _btn;
    Kelvo::TweenList _tweens;
    bool _is_click = false;

    const char* typeName() const override { return "Item_ChestButton"; }

    void Initialize();
    void Reset();
    void Setup();
    // Shows the button after `wait` seconds and finishes once it has been tapped.
    Kelvo::Routine ShowButton(float wait);
    void HiddenButton();
    void OnClick();

    static void RegisterComponent();

private:
    bool _bound = false;
};
