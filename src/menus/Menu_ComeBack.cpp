/*
 * Pays coins for the time since the stored end of the last game, then shows a screen where a
 * rewarded video can raise them. Open settles the level and the minutes, credits and saves the
 * coins, and only then shows the screen, so the buttons merely decide whether more is added before
 * Close. _get_coin carries the amount from Open through GetBonus to Close, which hands it to the
 * coin counter. Open and GetBonus test a Ref to the menu after their waits, since the menu can be
 * gone by then.
 */
#include "menus/Menu_ComeBack.h"

#include <algorithm>

#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Device.h"
#include "framework/Co.h"
#include "framework/SoundMoments.h"
#include "framework/TweenUtility.h"
#include "game/play/LoopServices.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_Error.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;
using Ads = Menu_Ads::eAdsType;

namespace {
// Null when the table is missing or has no row for this level, so callers must check. Rows hold
// the level as a float, hence the cast before comparing.
const MasterData_PlayerStatusCoinRecoveryrate::PlayerStatusCoinRecoveryrate* RecoveryRow(int level) {
    const auto* table = MasterDataManager::instance()->Get<MasterData_PlayerStatusCoinRecoveryrate>();
    if (!table) return nullptr;
    for (const auto& row : table->Rows())
        if (row.level == static_cast<float>(level)) return &row;
    return nullptr;
}
}  // namespace

int Menu_ComeBack::GetCoinCount(int level, int64_t minutes) {
    const auto* row = RecoveryRow(level);
    if (!row) return 0;
    // Time beyond the cap earns nothing: at a rate of 5, 90 minutes count as 60 and pay 300. The
    // second clamp keeps the product within int and never below zero.
    const int64_t counted = std::clamp<int64_t>(minutes, 0, STOCK_MINUTES_MAX);
    return static_cast<int>(std::clamp<int64_t>(row->recoveryrate * counted, 0, INT32_MAX));
}

int64_t Menu_ComeBack::StockMinutes(int64_t from_ticks, int64_t now_ticks) {
    // Has to come before the unsigned subtraction, which would otherwise wrap to a huge time when
    // the clock was set back.
    if (now_ticks <= from_ticks) return 0;
    // Unsigned difference: a stored time far in the past cannot overflow.
    const uint64_t elapsed = static_cast<uint64_t>(now_ticks) - static_cast<uint64_t>(from_ticks);
    // The division drops a started minute: 90 seconds are 900,000,000 ticks and give 1, while 59
    // seconds give 0, which Open takes as no bonus.
    return static_cast<int64_t>(std::min<uint64_t>(elapsed / kTicksPerMinute, INT64_MAX));
}

Routine Menu_ComeBack::Initialize() {
    co_yield Menu_SceneBase::Initialize();
    engine::SceneObject& root = sceneObject();
    // Filled in eBottomButton order because the buttons are fetched by that index. A button that
    // is not found still takes its place as null, so Next stays at 1.
    if (_button.empty())
        for (const char* path : {"BackGround/Bonus", "BackGround/Next"}) {
            engine::SceneObject* b = root.Find(path);
            _button.emplace_back(b ? b->GetComponent<engine::Button>() : nullptr);
        }
    if (!_get_coin_text)
        if (engine::SceneObject* t = root.Find("BackGround/Coin"))
            _get_coin_text = t->GetComponent<engine::Text>();
    engine::Ref<Menu_ComeBack> self(this);
    engine::Button* bonus = _button[static_cast<size_t>(eBottomButton::Bonus)].get();
    engine::Button* next = _button[static_cast<size_t>(eBottomButton::Next)].get();
    if (bonus) {
        bonus->onClick.AddListener([self] {
            if (self) self->OnClickBonus();
        });
        if (engine::SceneObject* value = bonus->sceneObject().Find("Value"))
            if (auto* text = value->GetComponent<engine::Text>())
                text->text = std::to_string(REWARD_BONUS_RATIO);
    }
    if (next)
        next->onClick.AddListener([self] {
            if (self) self->OnClickNext();
        });
}

void Menu_ComeBack::GetCoinAddSave(int coin_num) {
    SaveDataHolder* holder = SaveDataHolder::instance();
    holder->system_data.coinNum(holder->system_data.coinNum() + coin_num);
    holder->SystemSave();
}

Routine Menu_ComeBack::Open(bool is_next, bool is_check) {
    engine::Ref<Menu_ComeBack> self(this);
    _get_coin = 0;
    _is_next = is_next;
    _busy = false;
    _ad_taken = false;
    SystemSaveData& record = SaveDataHolder::instance()->system_data;
    // Without is_check these values stand: level 2 and one minute, whatever the save record holds.
    int level = RECOVERYRATE_LEVEL_MIN;
    int64_t minutes = STOCK_MINUTES_MIN;
    const int64_t now = engine::Device::nowTicks();
    // The closes below have nothing to close: the screen was never shown, and nothing goes on.
    if (is_check) {
        if (isOpen()) co_return;
        level = record.coin_recoveryrate_level;
        if (level < RECOVERYRATE_LEVEL_MIN) {
            _is_next = true;
            co_return;
        }
        minutes = StockMinutes(record.end_game_time, now);
        if (minutes <= 0) {
            _is_next = true;
            co_return;
        }
        Menu_Title* title = RentMenu<Menu_Title>(Menu_Title::kMenuName);
        // With is_next false, the bonus is offered only while the title is open.
        if (!is_next && !(title && title->isOpen())) {
            _is_next = true;
            co_return;
        }
    }
    // An offer without its row would take an advertisement for nothing.
    if (!RecoveryRow(level)) {
        engine::Log::Warning("Canvas_ComeBack: no coin-recovery row for level ", level,
                             "; no come-back bonus");
        _is_next = true;
        co_return;
    }
    // GetCoinCount applies the same cap itself, so the events report the minutes really paid for:
    // 200 minutes away are recorded as 60.
    _minutes = std::min<int64_t>(minutes, STOCK_MINUTES_MAX);
    _get_coin = GetCoinCount(level, minutes);
    // The minutes paid for end now, in the same write as the coins: the title stores
    // its time only once this screen is open, and a game ended before then must not
    // pay the same minutes again at its next start.
    record.end_game_time = now;
    GetCoinAddSave(_get_coin);
    world().events().Emit("comeback", {{"minutes", _minutes}, {"coins", _get_coin}, {"ad", false}});
    if (engine::Text* text = _get_coin_text.get()) text->text = std::to_string(_get_coin);
    co_yield LoopServices::OpenAds(Ads::BannerSmall);
    if (!self) co_return;
    // Both click handlers return while input is blocked, so a tap during the opening cannot start
    // a bonus or a close.
    SetBlockInput(true);
    TweenUtility::PlayForward(_tweens, "on_open_menu");
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::ComeBackCoins);
    co_yield MenuBase::Open();
    if (!self) co_return;
    SetBlockInput(false);
}

void Menu_ComeBack::OnClickBonus() {
    if (IsBlockInput() || _busy || _ad_taken) return;
    Co::Run(GetBonus());
}

void Menu_ComeBack::OnClickNext() {
    if (IsBlockInput() || _busy) return;
    Co::Run(Close());
}

Routine Menu_ComeBack::GetBonus() {
    engine::Ref<Menu_ComeBack> self(this);
    // Set before the first wait, so that neither button acts while the error dialog or the video
    // is up. Each way out that leaves the screen open clears it again.
    _busy = true;
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield Menu_Error::OpenWhile();
        if (self) _busy = false;
        co_return;
    }
    co_yield LoopServices::OpenAds(Ads::RewardedMovie);
    if (!self) co_return;
    if (!LoopServices::GetIsAddReward()) {
        _busy = false;
        co_return;
    }
    _ad_taken = true;
    // Open has already paid the amount once, so only the difference is added: for 100 coins, 200
    // more are saved here and _get_coin becomes 300, the total for the event and the counter.
    GetCoinAddSave((REWARD_BONUS_RATIO - 1) * _get_coin);
    _get_coin *= REWARD_BONUS_RATIO;
    world().events().Emit("comeback", {{"minutes", _minutes}, {"coins", _get_coin}, {"ad", true}});
    _busy = false;
    co_yield Close();
}

Routine Menu_ComeBack::Close() {
    // A second call during a running close ends here, so the counter is not updated twice.
    if (!isOpen() || Co::IsRun(_closing)) co_return;
    co_yield Menu_SceneBase::Close();
    // The coins are already in the save at this point; ending here skips only the updates of the
    // title and the counter.
    if (_get_coin <= 0) co_return;
    if (Menu_Title* title = RentMenu<Menu_Title>(Menu_Title::kMenuName)) title->UpdateCoinNumAfterComeBack();
    if (Menu_Coin* counter = RentMenu<Menu_Coin>(Menu_Coin::kMenuName))
        co_yield counter->UpdateCoinUI(_get_coin, true);
}
