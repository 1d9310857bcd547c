#pragma once
// The level result: credits the level's coins at once, offers the bonus wheel
// behind a rewarded advertisement, and on Next flies the coins into the
// counter and goes on along the reward chain.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/Menu_SceneBase.h"

class Menu_Coin;

class Menu_CoinResult : public Menu_SceneBase {
public:
    static constexpr const char* kMenuName = "Canvas_CoinResult";
    enum class eResultType : int32_t { None = -1, Normal = 0, Bonus = 1, Max = 2 };
    static constexpr float BOUNUS_POS = 217.0f;
    static constexpr float TIMER = 1.0f;
    // The row of the wheel table the bonus spins.
    static constexpr int kSpinRow = 1;

    engine::Ref<engine::SceneObject> _nomal_root;
    engine::Ref<engine::SceneObject> _bouns_root;
    engine::Ref<engine::Text> _clear_level;
    engine::Ref<engine::Text> _coin_num;
    engine::Ref<engine::Graphic> _coin_icon;
    engine::Ref<engine::RectTransform> _coin_root;
    engine::Ref<engine::SceneObject> _bonus_button_root;
    engine::Ref<engine::SceneObject> _reward_root;
    engine::Ref<engine::SceneObject> _next_button;
    engine::Ref<engine::SceneObject> _prod_object_root;
    engine::Ref<engine::Graphic> _next_button_image;
    engine::Ref<engine::Text> _magnification;
    engine::Ref<Menu_Coin> _menu_coin;
    int _add_coin = 0;
    int _prev_coin = 0;

    const char* typeName() const override { return "Menu_CoinResult"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(int tyep, int coin, int level);
    void OnClickBonus();
    void OnClickPlayAds();
    void SetCoinNum(int coin);
    Kelvo::Routine SetCoinNumAnimation(int before_num, int after_num);
    Kelvo::Routine Bonus();
    Kelvo::Routine Close() override;
    Kelvo::Routine MoveNext() override;

    void Awake() override;

private:
    Kelvo::Routine _Close();
    // The wheel's multiplier after a rewarded advertisement; 1 when nothing was won.
    Kelvo::Routine _SpinWheel(int& magnification);
    void FindWidgets();
    int _tyep = 0;
    bool _is_waiting = false;
};
