/*
 * Runs the choice the player gets after losing a stage. Open fills in the level and progress,
 * brings up the large banner and only then sets _is_choosing, so the click handlers ignore taps
 * until everything stands. Each handler starts one routine: _Continue shows an advertisement and
 * reopens the level screen, while _Retry and _Skip hand over to the title. The routines share the
 * saved system record and close this screen behind the pie fade. Close lowers _is_choosing first,
 * so no second choice can start once one is under way.
 */
#include "game/play/Menu_LevelFailed.h"

#include <cmath>
#include <string>

#include "ads/Menu_Ads.h"
#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/MessegeManagerUtility.h"
#include "game/play/LoopServices.h"
#include "game/play/Menu_Level.h"
#include "menus/Menu_Error.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"

using Kelvo::Co;
using Kelvo::eFadeType;
using Kelvo::FadeManager;
using Kelvo::Routine;
using Ads = Menu_Ads::eAdsType;

void Menu_LevelFailed::Awake() {
    engine::Ref<Menu_LevelFailed> self(this);
    auto connect = [self](const engine::Ref<engine::Button>& button, void (Menu_LevelFailed::*handler)()) {
        if (engine::Button* b = button.get())
            b->onClick.AddListener([self, handler] {
                // The listener holds a Ref and asks it again on every click, so a click after the
                // menu is gone does nothing.
                if (Menu_LevelFailed* m = self.get()) (m->*handler)();
            });
    };
    connect(_continue_button, &Menu_LevelFailed::OnClickContinue);
    connect(_retry_button, &Menu_LevelFailed::OnClickRetry);
    connect(_continue_retry_button, &Menu_LevelFailed::OnClickRetry);
    connect(_skip_button, &Menu_LevelFailed::OnClickSkip);
}

int Menu_LevelFailed::Progress(int stage, int max_stage) {
    if (max_stage <= 0) return 0;
    // The stage being played does not count as done, so stage 1 gives 0. Stage 2 of 8 is 12.5 and
    // becomes 12, stage 4 of 8 is 37.5 and becomes 38. The clamp catches a stage below 1 or past
    // the end.
    const double p = std::nearbyint(static_cast<double>(stage - 1) * 100.0 / max_stage);  // halves to even
    return static_cast<int>(std::fmin(100.0, std::fmax(0.0, p)));
}

Routine Menu_LevelFailed::Open(int max_stage) {
    SetBlockInput(true);
    SystemSaveData& record = SaveDataHolder::instance()->system_data;
    record.isLosed = true;
    // From stage 2 on there is progress worth continuing; a loss on stage 1 offers the plain retry
    // at once instead.
    const bool is_continue = record.stage > 1;
    if (_continue_object) _continue_object->SetActive(is_continue);
    if (_retry_object) _retry_object->SetActive(!is_continue);
    if (_continue_retry_object) _continue_retry_object->SetActive(false);
    Kelvo::TweenUtility::Pause(_tweens);
    if (_level_text) _level_text->text = std::to_string(record.level);
    if (_title_text)
        _title_text->text = Kelvo::MessegeManagerUtility::ToMessage(
            kProgressMessage, std::vector<std::string>{std::to_string(Progress(record.stage, max_stage))});
    world().events().Emit("level_failed_open", {{"level", record.level},
                                                 {"stage", record.stage},
                                                 {"progress", Progress(record.stage, max_stage)},
                                                 {"continue", is_continue}});
    co_yield MenuBase::Open();
    co_yield LoopServices::OpenAds(Ads::RequestBannerLarge);
    SetBlockInput(false);
    _is_choosing = true;
    Kelvo::TweenUtility::PlayForward(_tweens, "skip_in");
    // Only the continue layout needs the delayed retry button. Running on this scene object, the
    // routine is not waited for, so the choice is open meanwhile.
    if (is_continue) Co::Run(_LateRetry(), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Menu_LevelFailed::_LateRetry() {
    co_yield Kelvo::Wait::Seconds(GameConstant::SettingsOrDefault().WaitForRetryButtonAt_LevelFailed);
    // The player may have chosen during the wait, and a closing screen must not bring up another
    // button.
    if (!isOpenWithoutClosing()) co_return;
    if (_continue_retry_object) _continue_retry_object->SetActive(true);
    Kelvo::TweenUtility::PlayForward(_tweens, "continue_retry_in");
}

Routine Menu_LevelFailed::Close() {
    // Must come before the wait: input is released again at the end of Close, while a choice
    // routine may still be waiting for its fade.
    _is_choosing = false;
    SetBlockInput(true);
    co_yield MenuBase::Close();
    SetBlockInput(false);
}

void Menu_LevelFailed::OnClickContinue() {
    if (!_is_choosing || IsBlockInput()) return;
    Co::Run(_Continue());
}

void Menu_LevelFailed::OnClickRetry() {
    if (!_is_choosing || IsBlockInput()) return;
    Co::Run(_Retry());
}

void Menu_LevelFailed::OnClickSkip() {
    if (!_is_choosing || IsBlockInput()) return;
    Co::Run(_Skip());
}

// Leaves _is_choosing alone, so after the dialog the player is back at the same choice.
Routine Menu_LevelFailed::_NoNetwork() {
    co_yield LoopServices::CloseAds();
    co_yield Menu_Error::OpenWhile();
    co_yield LoopServices::OpenAds(Ads::RequestBannerLarge);
}

Routine Menu_LevelFailed::_Continue() {
    SetBlockInput(true);
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield _NoNetwork();
        SetBlockInput(false);
        co_return;
    }
    co_yield LoopServices::OpenAds(Ads::InterstitialMovie);
    SaveDataHolder* holder = SaveDataHolder::instance();
    holder->system_data.isLosed = true;
    holder->SystemSave();
    world().events().Emit("failed_choice", {{"choice", "continue"}});
    FadeManager* fades = FadeManager::instance();
    // The three run side by side, and the next step waits until all are done, so the screens
    // change under the cover.
    co_yield Co::Run(Kelvo::eCoType::Frame, Close(), fades->FadeStart(eFadeType::Pie), LoopServices::CloseAds());
    Menu_Level* level = RentMenu<Menu_Level>(Menu_Level::kMenuName);
    if (level) {
        co_yield Co::Run(Kelvo::eCoType::Frame, level->Open(), LoopServices::OpenAds(Ads::BannerSmall));
        // LevelStart runs along with the lifting fade, after Open has finished under it.
        co_yield Co::Run(Kelvo::eCoType::Frame, level->LevelStart(), fades->FadeEnd(eFadeType::Pie));
    } else {
        // Without a level screen the cover must still lift, or it would stay over everything.
        co_yield fades->FadeEnd(eFadeType::Pie);
    }
    SetBlockInput(false);
}

// Shows no advertisement, so it needs no network check.
Routine Menu_LevelFailed::_Retry() {
    SetBlockInput(true);
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    record.retry_count += 1;
    world().events().Emit("failed_choice", {{"choice", "retry"}});
    co_yield Co::Run(Kelvo::eCoType::Frame, Close(), FadeManager::instance()->FadeStart(eFadeType::Pie),
                     LoopServices::CloseAds());
    // The coins gathered in this level are added to the total: 120 with 15 gathered become 135.
    record.coinNum(record.coinNum() + record.coinInCurrentLevel);
    SetBlockInput(false);
    if (Menu_Title* title = RentMenu<Menu_Title>(Menu_Title::kMenuName)) Co::Run(title->Open(false, false));
}

Routine Menu_LevelFailed::_Skip() {
    SetBlockInput(true);
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield _NoNetwork();
        SetBlockInput(false);
        co_return;
    }
    co_yield LoopServices::OpenAds(Ads::RewardedMovie);
    // A movie that brought no reward changes nothing in the record and returns to the open choice.
    if (!LoopServices::GetIsAddReward()) {
        SetBlockInput(false);
        co_return;
    }
    SaveDataHolder* holder = SaveDataHolder::instance();
    // Open had raised this flag; the earned skip takes it back and saves it before the title
    // opens.
    holder->system_data.isLosed = false;
    holder->SystemSave();
    world().events().Emit("failed_choice", {{"choice", "skip"}});
    co_yield Co::Run(Kelvo::eCoType::Frame, Close(), FadeManager::instance()->FadeStart(eFadeType::Pie),
                     LoopServices::CloseAds());
    SetBlockInput(false);
    if (Menu_Title* title = RentMenu<Menu_Title>(Menu_Title::kMenuName)) Co::Run(title->Open(true, false));
}
