/*
 * Keeps a coin total and the number drawn for it, which may lag behind. UpdateCoinUI moves
 * _disp_count to the target at once, then lets CountUp walk the text there over a fraction of a
 * second while a gain keeps the "CountUp" tweens going. With immediate false it first waits for
 * _immediately_count_up, which another menu raises through SetImmediatelyCountUp. SetCoinNum
 * bypasses all this and cancels a running count.
 */
#include "menus/Menu_Coin.h"

#include <algorithm>
#include <string>

#include "data/GameConstant.h"
#include "framework/Co.h"
#include "framework/TweenUtility.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;

Routine Menu_Coin::Initialize() {
    co_yield MenuBase::Initialize();
    if (!_coin_num)
        if (engine::SceneObject* number = sceneObject().Find("BackGround/Top/CoinNum"))
            _coin_num = number->GetComponent<engine::Text>();
    TweenUtility::Pause(_tweens);
}

Routine Menu_Coin::Open(int value) {
    SetCoinNum(value);
    SetBlockInput(true);
    co_yield MenuBase::Open();
    SetBlockInput(false);
}

Routine Menu_Coin::Close() {
    SetBlockInput(true);
    co_yield MenuBase::Close();
    SetBlockInput(false);
}

void Menu_Coin::SetCoinNum(int value) {
    // A count left running would overwrite this value on its next frame.
    if (Co::IsRun(_count_up)) Co::End(_count_up);
    _count_up.reset();
    _disp_count = value;
    SetCoinNumText(value);
}

// The count may run past the cap for a moment (its target is not capped); what
// the player sees stays within 0 and the cap.
void Menu_Coin::SetCoinNumText(int value) {
    _shown = std::clamp(value, 0, GameConstant::SettingsOrDefault().MaxCoinNum);
    value = _shown;
    if (engine::Text* text = _coin_num.get()) text->text = std::to_string(value);
}

Routine Menu_Coin::UpdateCoinUI(int add_num, bool immediate) {
    return UpdateCoinUI(_disp_count, add_num, immediate);
}

Routine Menu_Coin::UpdateCoinUI(int current_num, int add_num, bool immediate) {
    // At the cap only a gain has nothing to show; a purchase still counts down.
    if (add_num >= 0 && current_num >= GameConstant::SettingsOrDefault().MaxCoinNum) co_return;
    engine::Ref<Menu_Coin> self(this);
    if (!immediate) {
        // Lowered before waiting, so a flag left raised by an earlier flight cannot release this
        // count early.
        _immediately_count_up = false;
        while (self && !self->_immediately_count_up) co_yield nullptr;
        if (!self) co_return;
    }
    int before = current_num;
    int after = current_num + add_num;
    bool extend = false;
    // A running count is absorbed: the new one starts from the old target, not from the drawn
    // number, and current_num is ignored. With 100 to 150 running, a further +20 counts from 150
    // to 170.
    if (Co::IsRun(_count_up)) {
        Co::End(_count_up);
        before = _disp_count;
        after = _disp_count + add_num;
        extend = true;
    }
    _disp_count = after;
    Routine count = Co::Run(CountUp(before, after, extend), Kelvo::eCoType::Frame, &sceneObject());
    _count_up = count;
    while (self && Co::IsRun(count)) {
        if (add_num > 0)
            co_yield TweenUtility::PlayWhileEnd(_tweens, "CountUp");
        else
            co_yield nullptr;
    }
    if (!self) co_return;
    TweenUtility::Reset(_tweens, "CountUp");
    TweenUtility::Pause(_tweens, "CountUp");
    // A later call may have ended this count and stored its own; that handle must stay.
    if (_count_up == count) _count_up.reset();
}

Routine Menu_Coin::CountUp(int before_num, int after_num, bool add_timer) {
    const int sub = after_num - before_num;
    // An absorbed count gets a longer run: 0.5 s becomes 1.0 s, then 1.5 s, measured from a fresh
    // t.
    _timer = add_timer ? _timer + 0.5f : TIMER;
    float t = 0.0f;
    for (;;) {
        t += world().time().deltaTime();
        if (t >= _timer) {
            SetCoinNumText(after_num);
            co_return;
        }
        // Linear from before_num: for 100 to 150 over 0.5 s, t = 0.25 gives 0.25 * (50 / 0.5) +
        // 100 = 125.
        SetCoinNumText(static_cast<int>(t * (static_cast<float>(sub) / _timer) + static_cast<float>(before_num)));
        co_yield nullptr;
    }
}

engine::Vec2 Menu_Coin::GetCoinPosition() const {
    if (const engine::Text* text = _coin_num.get())
        if (auto* rect = text->sceneObject().GetComponent<engine::RectTransform>()) return rect->screenCenter();
    return {0.0f, 0.0f};
}
