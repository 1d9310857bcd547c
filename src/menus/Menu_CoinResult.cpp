/*
 * Runs the result screen from reward to departure. Open saves the coins before the animations and
 * enables the buttons at its end; Bonus may multiply the reward through the wheel and then leaves
 * by itself, while Next goes directly to Close. The saved balance runs ahead of the screen:
 * _prev_coin and _add_coin hold what the counter has yet to show, and _Close plays that difference
 * as a coin flight. MoveNext passes on whether a multiplier was won.
 */
#include "menus/Menu_CoinResult.h"

#include <algorithm>
#include <string>

#include "ads/LocalNotificationManager.h"
#include "ads/Menu_Ads.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/MessegeManagerUtility.h"
#include "framework/TweenUtility.h"
#include "game/play/LoopServices.h"
#include "game/play/Menu_Key.h"
#include "menus/Menu_AppReview.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_CoinEffect.h"
#include "menus/Menu_Spin.h"
#include "menus/ResourceAccess.h"
#include "menus/RewardChain.h"

using Kelvo::Co;
using Kelvo::MessegeManagerUtility;
using Kelvo::Routine;
using Kelvo::TweenUtility;
using Ads = Menu_Ads::eAdsType;

namespace {
// A field that is already set is kept, so the lookup can run from both Awake and Initialize. A
// missing path leaves the field empty, which is why the users of these fields test them first.
template <typename T>
void FindUnder(engine::SceneObject& root, engine::Ref<T>& field, const char* path) {
    if (field) return;
    engine::SceneObject* found = root.Find(path);
    if (!found) return;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
        field = found;
    else
        field = found->GetComponent<T>();
}
}  // namespace

void Menu_CoinResult::FindWidgets() {
    engine::SceneObject& root = sceneObject();
    FindUnder(root, _nomal_root, "BackGround/Top/NormalRoot");
    FindUnder(root, _bouns_root, "BackGround/Top/BonusRoot");
    // Searched below _nomal_root, so that root has to be resolved before this line.
    if (_nomal_root) FindUnder(*_nomal_root, _clear_level, "Level/LevelNum");
    FindUnder(root, _coin_root, "BackGround/Bottom/Reward/RewardCoin");
    FindUnder(root, _coin_num, "BackGround/Bottom/Reward/RewardCoin/Coin/GetNum");
    FindUnder(root, _coin_icon, "BackGround/Bottom/Reward/RewardCoin/Coin/Icon");
    FindUnder(root, _bonus_button_root, "BackGround/Bottom/Reward/RewardCoin/Bonus");
    FindUnder(root, _next_button, "BackGround/Bottom/Next");
    FindUnder(root, _next_button_image, "BackGround/Bottom/Next/Stick/Button");
    FindUnder(root, _reward_root, "BackGround/Bottom/Reward");
    FindUnder(root, _prod_object_root, "BackGround/Bottom/Prod");
    FindUnder(root, _magnification, "BackGround/Bottom/Reward/RewardCoin/Coin/Magnification");
}

void Menu_CoinResult::Awake() {
    FindWidgets();
    engine::Ref<Menu_CoinResult> self(this);
    auto connect = [self](engine::SceneObject* object, void (Menu_CoinResult::*handler)()) {
        if (!object) return;
        engine::Button* button = object->GetComponentInChildren<engine::Button>(true);
        // The listener holds a Ref instead of a bare this, so a click that arrives after the menu
        // is gone does nothing.
        if (button)
            button->onClick.AddListener([self, handler] {
                if (Menu_CoinResult* m = self.get()) (m->*handler)();
            });
    };
    connect(_bonus_button_root.get(), &Menu_CoinResult::OnClickBonus);
    connect(_next_button.get(), &Menu_CoinResult::OnClickPlayAds);
}

Routine Menu_CoinResult::Initialize() {
    co_yield Menu_SceneBase::Initialize();
    FindWidgets();
    _menu_coin = RentMenu<Menu_Coin>(Menu_Coin::kMenuName);
}

void Menu_CoinResult::SetCoinNum(int coin) {
    if (engine::Text* text = _coin_num.get())
        text->text = MessegeManagerUtility::ToMessage(10000, std::vector<std::string>{std::to_string(coin)});
}

Routine Menu_CoinResult::Open(int tyep, int coin, int level) {
    engine::Ref<Menu_CoinResult> self(this);
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    _tyep = tyep;
    _is_played_ads = false;
    _is_waiting = false;
    SetBlockInput(true);
    if (_reward_root) _reward_root->SetActive(false);
    TweenUtility::Reset(_tweens);
    TweenUtility::Pause(_tweens);
    if (_prod_object_root) _prod_object_root->SetActive(false);
    // Any type other than Normal gets the bonus layout and its intro tween.
    const bool normal = tyep == static_cast<int>(eResultType::Normal);
    if (_nomal_root) _nomal_root->SetActive(normal);
    if (_bouns_root) _bouns_root->SetActive(!normal);
    if (_next_button) _next_button->SetActive(false);
    // No wheel that can be spun, no offer.
    Menu_Spin* wheel = RentMenu<Menu_Spin>(Menu_Spin::kMenuName);
    if (_bonus_button_root) _bonus_button_root->SetActive(wheel && wheel->IsUsable(kSpinRow));
    // Once allCleardLevel is above 0, a fixed message takes the place of the level number.
    if (_clear_level)
        _clear_level->text =
            record.allCleardLevel <= 0 ? std::to_string(level) : MessegeManagerUtility::ToMessage(102);
    if (engine::RectTransform* row = _coin_root.get()) row->anchoredPosition.y = BOUNUS_POS;
    SetCoinNum(coin);
    // Must be read before the reward is added below. With a balance of 100 and a reward of 30,
    // _prev_coin is 100 and the record becomes 130, while the counter opens at 100 and stays there
    // until the screen closes.
    _prev_coin = record.coinNum();
    _add_coin = coin;
    record.isLosed = false;

    co_yield LoopServices::OpenAds(Ads::RequestBannerLarge);
    if (Menu_Coin* counter = _menu_coin.get()) co_yield counter->Open(_prev_coin);
    if (Menu_Key* keys = RentMenu<Menu_Key>(Menu_Key::kMenuName)) co_yield keys->Close();
    if (!self) co_return;

    // Stored before the player touches anything.
    record.coinNum(record.coinNum() + coin);
    holder->SystemSave();
    world().events().Emit("coin_award", {{"coins", coin}, {"multiplier", 1}, {"balance", record.coinNum()}});

    TweenUtility::Reset(_tweens, "HiddenMagnification", true);
    co_yield MenuBase::Open();
    if (!self) co_return;
    TweenUtility::PlayForward(_tweens, normal ? "normal_in" : "bonus_in");
    if (_prod_object_root) _prod_object_root->SetActive(true);
    co_yield TweenUtility::PlayWhileEnd(_tweens, "reward_in");
    if (_reward_root) _reward_root->SetActive(true);
    while (self && TweenUtility::IsPlaying(_tweens)) co_yield nullptr;
    if (!self) co_return;
    if (_prod_object_root) _prod_object_root->SetActive(false);

    // Asks on a bonus result while bonusPlayCount is still 0, and on levels divisible by ten such
    // as 10 or 20. The banner is taken down for the dialog and brought back afterwards.
    if ((!normal && record.bonusPlayCount == 0) || level % 10 == 0) {
        if (Menu_AppReview* review = RentMenu<Menu_AppReview>(Menu_AppReview::kMenuName)) {
            co_yield LoopServices::CloseAds();
            co_yield review->Open();
            co_yield LoopServices::OpenAds(Ads::RequestBannerLarge);
        }
    }
    if (_next_button) _next_button->SetActive(true);
    TweenUtility::PlayForward(_tweens, "next");
    TweenUtility::PlayForward(_tweens, "bonus_bright");
    co_yield TweenUtility::PlayWhileEnd(_tweens, "bonus_reward");
    if (!self) co_return;
    // From the locking level on, reminders start in this run, not only from the next start.
    LocalNotificationManager::UnlockAtLevel(level);
    // Both click handlers need this flag as well as unblocked input, so taps during the intro have
    // no effect.
    _is_waiting = true;
    SetBlockInput(false);
}

void Menu_CoinResult::OnClickBonus() {
    if (!_is_waiting || IsBlockInput()) return;
    Co::Run(Bonus());
}

void Menu_CoinResult::OnClickPlayAds() {
    if (!_is_waiting || IsBlockInput()) return;
    Co::Run(Close());
}

// The result comes back through a reference, which stays valid because Bonus keeps m in its own
// frame while it waits. Without a wheel the result is 1, which Bonus treats as no win.
Routine Menu_CoinResult::_SpinWheel(int& magnification) {
    magnification = 1;
    Menu_Spin* wheel = RentMenu<Menu_Spin>(Menu_Spin::kMenuName);
    if (!wheel) co_return;
    co_yield wheel->Open(kSpinRow);
    while (wheel->isOpen()) co_yield nullptr;
    magnification = wheel->GetMagnification();
}

Routine Menu_CoinResult::Bonus() {
    engine::Ref<Menu_CoinResult> self(this);
    SetBlockInput(true);
    int m = 1;
    co_yield _SpinWheel(m);
    if (!self) co_return;
    // No multiplier was won: the banner returns and input opens again. _is_waiting is still true
    // and both buttons are untouched, so the player can go on from the same screen.
    if (m <= 1) {
        co_yield LoopServices::OpenAds(Ads::RequestBannerLarge);
        SetBlockInput(false);
        co_return;
    }
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    // The bonus counts up and the coins fly on their own: Next, which input no longer reaches, goes too.
    if (_bonus_button_root) _bonus_button_root->SetActive(false);
    if (_next_button) _next_button->SetActive(false);
    _is_played_ads = true;
    // Taken before _add_coin is multiplied, as the count-up needs the old amount for its start.
    const int prev = _add_coin;
    // The plain reward was stored in Open, so just the extra share is added. With a reward of 30
    // and m = 3, the record gains 60 and _add_coin becomes 90, the whole sum that _Close later
    // shows on the counter.
    record.coinNum(record.coinNum() + (m - 1) * _add_coin);
    _add_coin *= m;
    holder->SystemSave();
    world().events().Emit("coin_award", {{"coins", _add_coin}, {"multiplier", m}, {"balance", record.coinNum()}});
    if (_magnification) _magnification->text = MessegeManagerUtility::ToMessage(24) + std::to_string(m);
    TweenUtility::Reset(_tweens, "HiddenMagnification");
    co_yield TweenUtility::PlayWhileEnd(_tweens, "ShowMagnification");
    co_yield Kelvo::Wait::Seconds(0.5f);
    TweenUtility::PlayForward(_tweens, "HiddenMagnification");
    // The number runs as its own routine while the "count_up" tween is replayed until it finishes.
    Routine count = Co::Run(SetCoinNumAnimation(prev, _add_coin), Kelvo::eCoType::Frame, &sceneObject());
    while (self && Co::IsRun(count)) co_yield TweenUtility::PlayWhileEnd(_tweens, "count_up");
    if (!self) co_return;
    SetBlockInput(false);
    // Leaves without waiting for another tap, taking the same way out as Next.
    Co::Run(Close());
}

Routine Menu_CoinResult::SetCoinNumAnimation(int before_num, int after_num) {
    const int sub = after_num - before_num;
    float t = 0.0f;
    for (;;) {
        t += world().time().deltaTime();
        // Past TIMER the exact end value is written, so a long frame cannot carry the text beyond
        // after_num.
        if (t >= TIMER) {
            SetCoinNum(after_num);
            co_return;
        }
        SetCoinNum(static_cast<int>(t * static_cast<float>(sub) + static_cast<float>(before_num)));
        co_yield nullptr;
    }
}

// Not a coroutine itself: the flag drops at the moment of the call, before the returned routine
// does any work, so a second tap is already refused.
Routine Menu_CoinResult::Close() {
    _is_waiting = false;
    return _Close();
}

Routine Menu_CoinResult::_Close() {
    engine::Ref<Menu_CoinResult> self(this);
    SetBlockInput(true);
    Menu_Coin* counter = _menu_coin.get();
    engine::Vec2 from{0.0f}, to{0.0f};
    if (engine::Graphic* icon = _coin_icon.get())
        if (auto* rect = icon->sceneObject().GetComponent<engine::RectTransform>()) from = rect->screenCenter();
    if (counter) to = counter->GetCoinPosition();
    Routine count;
    // Started before the flight because it lowers the counter's flag and then waits; the first
    // coin to land raises it. It counts from _prev_coin by the full _add_coin, for example 100 to
    // 190 after a tripled 30, matching the saved balance.
    if (counter) count = Co::Run(counter->UpdateCoinUI(_prev_coin, _add_coin, false));
    // The sprites are capped at 20 however large the reward is: 250 coins fly as 20, while the
    // counter still adds 250. With no flight menu the flag is raised by hand, since otherwise the
    // wait for count below would not end.
    if (Menu_CoinEffect* flight = RentMenu<Menu_CoinEffect>(Menu_CoinEffect::kMenuName))
        co_yield flight->Open(from, to, std::clamp(_add_coin, 0, 20));
    else if (counter)
        counter->SetImmediatelyCountUp(true);
    while (Co::IsRun(count)) co_yield nullptr;
    if (!self) co_return;
    // Reached after both the flight and the count are over, so the counter has its final number
    // before the scene closes.
    co_yield Menu_SceneBase::Close();
    SetBlockInput(false);
}

Routine Menu_CoinResult::MoveNext() {
    // _is_played_ads is true here only if the wheel gave a multiplier above 1; opening the wheel
    // without a win leaves it false.
    co_yield RewardChain::OpenFrom(RewardChain::eStep::Chest, _is_played_ads);
}
