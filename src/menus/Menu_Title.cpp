/*
 * Runs the screen between levels, from settling the last one to starting the next. Open is the
 * main path: it blocks input, brings the save record up to date through AdvanceLevel, opens the
 * level and coin screens, ends the fade left up and only then lets touches in. The start and skin
 * clicks check their guards and hand over to routines: _ToIngame closes the title and starts the
 * level, _Skin plays the title out for the skin list and back. Open and the skin routines hold a
 * Ref to the menu and test it after waits, since the menu may be gone when they resume.
 */
#include "menus/Menu_Title.h"

#include <algorithm>
#include <string>

#include "ads/Menu_Ads.h"
#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Memory.h"
#include "engine/platform/WebPage.h"
#include "engine/ui/Canvas.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/MenuManager.h"
#include "framework/MessegeManagerUtility.h"
#include "framework/TweenUtility.h"
#include "game/play/LoopServices.h"
#include "game/play/Menu_Key.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/level/LevelLoader.h"
#include "game/play/Menu_Level.h"
#include "menus/Item_Option.h"
#include "menus/Item_TitleParameterUp.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_ComeBack.h"
#include "menus/Menu_Common.h"
#include "menus/Menu_Error.h"
#include "menus/Menu_SkinList.h"
#include "menus/ResourceAccess.h"
#include "menus/Vibration.h"

using Kelvo::Co;
using Kelvo::eFadeType;
using Kelvo::FadeManager;
using Kelvo::MessegeManagerUtility;
using Kelvo::Routine;
using Kelvo::TweenUtility;

// One helper wires all five buttons, taking the handler as a member pointer. The listeners hold a
// Ref and not a bare this, so a click after the menu is gone does nothing.
void Menu_Title::Awake() {
    engine::Ref<Menu_Title> self(this);
    auto connect = [self](const engine::Ref<engine::Button>& button, void (Menu_Title::*handler)()) {
        if (engine::Button* b = button.get())
            b->onClick.AddListener([self, handler] {
                if (Menu_Title* t = self.get()) (t->*handler)();
            });
    };
    connect(_start_button, &Menu_Title::OnClickToIngame);
    connect(_skin_button, &Menu_Title::OnClickSkin);
    connect(_option_button, &Menu_Title::OnClickOption);
    connect(_option_close_button, &Menu_Title::OnClickOptionClose);
    connect(_other_game_button, &Menu_Title::OnClickOtherGame);
    if (Item_TitleParameterUp* up = _item_parameter.get())
        up->onClickParameterUp = [self] {
            if (Menu_Title* t = self.get()) t->OnClickParameterUp();
        };
}

Routine Menu_Title::Initialize() {
    co_yield MenuBase::Initialize();
    // RentMenu gives null, with a warning, for a screen the pool lacks, which is why later code
    // tests these three before using them.
    _menu_level = RentMenu<Menu_Level>(Menu_Level::kMenuName);
    _menu_coin = RentMenu<Menu_Coin>(Menu_Coin::kMenuName);
    _menu_key = RentMenu<Menu_Key>(Menu_Key::kMenuName);
    if (_caption) TweenUtility::PlayForward(TweenUtility::GetTweens(_caption.get()));
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance())
        if (engine::SceneObject* logo = pack->Rent<engine::SceneObject>("Item_TitleLogo")) _logo_tween = logo;
    if (!_logo_tween) _logo_tween = sceneObject().Find("Logo");
    if (Item_TitleParameterUp* up = _item_parameter.get()) up->Initialize();
}

// Works out the level to play next and resets the counters, whatever the outcome was. A clear
// counts up, a played bonus level is marked as used and keeps its number, and otherwise the level
// stays, so an unfinished one starts again at stage 1. The caller has to save the record.
void Menu_Title::AdvanceLevel(SystemSaveData& record, bool is_cleared, bool is_first) {
    // At least 1, because std::clamp below needs a lower bound no greater than the upper one.
    const int level_max = std::max(1, GameConstant::SettingsOrDefault().PlayerLevelMax);
    if (is_cleared) {
        record.level += 1;
        if (record.level > level_max) {
            // Remembers the maximum at which the player ran out of levels. With 50 levels,
            // clearing level 50 gives 51, so 50 is kept here, 51 - 1 = 50 is tracked, and play
            // goes back to level 10.
            record.allCleardLevel = level_max;
            LoopServices::TrackLevel(record.level - 1);
            // After the last level play goes on from level 10 for ever.
            record.level = std::min(10, level_max);
        }
    } else if (!is_first && record.IsBonusLevel()) {
        // A bonus level is used up once it has been played; a restart has not played it.
        record.bonusPlayedLevel = record.level;
        record.bonusPlayCount += 1;
    }
    // The number of levels has changed since the player finished them all. If 50 was kept and
    // there are now 60, play jumps from the repeated levels to 51, the first new one, and the mark
    // is cleared so that this happens once. With the maximum unchanged the mark stays.
    if (record.allCleardLevel > 0 && record.allCleardLevel != level_max) {
        record.level = record.allCleardLevel + 1;
        record.allCleardLevel = 0;
    }
    // Also catches a maximum that went down: 50 kept with only 40 levels left gives 51 above and
    // 40 here.
    record.level = std::clamp(record.level, 1, level_max);
    record.rareCoinInCurrentLevel = 0;
    record.rareCoinInCurrentStage = 0;
    record.coinInCurrentLevel = 0;
    record.coinInCurrentStage = 0;
    record.stage = 1;
}

void Menu_Title::RefreshBuyIcon() {
    const bool is_buy = Menu_SkinList::IsBuy();
    if (_is_buy_icon) _is_buy_icon->SetActive(is_buy);
    if (is_buy) TweenUtility::PlayForward(_tweens, "notice");
}

Routine Menu_Title::Open(bool is_cleared, bool is_first) {
    engine::Ref<Menu_Title> self(this);
    SetBlockInput(true);
    _is_starting = false;
    FadeManager* fades = FadeManager::instance();
    if (fades->IsFade()) {
        // Arriving behind a fade, between levels: what the last screens emptied goes back.
        engine::ReleaseFreeMemory();
        co_yield nullptr;
    }
    co_yield LoopServices::OpenAds(Menu_Ads::eAdsType::BannerSmall);
    if (!self) co_return;

    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    const engine::LocalDateTime now = engine::Device::localNow();
    const int today = now.year * 10000 + now.month * 100 + now.day;
    if (today != record.last_login_day) {
        record.last_login_day = today;
        holder->SystemSave();
    }
    // A run that ended on the reward screens saved the level with all its stages cleared, but
    // the title that moves it on never opened: the first opening finishes that clear (its
    // coins were banked before the reward screens).
    bool is_unplayed_start = is_first;
    if (is_first && !is_cleared && record.stage > 1) {
        // The saved stage is past the count when everything was cleared: with 3 stages, a saved 4
        // finishes the clear and a saved 3 starts the level over. A count of 0 changes nothing.
        // For a bonus level both flags end up false, which sends AdvanceLevel into the branch that
        // uses the level up.
        int stage_count = 0;
        co_yield LevelLoader::CountStages(record.level, record.IsBonusLevel(), stage_count);
        if (!self) co_return;
        if (stage_count > 0 && record.stage > stage_count) {
            is_unplayed_start = false;
            is_cleared = !record.IsBonusLevel();
        }
    }
    AdvanceLevel(record, is_cleared, is_unplayed_start);
    const bool tutorial = record.IsTutorial();
    for (auto& object : _tutorial_objects)
        if (object) object->SetActive(tutorial);
    if (tutorial) {
        TweenUtility::PlayForward(_tweens, "tutorial_finger");
        TweenUtility::Reset(_tweens, "tap_to_start");
        TweenUtility::Pause(_tweens, "tap_to_start");
    } else {
        TweenUtility::Resume(_tweens, "tap_to_start");
    }
    // Saved straight after the advance: the record is back at stage 1, so the check above cannot
    // count the same clear again at the next start.
    holder->SystemSave();
    LoopServices::TrackLevel(record.level - 1);
    world().events().Emit("level_advance", {{"level", record.level}, {"cleared", is_cleared}, {"first", is_first}});

    if (Item_TitleParameterUp* up = _item_parameter.get()) up->Setup();
    RefreshBuyIcon();
    TweenUtility::PlayForward(_tweens, "notice");

    std::vector<Routine> together;
    if (Menu_Level* level = _menu_level.get()) together.push_back(level->Open());
    if (Menu_Coin* coin = _menu_coin.get()) together.push_back(coin->Open(record.coinNum()));
    if (Menu_Key* key = _menu_key.get()) together.push_back(key->Close());
    co_yield Co::Run(std::move(together), Kelvo::eCoType::Frame, nullptr);
    if (!self) co_return;

    if (Menu_Level* level = _menu_level.get()) level->CameraToTitle();
    if (_logo_tween) {
        _logo_tween->SetActive(true);
        TweenUtility::PlayForward(TweenUtility::GetTweens(_logo_tween.get()), "in");
    }
    // The colour fade left up after the logos, or the pie fade of a level's end.
    Routine fade_end;
    // Started without waiting, so the fade lifts while the title plays in; the loop after
    // MenuBase::Open then waits if the fade takes longer.
    if (fades->IsFade(eFadeType::Color))
        fade_end = Co::Run(fades->FadeEnd(eFadeType::Color));
    else if (fades->IsFade(eFadeType::Pie))
        fade_end = Co::Run(fades->FadeEnd(eFadeType::Pie));
    co_yield MenuBase::Open();
    while (Co::IsRun(fade_end)) co_yield nullptr;
    if (!self) co_return;

    // The come-back check reads the time of the previous visit, so it runs before the new one is stored.
    if (is_first)
        if (Menu_ComeBack* comeback = RentMenu<Menu_ComeBack>(Menu_ComeBack::kMenuName))
            co_yield comeback->Open(false, true);
    if (!self) co_return;
    if (record.isAgreePolicy) {
        record.end_game_time = engine::Device::nowTicks();
        holder->SystemSave();
    }
    Co::Run(_Idle(), Kelvo::eCoType::Frame, &sceneObject());
    world().events().Emit("title_ready", {{"level", record.level}, {"coins", record.coinNum()}});
    SetBlockInput(false);
}

Routine Menu_Title::_Idle() {
    for (;;) co_yield nullptr;
}

Routine Menu_Title::Close() {
    SetBlockInput(true);
    if (_logo_tween) TweenUtility::PlayForward(TweenUtility::GetTweens(_logo_tween.get()), "out");
    co_yield MenuBase::Close();
    SetBlockInput(false);
}

void Menu_Title::OnClickToIngame() {
    if (IsBlockInput() || _is_starting || !isOpenWithoutClosing()) return;
    if (_item_parameter && _item_parameter->isLevelingUp()) return;
    Co::Run(_ToIngame());
}

Routine Menu_Title::_ToIngame() {
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield Menu_Error::OpenWhile();
        co_return;
    }
    // Set only after the network check, so a failed check leaves the title usable. Close lifts the
    // input block at its end, but this flag stays set until the next Open, so a second tap cannot
    // start the level twice.
    _is_starting = true;
    SetBlockInput(true);
    if (Item_TitleParameterUp* up = _item_parameter.get()) up->ResetAdsLevelUp();
    if (Menu_Coin* coin = _menu_coin.get()) co_yield coin->Close();
    if (Menu_Level* level = _menu_level.get()) level->CameraToIngame();
    // Closing a closed panel would play its pop backwards, a flash of the panel on every start.
    if (Item_Option* option = _item_option.get(); option && option->isOpen()) co_yield option->Close(false);
    co_yield Close();
    if (Menu_Level* level = _menu_level.get()) Co::Run(level->LevelStart());
}

void Menu_Title::OnClickSkin() {
    if (IsBlockInput() || _is_starting || !isOpenWithoutClosing()) return;
    Co::Run(_Skin(), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Menu_Title::_Skin() {
    engine::Ref<Menu_Title> self(this);
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    // The pool is asked first because RentMenu would log a warning for a skin list that is not
    // there. Without a list the routine ends before it has blocked input or moved anything.
    Menu_SkinList* list = pack && pack->FindPool(Menu_SkinList::kMenuName)
                              ? RentMenu<Menu_SkinList>(Menu_SkinList::kMenuName)
                              : nullptr;
    if (!list) co_return;
    SetBlockInput(true);
    if (Item_Option* option = _item_option.get(); option && option->isOpen()) co_yield option->Close(false);
    if (!self) co_return;
    TweenUtility::PlayForward(_tweens, "out");
    Menu_Level* level = _menu_level.get();
    if (level) level->Show(false);
    // The skin camera looks back at the pair from where the stage's cast stands: the stage
    // goes out of the way before the camera moves there.
    if (level) level->ShowStage(false);
    SlowMotionCamera* rig = world().FindObjectOfType<SlowMotionCamera>(true);
    if (rig) rig->TitleToSkinSelect();
    const SystemSaveData& record = SaveDataHolder::instance()->system_data;
    if (level) Co::Run(level->SetSkinSelect(record.chara_skinId, record.pie_skinId, false));
    if (_caption) _caption->SetActive(false);
    // Played out but still up: the title lets touches through to the list in front of the scene.
    engine::CanvasGroup* group = sceneObject().GetComponent<engine::CanvasGroup>();
    if (group) group->blocksRaycasts = false;
    // Waits for the whole visit to the list; the steps after it take back those before it:
    // touches, camera, level display, stage and caption.
    co_yield list->Open();
    if (!self) co_return;
    if (group) group->blocksRaycasts = true;
    // The camera rig and the level are looked up again, since the pointers taken before the wait
    // may no longer be good.
    if ((rig = world().FindObjectOfType<SlowMotionCamera>(true))) rig->SkinSelectToTitle();
    if ((level = _menu_level.get())) level->Show(true);
    Co::Run(_ShowStageWhenCameraIsBack(), Kelvo::eCoType::Frame, &sceneObject());
    co_yield PlayTweenGroup("in");
    if (!self) co_return;
    if (_caption) _caption->SetActive(true);
    // Only the buttons' states: a second Setup would take back this visit's free offer.
    if (Item_TitleParameterUp* up = _item_parameter.get()) up->ButtonActiveUpdate();
    RefreshBuyIcon();
    SetBlockInput(false);
}

// Runs beside the title's return and keeps the stage hidden until the camera has swung back,
// because the stage would stand in the way of the skin camera. With no rig, or one that goes away,
// the loop ends at once and the stage is shown anyway.
Routine Menu_Title::_ShowStageWhenCameraIsBack() {
    engine::Ref<Menu_Title> self(this);
    engine::Ref<SlowMotionCamera> rig(world().FindObjectOfType<SlowMotionCamera>(true));
    while (self && rig && rig->IsInTransition()) co_yield nullptr;
    if (!self) co_return;
    if (Menu_Level* level = _menu_level.get()) level->ShowStage(true);
}

void Menu_Title::OnClickOption() {
    if (IsBlockInput()) return;
    Item_Option* option = _item_option.get();
    if (!option) return;
    if (option->isOpen())
        Co::Run(option->Close(false));
    else
        Co::Run(option->Open());
}

void Menu_Title::OnClickOptionClose() {
    if (Item_Option* option = _item_option.get(); option && option->isOpen()) Co::Run(option->Close(false));
}

void Menu_Title::OnClickOtherGame() {
    if (IsBlockInput()) return;
    Co::Run(_OtherGame());
}

// Both dialogs use the one common screen, so the first has to close before the second opens. The
// result is read after the second one closes and is therefore its answer; anything but Ok opens no
// page.
Routine Menu_Title::_OtherGame() {
    Menu_Common* common = FindStartupMenu<Menu_Common>("Canvas_Common");
    if (!common) co_return;
    Vibration::Medium();
    co_yield common->OpenOnlyOk(MessegeManagerUtility::ToMessage(1), MessegeManagerUtility::ToMessage(2),
                                MessegeManagerUtility::ToMessage(37));
    while (common->isOpen()) co_yield nullptr;
    co_yield common->OpenYesBack(MessegeManagerUtility::ToMessage(5), MessegeManagerUtility::ToMessage(6));
    while (common->isOpen()) co_yield nullptr;
    if (common->result() == Menu_Common::eResult::Ok) {
        Vibration::Medium();
        engine::WebPage::Open(GameConstant::SettingsOrDefault().DraviGmaesURL);
    }
}

// Ends what Open set up for the tutorial: the hint objects go and the held tap-to-start tween runs
// on. Outside the tutorial both are already so, and the calls change nothing there.
void Menu_Title::OnClickParameterUp() {
    RefreshBuyIcon();
    for (auto& object : _tutorial_objects)
        if (object) object->SetActive(false);
    TweenUtility::Resume(_tweens, "tap_to_start");
}

void Menu_Title::UpdateCoinNumAfterComeBack() {
    RefreshBuyIcon();
    if (Item_TitleParameterUp* up = _item_parameter.get()) up->Setup();
}
