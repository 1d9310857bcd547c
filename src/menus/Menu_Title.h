#pragma once
// The hub between levels: advances the level after a clear, resets the
// per-level counters and shows the level behind it; tap to play, the stat
// upgrades, the options panel, the skin list and the more-games link.
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "framework/MenuBase.h"
#include "framework/Routine.h"

class Item_Option;
class Item_TitleParameterUp;
class Menu_Level;
class Menu_Coin;
class Menu_Key;
class SystemSaveData;

class Menu_Title : public Kelvo::MenuBase {
public:
    static constexpr const char* kMenuName = "Canvas_Title";

    engine::Ref<Item_Option> _item_option;
    engine::Ref<Item_TitleParameterUp> _item_parameter;
    engine::Ref<engine::SceneObject> _caption;
    engine::Ref<engine::SceneObject> _is_buy_icon;
    std::vector<engine::Ref<engine::SceneObject>> _tutorial_objects;
    engine::Ref<Menu_Level> _menu_level;
    engine::Ref<Menu_Coin> _menu_coin;
    engine::Ref<Menu_Key> _menu_key;
    engine::Ref<engine::SceneObject> _logo_tween;
    // The screen's buttons, wired to the handlers below.
    engine::Ref<engine::Button> _start_button;
    engine::Ref<engine::Button> _skin_button;
    engine::Ref<engine::Button> _option_button;
    engine::Ref<engine::Button> _option_close_button;
    engine::Ref<engine::Button> _other_game_button;

    const char* typeName() const override { return "Menu_Title"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(bool is_cleared, bool is_first);
    Kelvo::Routine Close() override;
    void OnClickToIngame();
    void OnClickSkin();
    void OnClickOption();
    void OnClickOptionClose();
    void OnClickOtherGame();
    void OnClickParameterUp();
    void UpdateCoinNumAfterComeBack();

    // The level advance and counter reset of an opening, on the record alone (steps that
    // touch no screen): is_first (a start-up with no level played since) never uses up a
    // bonus level.
    static void AdvanceLevel(SystemSaveData& record, bool is_cleared, bool is_first);

    void Awake() override;

private:
    Kelvo::Routine _ToIngame();
    Kelvo::Routine _OtherGame();
    Kelvo::Routine _Skin();
    Kelvo::Routine _ShowStageWhenCameraIsBack();
    Kelvo::Routine _Idle();
    void RefreshBuyIcon();
    bool _is_starting = false;
};
