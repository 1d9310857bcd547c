#pragma once
// The coin balance at the top of the screen, with its counting animation.
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "framework/MenuBase.h"

class Menu_Coin : public Kelvo::MenuBase {
public:
    static constexpr const char* kMenuName = "Canvas_Coin";
    static constexpr float TIMER = 0.5f;

    engine::Ref<engine::Text> _coin_num;
    Kelvo::Routine _count_up;
    int _disp_count = 0;
    // False while a count waits for a coin flight to land.
    bool _immediately_count_up = true;
    float _timer = 0.0f;

    const char* typeName() const override { return "Menu_Coin"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(int value);
    Kelvo::Routine Close() override;
    // Ends a running count and shows the value at once.
    void SetCoinNum(int value);
    // Shows the number without touching _disp_count.
    void SetCoinNumText(int value);
    Kelvo::Routine UpdateCoinUI(int add_num, bool immediate);
    Kelvo::Routine UpdateCoinUI(int current_num, int add_num, bool immediate);
    Kelvo::Routine CountUp(int before_num, int after_num, bool add_timer);
    // Screen point of the number (the target of coin flights).
    engine::Vec2 GetCoinPosition() const;
    void SetImmediatelyCountUp(bool flag) { _immediately_count_up = flag; }
    // What the counter shows now.
    int shownValue() const { return _shown; }

private:
    int _shown = 0;
};
