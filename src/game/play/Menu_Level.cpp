/*
 * Runs the play screen of a level: it builds the level, turns drags into thrown pies, judges
 * landings and leads on to the next stage, the failure screen or the result. Coroutines hand over
 * to one another: _PassThePie fills _current_ball_controller, _ChangeCurve throws that pie,
 * _ThrowRoutine judges it and _ClearStage ends the stage. They share the pie counts and the flags
 * _is_cleared and _is_finale, which can change during any wait and so are read again afterwards.
 * _stage_generation rises when a stage starts or ends, which lets a routine recognise that its
 * stage is gone. Open must come before LevelStart.
 */
#include "game/play/Menu_Level.h"

#include <string>

#include "ads/Menu_Ads.h"
#include "data/GameConstant.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Memory.h"
#include "engine/ui/EventSystem.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/MessegeManagerUtility.h"
#include "framework/SoundManager.h"
#include "framework/SoundMoments.h"
#include "framework/TweenUtility.h"
#include "game/GameSounds.h"
#include "game/play/LoopServices.h"
#include "game/play/Menu_Key.h"
#include "game/play/Menu_LevelFailed.h"
#include "menus/Item_Confetti.h"
#include "menus/Item_LevelStageIcon.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_CoinResult.h"
#include "menus/Menu_Error.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"

using Kelvo::Co;
using Kelvo::MessegeManagerUtility;
using Kelvo::Routine;
using Kelvo::TweenUtility;
using Kelvo::Wait;
using Motion = GameConstant::eCharacterMotion;
using Pose = LevelPlayLinks::Pose;
using Ads = Menu_Ads::eAdsType;

namespace {
// Returns the live record by reference, so a field changed through it is seen at once by the other
// methods here.
SystemSaveData& Record() {
    return SaveDataHolder::instance()->system_data;
}
int PieResource(int pie_skin_id) {
    Record().FindSkin(pie_skin_id);
    return SystemSaveData::GetReourceIdFromMasterData(pie_skin_id);
}
}  // namespace

// Starts from 3 and lets the master table override it, so a missing manager, a missing table or a
// level without a row gives 3 pies. The loop does not stop at a match: if two rows carry the same
// level, the later one wins.
int Menu_Level::PieCountFor(int pie_count_level) {
    int count = 3;
    const MasterDataManager* master = MasterDataManager::IsAvailable() ? MasterDataManager::instance() : nullptr;
    if (const auto* table = master ? master->Get<MasterData_PlayerStatusPieCount>() : nullptr)
        for (const auto& row : table->Rows())
            if (row.level == static_cast<float>(pie_count_level)) count = row.count;
    return count;
}

// A pick that differs from the last line is returned untouched; only a repeat is remapped. The
// remainder keeps the result between kFirstFlavor and kLastFlavor as long as picked is at least
// 113, since a smaller value would give a negative remainder.
int Menu_Level::NextFlavorId(int picked, int last_flavor_id) {
    const int lines = kLastFlavor - kFirstFlavor + 1;
    if (picked != last_flavor_id) return picked;
    return (picked - 113) % lines + kFirstFlavor;
}

void Menu_Level::Awake() {
    // The listeners hold this Ref and not a bare pointer, and they look it up on each call, so an
    // event that arrives after the menu is gone does nothing.
    engine::Ref<Menu_Level> self(this);
    if (engine::BlockingGraphic* drag = _drag_raycaster.get()) {
        auto* listener = drag->sceneObject().GetComponent<engine::PointerListener>();
        if (!listener) listener = drag->sceneObject().AddComponent<engine::PointerListener>();
        listener->onBeginDrag = [self](engine::PointerEventData& e) {
            if (Menu_Level* m = self.get()) m->OnDragBegin(e.pressPosition);
        };
    }
    if (engine::Button* add = _add_pie_button.get())
        add->onClick.AddListener([self] {
            if (Menu_Level* m = self.get()) m->OnClickAddPie();
        });
    if (engine::Button* skip = _skip_button.get())
        skip->onClick.AddListener([self] {
            if (Menu_Level* m = self.get()) m->OnClickSkip();
        });
}

Routine Menu_Level::Initialize() {
    co_yield MenuBase::Initialize();
    // Made once and kept, so a second Initialize goes on with the same links. Open, which builds
    // the level through them, skips that work when they are null.
    if (!_links) _links = MakeSceneLevelPlayLinks(sceneObject());
    if (engine::RectTransform* counter = _pie_count_recttransform.get())
        if (engine::SceneObject* parent = counter->sceneObject().parent())
            _pie_count_parent = parent->GetComponent<engine::RectTransform>();
}

// Turning this off keeps new drags from beginning but does not stop one under way: _ChangeCurve
// calls it with false itself and then goes on following the pointer.
void Menu_Level::SetDrag(bool is_on) {
    if (engine::BlockingGraphic* drag = _drag_raycaster.get()) drag->raycastTarget = is_on;
}

void Menu_Level::CameraToTitle() {
    if (_links) _links->CameraToTitle();
}

void Menu_Level::CameraToIngame() {
    if (_links) _links->CameraToIngame();
}

void Menu_Level::ShowStage(bool is_visible) {
    if (_links) _links->ShowStage(Record().stage, is_visible);
}

// Builds the level, dresses and places the two characters, moves to the saved stage and fills in
// the labels before the menu itself opens. Input is blocked throughout. Play does not begin here:
// drag is left off and _is_cleared set until LevelStart.
Routine Menu_Level::Open() {
    engine::Ref<Menu_Level> self(this);
    SetBlockInput(true);
    TweenUtility::Reset(_tweens);
    // A group that shows something and the group that hides it share their target; the
    // showing group's start is the hidden state, so it is set last.
    for (const char* group : {"add_pie_in", "pie_count_in", "drag_in", "show_bgm_ticker", "marker_in", "skip_in",
                              "bonus_in"})
        TweenUtility::Reset(_tweens, group);
    TweenUtility::Pause(_tweens);
    // Throws left over from an earlier run hold the old number, so their landings are not judged
    // against the level about to be built.
    ++_stage_generation;
    _is_cleared = true;  // nothing may throw until the level starts
    _is_finale = false;
    LevelPlayLinks* links = _links.get();
    if (links) {
        links->TearDownPieSkins();
        if (_current_ball_controller) links->ReturnPie(_current_ball_controller);
        links->ClearPaint();
    }
    _current_ball_controller = 0;

    SystemSaveData& record = Record();
    const bool bonus = record.IsBonusLevel();
    // The list names say where the objects are off: the first list is active only in a bonus
    // level, the second only in a normal one.
    for (auto& object : _normal_level_off_objects)
        if (object) object->SetActive(bonus);
    for (auto& object : _bonus_level_off_objects)
        if (object) object->SetActive(!bonus);

    Pose root;
    int stage_count = 0;
    if (links) {
        co_yield links->BuildLevel(bonus);
        if (!self) co_return;
        if (links->FloorId() >= 0) PlayBGM(links->FloorId());
        links->TryGetRootPose(record.stage, root);
        co_yield links->PlayerChangeSkin(record.chara_skinId, false);
        links->PlayerMotion(Motion::Idle);
        links->PlayerSetup(root, true);
        co_yield links->SupporterChangeSkin();
        links->SupporterSetup(root, true);
        _SetBallToSupporter(record.pie_skinId, false);
        co_yield links->MoveStage(record.stage, 0.0f);
        if (!self) co_return;
        // Readable only once the level is built. Without links it stays 0, and every stage icon
        // below is then reset with false.
        stage_count = links->GetStageCount();
        // Building a level passes through more memory than the level keeps.
        engine::ReleaseFreeMemory();
    }

    const int level_max = GameConstant::SettingsOrDefault().PlayerLevelMax;
    const float label_scale = record.allCleardLevel <= 0 ? 1.0f : 2.0f;
    for (engine::Text* label : {_from_level.get(), _to_level.get()})
        if (label) label->transform().setLocalScale(engine::Vec3(label_scale, label_scale, 1.0f));
    // At level 7, below the maximum, the labels read 7 and 8. At the maximum level the second
    // label takes message 102 instead of a number, and once all levels have been cleared both
    // labels take it, at double scale.
    if (record.allCleardLevel <= 0) {
        if (_from_level) _from_level->text = std::to_string(record.level);
        if (_to_level)
            _to_level->text =
                record.level < level_max ? std::to_string(record.level + 1) : MessegeManagerUtility::ToMessage(102);
    } else {
        if (_from_level) _from_level->text = MessegeManagerUtility::ToMessage(102);
        if (_to_level) _to_level->text = MessegeManagerUtility::ToMessage(102);
    }
    // With 3 stages and 5 icons, icons 0 to 2 get true and icons 3 and 4 get false. This has to
    // precede _UpdateLevelGauge, which marks icons up to the current stage and leaves the later
    // ones as it finds them.
    for (size_t i = 0; i < _stage_icons.size(); ++i)
        if (Item_LevelStageIcon* icon = _stage_icons[i].get()) icon->ResetLevel(static_cast<int>(i) < stage_count);
    _UpdateLevelGauge();

    // _ChangeCurve takes interactable as the sign that the extra pie is on offer, so each level
    // has to start with it off.
    if (engine::Button* add = _add_pie_button.get()) add->interactable = false;
    TweenUtility::Reset(_tweens, "add_pie_in");
    SetDrag(false);
    if (bonus) TweenUtility::PlayForward(_tweens, "bonus_in");
    co_yield MenuBase::Open();
    SetBlockInput(false);
}

Routine Menu_Level::LevelStart() {
    SystemSaveData& record = Record();
    const bool bonus = record.IsBonusLevel();
    TweenUtility::PlayForward(_tweens, "level_start");
    // The count is refilled before this routine's own wait. That and _is_cleared going false must
    // both come before _PassThePie runs, because it hands out nothing while the count is 0 or the
    // stage is marked cleared.
    Co::Run(_ResetPieCount(true), Kelvo::eCoType::Frame, &sceneObject());
    SetDrag(true);
    _is_cleared = false;
    _is_finale = false;
    ++_stage_generation;
    // However the skin list was left, the stage is played in sight.
    ShowStage(true);
    if (_links) _links->PlayerLevelStart();
    TweenUtility::Resume(_tweens, "marker_in");
    Co::Run(_PlayDragToThrow(), Kelvo::eCoType::Frame, &sceneObject());
    Co::Run(_PassThePie(), Kelvo::eCoType::Frame, &sceneObject());
    world().events().Emit("level_start", {{"level", record.level}, {"stage", record.stage}, {"bonus", bonus}});
    // A bonus level is reported as stage 0, opens the coin menu in place of the keys and leaves
    // here, so it offers no skip.
    if (bonus) {
        LoopServices::TrackStageIn(record.level, 0);
        TweenUtility::PlayForward(_tweens, "bonus_start");
        if (Menu_Coin* coin = RentMenu<Menu_Coin>(Menu_Coin::kMenuName)) Co::Run(coin->Open(0));
        co_return;
    }
    LoopServices::TrackStageIn(record.level, record.stage);
    // A rare coin moves from the stage counter to the level counter and then to the total, so the
    // sum of the three is what the player holds at any point. With 2 in total, 1 from this level
    // and 0 from this stage, three icons show.
    if (Menu_Key* keys = RentMenu<Menu_Key>(Menu_Key::kMenuName))
        Co::Run(keys->Open(record.rare_coin + record.rareCoinInCurrentLevel + record.rareCoinInCurrentStage));
    // Level 1 offers no skip at all. After a loss the offer comes at once, and otherwise only when
    // the countdown has run out.
    if (record.level == 1) co_return;
    if (record.isLosed) {
        TweenUtility::PlayForward(_tweens, "skip_in");
        world().events().Emit("skip_offer", {{"level", record.level}});
        co_return;
    }
    Co::Run(_SkipCountDown(), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Menu_Level::_SkipCountDown() {
    float rest = GameConstant::SettingsOrDefault().IngameSkipButtonWaitTime;
    for (;;) {
        rest -= world().time().deltaTime();
        // Checked before the time is, so a screen that closes in the very frame the wait runs out
        // still makes no offer.
        if (!isOpen()) co_return;
        if (rest <= 0.0f) break;
        co_yield nullptr;
    }
    TweenUtility::PlayForward(_tweens, "skip_in");
    world().events().Emit("skip_offer", {{"level", Record().level}});
}

Routine Menu_Level::Close() {
    SetBlockInput(true);
    co_yield MenuBase::Close();
    SetBlockInput(false);
}

void Menu_Level::Show(bool is_show) {
    TweenUtility::PlayForward(_tweens, is_show ? "in" : "out");
}

Routine Menu_Level::_PassThePie() {
    // Copied before the waits below, so the choice between the last-pie pose and the waiting pose
    // goes by the count at the start of the hand-over.
    const int pie_count = _pie_count;
    if (pie_count <= 0 || _is_cleared) co_return;
    LevelPlayLinks* links = _links.get();
    if (!links) co_return;
    if (_current_ball_controller) links->ReturnPie(_current_ball_controller);
    _current_ball_controller = 0;
    SystemSaveData& record = Record();
    Pose root;
    if (!links->TryGetRootPose(record.stage, root)) co_return;
    // One unit above the root, the same point from which _ChangeCurve rents its curve, so pie and
    // curve share their origin.
    Pose origin = root;
    origin.position.y += 1.0f;
    LevelPlayLinks::Handle pie = 0;
    engine::Ref<Menu_Level> self(this);
    const int generation = _stage_generation;
    co_yield links->RentPie(origin, PieResource(record.pie_skinId), pie);
    if (!self || !pie) co_return;
    // The stage can end while the pie is being rented. Such a pie has to go back here, since no
    // member holds its handle yet and nothing else could return it.
    if (generation != _stage_generation) {
        links->ReturnPie(pie);
        co_return;
    }
    // The pie stays hidden until the supporter's passing motion has ended. Only then does it
    // become _current_ball_controller, which is what a drag released early is waiting for.
    links->ShowPie(pie, false);
    links->PlayerGetPieAction();
    co_yield links->SupporterPassThePie();
    if (!self) co_return;
    links->ShowPie(pie, true);
    _current_ball_controller = pie;
    if (pie_count < 2) {
        links->SupporterHidePie(record.level < 2);
        links->PlayerFinalPie(record.level < 2);
    } else {
        links->SupporterMotion(Motion::PassWait);
    }
}

void Menu_Level::OnDragBegin(const engine::Vec2& press_position) {
    Co::Run(_ChangeCurve(press_position), Kelvo::eCoType::Frame, &sceneObject());
}

// Without a pointer event, the pointer's position at this call is taken as the press, so the bend
// is measured from here.
void Menu_Level::OnDragBegin() {
    OnDragBegin(world().input().mousePosition());
}

// The drag begins once the finger has moved past the drag threshold, but the bend is the
// whole way from where it went down to where it lets go: a flick bends as far as a slow pull.
Routine Menu_Level::_ChangeCurve(engine::Vec2 press_position) {
    // A drag needs a pie left in the count, not one already in hand: the player may start aiming
    // while the supporter is still passing it. Turning drag off next keeps a second curve from
    // being started beside this one.
    if (!dragEnabled() || _pie_count < 1 || _is_cleared || _is_finale) co_return;
    LevelPlayLinks* links = _links.get();
    SetDrag(false);
    SystemSaveData& record = Record();
    Pose root;
    if (!links || !links->HasStage(record.stage) || !links->TryGetRootPose(record.stage, root)) co_return;
    Pose origin = root;
    origin.position.y += 1.0f;
    engine::Ref<Menu_Level> self(this);
    co_yield nullptr;
    if (!self) co_return;
    const LevelPlayLinks::Handle curve = links->RentCurve(origin);
    // At least 1, so that the division below cannot be by zero.
    const float width = std::max(1, world().input().screenWidth());
    const float slope = GameConstant::SettingsOrDefault().PieThrowCurveSlope;
    // The travel is taken as a share of the screen width and then scaled by the slope. On a screen
    // 1000 wide with slope 2, a pull of 250 to the right gives 250 / 1000 * 2 = 0.5, and the same
    // pull to the left gives -0.5.
    auto drag_amount = [&] { return (world().input().mousePosition().x - press_position.x) / width * slope; };
    // The curve is drawn for this throw from its first frame, never the previous one's.
    float x = drag_amount();
    links->ShowDots(curve, x);
    // For a stage that has ended: the pie in hand goes back along with the curve, and the handle
    // is zeroed so that nothing returns or throws it a second time.
    auto drop = [&] {
        if (_current_ball_controller) links->ReturnPie(_current_ball_controller);
        _current_ball_controller = 0;
        links->ReturnCurve(curve);
    };
    // A drag the finale overtook throws nothing; the pie stays in hand for a finale that misses.
    auto withdraw = [&] {
        links->HideDots(curve);
        links->ReturnCurve(curve);
    };
    while (world().input().GetMouseButton()) {
        x = drag_amount();
        links->ShowDots(curve, x);
        // Tested before the finale, because the two exits differ: a stage that is over takes the
        // pie away, while a finale leaves it in hand.
        if (_is_cleared) {
            drop();
            co_return;
        }
        if (_is_finale) {
            withdraw();
            co_return;
        }
        co_yield nullptr;
        if (!self) co_return;
    }
    // This is the frame of the release, the pointer still where it let go: its last movement
    // counts, and the curve shown now is the one thrown.
    x = drag_amount();
    links->ShowDots(curve, x);
    // The finger may lift before the supporter has passed the pie. The throw then waits here with
    // its curve still drawn, and a finale that began meanwhile is caught just after the loop.
    while (!_current_ball_controller) {
        if (_is_cleared) {
            drop();
            co_return;
        }
        co_yield nullptr;
        if (!self) co_return;
    }
    if (_is_cleared) {
        drop();
        co_return;
    }
    if (_is_finale) {
        withdraw();
        co_return;
    }
    // The arrow started by the previous throw may still be counting its two seconds. Left running,
    // it would bring the marker back in the middle of this throw.
    if (Co::IsRun(_delay_appear_arrow)) Co::End(_delay_appear_arrow);
    TweenUtility::Resume(_tweens, "marker_in", true);
    // Counted from before the swing, so that _AddPie and _SkipLevel, which refuse while this is
    // above 0, cannot start during it.
    _current_throwing_count += 1;
    const LevelPlayLinks::Handle pie = _current_ball_controller;
    const int generation = _stage_generation;
    co_yield links->PlayerThrow();
    if (!self) co_return;
    if (_is_finale) {
        // The finale began during the swing: this pie is kept.
        _current_throwing_count -= 1;
        withdraw();
        co_return;
    }
    // Lowered only after the swing, so a throw withdrawn for the finale costs no pie and has only
    // _current_throwing_count to undo.
    _pie_count -= 1;
    _UpdatePieCountText(true);

    engine::Button* add = _add_pie_button.get();
    // The extra pie is offered when a throw leaves exactly one pie, and taken back by the next
    // throw. Starting from 4 pies, the throws leave 3, 2 and 1; the offer appears at 1 and goes
    // when the count reaches 0. An accepted offer raises 1 to 2, so the throw after it brings the
    // offer up again.
    if (!_is_cleared && add && !add->interactable && record.pie_count_level >= 3 && _pie_count == 1) {
        add->interactable = true;
        TweenUtility::PlayForward(_tweens, "add_pie_in");
        TweenUtility::Pause(_tweens, "add_pie_out");
    } else if (add && add->interactable) {
        add->interactable = false;
        TweenUtility::Pause(_tweens, "add_pie_in");
        TweenUtility::PlayForward(_tweens, "add_pie_out");
    }
    links->HideDots(curve);
    // Slow motion is asked for only in a normal level, on its last stage and with its last target
    // remaining.
    const bool slow = !record.IsBonusLevel() && links->GetStageCount() == record.stage &&
                      links->IsLastTarget(record.stage);
    world().events().Emit("throw_release", {{"x", static_cast<double>(x)}, {"slow", slow}, {"pies_left", _pie_count}});
    Co::Run(_ThrowRoutine(pie, x, curve, slow, _pie_count < 1, generation), Kelvo::eCoType::Frame, &sceneObject());
    // Cleared only if it is still the pie just thrown, so a newer one in hand is not lost. It must
    // happen before _PassThePie below, which returns whatever pie it finds in hand and would
    // otherwise take this one out of its flight.
    if (_current_ball_controller == pie) _current_ball_controller = 0;
    if (!_is_cleared) SetDrag(true);
    // The handle is kept so that the next throw, or the end of the stage, can cancel the arrow
    // before it appears.
    _delay_appear_arrow = Co::Run(_DelayAppearArrow(), Kelvo::eCoType::Frame, &sceneObject());
    Co::Run(_PlayDragToThrow(), Kelvo::eCoType::Frame, &sceneObject());
    Co::Run(_PassThePie(), Kelvo::eCoType::Frame, &sceneObject());
}

// The pie counts as in flight until its routine has taken the stage decision, so the
// extra pie and the skip cannot start while a landing may still end the stage.
Routine Menu_Level::_ThrowRoutine(LevelPlayLinks::Handle ball, float x, LevelPlayLinks::Handle ball_curve,
                                  bool is_slow_enable, bool is_last, int generation) {
    (void)x;
    engine::Ref<Menu_Level> self(this);
    // Leaves the count when the routine ends, however it ends: after the decision below.
    struct Landed {
        engine::Ref<Menu_Level> menu;
        ~Landed() {
            if (Menu_Level* m = menu.get()) m->_current_throwing_count -= 1;
        }
    } landed{self};
    LevelPlayLinks* links = _links.get();
    co_yield links->Throw(ball, ball_curve, is_slow_enable);
    if (!self) co_return;
    // Pie and curve go back as soon as the flight is over, but the stage is judged 0.2 seconds
    // later, so a target that falls within that time still counts for this pie.
    links->ReturnPie(ball);
    links->ReturnCurve(ball_curve);
    co_yield Wait::Seconds(0.2f);
    if (!self) co_return;
    // Both tests are needed. _is_cleared tells that another landing has ended the stage, but it is
    // false again once the next stage runs, and then only the older generation shows that this pie
    // belonged to the stage before.
    if (_is_cleared || generation != _stage_generation) co_return;
    const SystemSaveData& record = Record();
    const bool has_stage = links->HasStage(record.stage);
    // A bonus level cannot be failed: its last pie ends it as a clear, whatever is left standing.
    if (record.IsBonusLevel()) {
        if ((has_stage && links->IsClearedAtBonus(record.stage)) || is_last)
            Co::Run(_ClearStage(false), Kelvo::eCoType::Frame, &sceneObject());
        co_return;
    }
    // The wait ends with whichever comes first: the stage cleared, no chain running, or
    // kChainWaitLimit reached. The limit keeps a chain that never settles from holding the stage
    // open.
    if (is_last && has_stage) {
        // The last pie may have set a chain going that knocks the last targets over only
        // now: the stage is not failed while one is still under way.
        for (float waited = 0.0f; waited < kChainWaitLimit && !links->IsCleared(record.stage) &&
                                  links->IsChainRunning(record.stage);
             waited += world().time().deltaTime()) {
            co_yield nullptr;
            if (!self) co_return;
            if (_is_cleared || generation != _stage_generation) co_return;
        }
    }
    if (has_stage && links->IsCleared(record.stage))
        Co::Run(_ClearStage(false), Kelvo::eCoType::Frame, &sceneObject());
    else if (is_last)
        Co::Run(_ClearStage(true), Kelvo::eCoType::Frame, &sceneObject());
}

// Every landing judges the stage once; a target that falls to a chain after that has no
// landing left to count it. With no pie in flight to judge it, the stage is cleared here.
void Menu_Level::_WatchStage() {
    // LateUpdate calls this every frame, yet a fall is acted on once: _ClearStage sets _is_cleared
    // before its first wait, and that turns the later calls away here.
    if (_is_cleared || !_links) return;
    const SystemSaveData& record = Record();
    if (record.IsBonusLevel() || !_links->HasStage(record.stage)) return;
    // What was seen standing belongs to one generation. If the flag carried over, a new stage that
    // begins with nobody standing would be cleared on the strength of the previous one.
    if (_watched_generation != _stage_generation) {
        _watched_generation = _stage_generation;
        _stage_standing = false;
    }
    if (!_links->IsCleared(record.stage)) {
        _stage_standing = true;
        return;
    }
    // Only a fall ends it: a stage seen with nobody standing from its start is left alone.
    if (_stage_standing && _current_throwing_count <= 0)
        Co::Run(_ClearStage(false), Kelvo::eCoType::Frame, &sceneObject());
}

// Does nothing when no offer is up, so a caller need not check first and a second call changes
// nothing.
void Menu_Level::WithdrawAddPie() {
    if (engine::Button* add = _add_pie_button.get(); add && add->interactable) {
        add->interactable = false;
        TweenUtility::PlayForward(_tweens, "add_pie_out");
        TweenUtility::Pause(_tweens, "add_pie_in");
    }
}

// Ends the stage in one of three ways: a failure banks the stage's coins and opens the failure
// screen, a clear of the last stage pays out the level, and any other clear sets up the next stage
// and lets throwing begin again.
Routine Menu_Level::_ClearStage(bool is_failed) {
    // Several landings and _WatchStage can each ask for the end. The first one wins, because the
    // flag is set below before anything waits, and a later request finds it set.
    if (_is_cleared) co_return;
    engine::Ref<Menu_Level> self(this);
    SetDrag(false);
    _is_cleared = true;
    ++_stage_generation;
    if (Co::IsRun(_delay_appear_arrow)) Co::End(_delay_appear_arrow);
    TweenUtility::Resume(_tweens, "marker_in", true);
    TweenUtility::PlayForward(_tweens, "pie_count_out");
    WithdrawAddPie();
    LevelPlayLinks* links = _links.get();
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    const bool bonus = record.IsBonusLevel();
    const int level = record.level;
    if (is_failed) {
        world().events().Emit("stage_failed", {{"level", level}, {"stage", record.stage}});
        Kelvo::SoundMoments::Play(Kelvo::SoundMoment::StageFail);
        links->PlayerMotion(Motion::Sorry);
        links->SupporterMotion(Motion::Sorry);
        co_yield TweenUtility::PlayWhileEnd(_tweens, "gameover");
    } else {
        LoopServices::TrackStageOut(level, bonus ? 0 : record.stage);
        world().events().Emit("stage_cleared", {{"level", level}, {"stage", record.stage}});
        // Raised before the gauge is drawn, so the stage just finished is marked complete and the
        // next one as started.
        record.stage += 1;
        _UpdateLevelGauge();
        // The range's end is left out: one past the last line.
        const int flavor = NextFlavorId(world().RandomRange(kFirstFlavor, kLastFlavor + 1), _last_flavor_id);
        if (_flavor_text) _flavor_text->text = MessegeManagerUtility::ToMessage(flavor);
        _last_flavor_id = flavor;
        world().events().Emit("flavor", {{"id", flavor}});
        TweenUtility::PlayForward(_tweens, "flavor");
        // The camera holds on the fall before it moves on.
        co_yield Wait::Seconds(0.6f);
    }
    // Other pies may still be flying. The stage is not moved or closed until they have landed;
    // their routines see the changed generation, judge nothing and count themselves out as they
    // end.
    if (!self) co_return;
    while (self && _current_throwing_count > 0) co_yield nullptr;
    if (!self) co_return;
    WithdrawAddPie();
    const int stage_count = links->GetStageCount();

    if (is_failed) {
        // Banked at once, with the failure: the stage's coins are the player's already.
        record.coinNum(record.coinNum() + record.coinInCurrentStage);
        record.coinInCurrentStage = 0;
        // Unlike the coins, the rare coins of a failed stage are dropped, not banked.
        record.rareCoinInCurrentStage = 0;
        record.isLosed = true;
        holder->SystemSave();
        Menu_LevelFailed* failed = RentMenu<Menu_LevelFailed>(Menu_LevelFailed::kMenuName);
        Co::Run(Close());
        if (failed) Co::Run(failed->Open(stage_count));
        co_return;
    }
    // Stages count from 1 and the number has already been raised: in a level of 3 stages, clearing
    // the third makes it 4, which is past the end.
    if (record.stage > stage_count) {
        Kelvo::SoundMoments::Play(Kelvo::SoundMoment::LevelClear);
        links->SupporterMotion(world().RandomRange(0, 2) == 0 ? Motion::Dance01 : Motion::Dance00);
        links->PlayerMotion(world().RandomRange(0, 2) == 0 ? Motion::Dance01 : Motion::Dance00);
        if (Item_Confetti* confetti = RentMenu<Item_Confetti>(Item_Confetti::kPoolName))
            Co::Run(confetti->PlayWhileEnd());
        Menu_CoinResult* result = RentMenu<Menu_CoinResult>(Menu_CoinResult::kMenuName);
        co_yield Wait::Seconds(0.5f);
        if (!self) co_return;
        Co::Run(Close());
        // The stage's coins are folded into the level's before either is read or zeroed. With 20
        // from the level, 5 from this stage and a clear bonus of 50, the result screen is given
        // 75. Rare coins have no such stop and are added to the total here.
        record.coinInCurrentLevel += record.coinInCurrentStage;
        record.rareCoinInCurrentLevel += record.rareCoinInCurrentStage;
        record.coinInCurrentStage = 0;
        record.rareCoinInCurrentStage = 0;
        const int coins = record.coinInCurrentLevel;
        record.rare_coin += record.rareCoinInCurrentLevel;
        record.coinInCurrentLevel = 0;
        record.rareCoinInCurrentLevel = 0;
        const GameSettings& settings = GameConstant::SettingsOrDefault();
        const int bonus_coin = bonus ? settings.BonusLevelClearBonusCoin : settings.NormalLevelClearBonusCoin;
        world().events().Emit("level_cleared", {{"level", level}, {"bonus", bonus}, {"coins", coins + bonus_coin}});
        if (result)
            Co::Run(result->Open(bonus ? 1 : 0, coins + bonus_coin, level));
        else
            holder->SystemSave();
        co_return;
    }

    // A bonus level has no numbered stages to report: all of it is its stage 0.
    LoopServices::TrackStageIn(level, bonus ? 0 : record.stage);
    // Moved to the level and emptied here, so a failure in the next stage banks only the coins
    // that stage gave and drops only its rare coins.
    record.coinInCurrentLevel += record.coinInCurrentStage;
    record.rareCoinInCurrentLevel += record.rareCoinInCurrentStage;
    record.coinInCurrentStage = 0;
    record.rareCoinInCurrentStage = 0;
    Pose root;
    links->TryGetRootPose(record.stage, root);
    links->TearDownPieSkins();
    co_yield links->MoveStage(record.stage, 0.5f);
    if (!self) co_return;
    // Placed once the camera is there: moved at the start, they would stand among the next
    // stage's cast while the camera is still on its way.
    links->PlayerSetup(root, false);
    links->SupporterSetup(root, false);
    links->TearDownPieSkins();
    links->PlayerMotion(Motion::Idle);
    _SetBallToSupporter(record.pie_skinId, false);
    Co::Run(_ResetPieCount(false), Kelvo::eCoType::Frame, &sceneObject());
    SetDrag(true);
    TweenUtility::Resume(_tweens, "marker_in");
    // The end of the stage raised this once already. Raising it again gives the new stage a number
    // of its own, and it is set together with _is_cleared before the next pie is passed.
    ++_stage_generation;
    _is_cleared = false;
    world().events().Emit("stage_start", {{"level", level}, {"stage", record.stage}});
    Co::Run(_PlayDragToThrow(), Kelvo::eCoType::Frame, &sceneObject());
    Co::Run(_PassThePie(), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Menu_Level::_ResetPieCount(bool is_level_start) {
    // Set ahead of the wait so that routines started right after this one already find the full
    // count. Only the counter's appearance is held back, by 0.3 seconds at the start of a level.
    _pie_count = PieCountFor(Record().pie_count_level);
    if (is_level_start) co_yield Wait::Seconds(0.3f);
    PlacePieCounter();
    TweenUtility::PlayForward(_tweens, "pie_count_in");
    TweenUtility::Reset(_tweens, "show_bgm_ticker");
    TweenUtility::Reset(_tweens, "pie_count_final");
    TweenUtility::Pause(_tweens, "pie_count_final");
    _UpdatePieCountText(false);
}

// Goes from the supporter's world position to the screen and from there into the space of the
// counter's parent, then adds a fixed offset. If the point cannot be converted, the counter stays
// where it was.
void Menu_Level::PlacePieCounter() {
    if (!_links || !_pie_count_recttransform || !_pie_count_parent) return;
    const engine::Vec2 screen = _links->WorldToScreen(_links->SupporterPosition());
    engine::Vec2 local;
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_pie_count_parent, screen, nullptr, local))
        _pie_count_recttransform->SetLocalPosition(local + kPieCounterOffset);
}

// The counter stays beside the supporter while the camera moves in from the title; a chain's
// last fall is looked for every frame.
void Menu_Level::LateUpdate() {
    // Left out while the stage is marked cleared, so the counter holds its place during the change
    // of stage and is not dragged along with the supporter.
    if (!_is_cleared) PlacePieCounter();
    _WatchStage();
}

void Menu_Level::_UpdatePieCountText(bool is_play_animation) {
    if (_pie_count_text)
        _pie_count_text->text = MessegeManagerUtility::ToMessage(kPieCountMessage) + std::to_string(_pie_count);
    if (!is_play_animation) return;
    TweenUtility::PlayForward(_tweens, "pie_count_updated");
    // Only a count of exactly 1 plays the final-pie animation. Other counts put it back to its
    // start, which covers both 0 after the last throw and 2 after an extra pie.
    if (_pie_count == 1) {
        TweenUtility::PlayForward(_tweens, "pie_count_final");
    } else {
        TweenUtility::Reset(_tweens, "pie_count_final");
        TweenUtility::Pause(_tweens, "pie_count_final");
    }
}

// The stage number counts from 1 and the icons from 0. At stage 3, icons 0 and 1 are complete,
// icon 2 is started and the ones after it are not touched.
void Menu_Level::_UpdateLevelGauge() {
    const int s = Record().stage;
    for (size_t i = 0; i < _stage_icons.size(); ++i) {
        Item_LevelStageIcon* icon = _stage_icons[i].get();
        if (!icon) continue;
        const int index = static_cast<int>(i);
        if (index < s - 1)
            icon->CompleteStage();
        else if (index == s - 1)
            icon->StartStage();
    }
}

void Menu_Level::OnClickAddPie() {
    Co::Run(_AddPie(), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Menu_Level::_AddPie() {
    // _is_ads_running is shared with _SkipLevel, so a second tap, or a tap on the other button, is
    // refused until this one has finished.
    if (_current_throwing_count > 0 || _is_cleared || !dragEnabled() || _is_ads_running) co_return;
    engine::Ref<Menu_Level> self(this);
    _is_ads_running = true;
    SetDrag(false);
    SetBlockInput(true);
    if (LoopServices::CheckNetworkEnable()) {
        co_yield LoopServices::OpenAds(Ads::InterstitialMovie);
        if (!self) co_return;
        // The stage may have ended while the advertisement ran.
        if (!_is_cleared) {
            // The pie in hand stays as it is. The extra one is handed over by _PassThePie after
            // the next throw, when the count is back at 1.
            _pie_count += 1;
            _UpdatePieCountText(true);
            if (_add_pie_button) _add_pie_button->interactable = false;
            TweenUtility::PlayForward(_tweens, "add_pie_out");
            TweenUtility::Pause(_tweens, "add_pie_in");
            if (_links) {
                _links->PlayerAddPie();
                _links->SupporterAddPie();
            }
            world().events().Emit("add_pie", {{"pies", _pie_count}});
        }
    } else {
        co_yield Menu_Error::OpenWhile();
        if (!self) co_return;
    }
    // Stays off if the stage ended during the advertisement: _ClearStage turns it on again when
    // the next stage is ready.
    if (!_is_cleared) SetDrag(true);
    SetBlockInput(false);
    _is_ads_running = false;
}

void Menu_Level::OnClickSkip() {
    // Not bound to the screen: the skip goes on after the screen has closed.
    Co::Run(_SkipLevel());
}

Routine Menu_Level::_SkipLevel() {
    if (_current_throwing_count > 0 || _is_cleared || !dragEnabled() || _is_ads_running) co_return;
    engine::Ref<Menu_Level> self(this);
    _is_ads_running = true;
    SetDrag(false);
    SetBlockInput(true);
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield Menu_Error::OpenWhile();
        if (!self) co_return;
        SetDrag(true);
        SetBlockInput(false);
        _is_ads_running = false;
        co_return;
    }
    co_yield LoopServices::OpenAds(Ads::InterstitialMovie);
    if (!self) co_return;
    if (_is_cleared || _current_throwing_count > 0) {
        // A landing ended the stage meanwhile; that ending goes on and the skip is dropped.
        SetBlockInput(false);
        _is_ads_running = false;
        co_return;
    }
    // Marking the stage as over before closing makes the drag hint, the watcher and any drag stop
    // by themselves, and the new generation keeps late routines from judging the stage.
    _is_cleared = true;
    ++_stage_generation;
    world().events().Emit("skip", {{"level", Record().level}});
    // The title opens only after both the close and the fade have been waited for.
    co_yield Co::Run(Kelvo::eCoType::Frame, Close(), Kelvo::FadeManager::instance()->FadeStart(Kelvo::eFadeType::Pie));
    if (!self) co_return;
    SetBlockInput(false);
    _is_ads_running = false;
    if (Menu_Title* title = RentMenu<Menu_Title>(Menu_Title::kMenuName)) Co::Run(title->Open(true, false));
}

Routine Menu_Level::_PlayDragToThrow() {
    // Keeps itself going by starting a new run at its end. A run gives up once the stage is
    // cleared or drag is off, so whoever turns drag back on has to start it again.
    engine::Ref<Menu_Level> self(this);
    co_yield nullptr;
    float rest = 2.0f;
    while (rest > 0.0f) {
        if (!self || _is_cleared || !dragEnabled()) co_return;
        // The hint waits for a pie in hand: none shows while the last pie flies.
        rest = _pie_count < 1 ? 2.0f : rest - world().time().deltaTime();
        co_yield nullptr;
    }
    if (!self || _is_cleared || !dragEnabled()) co_return;
    Routine hint = Co::Run(Kelvo::Co_Extension::Next(TweenUtility::PlayWhileEnd(_tweens, "drag_in"),
                                                      TweenUtility::PlayWhileEnd(_tweens, "drag_play")),
                           Kelvo::eCoType::Frame, &sceneObject());
    while (Co::IsRun(hint)) {
        if (!self) co_return;
        // The hint is cut short as soon as the player takes hold. The run started here stops after
        // one frame if drag is still off, so it does not pile up behind the one _ChangeCurve
        // starts.
        if (_is_cleared || !dragEnabled()) {
            Co::End(hint);
            TweenUtility::PlayForward(_tweens, "drag_out");
            Co::Run(_PlayDragToThrow(), Kelvo::eCoType::Frame, &sceneObject());
            co_return;
        }
        co_yield nullptr;
    }
    if (!self) co_return;
    TweenUtility::PlayForward(_tweens, "drag_out");
    Co::Run(_PlayDragToThrow(), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Menu_Level::_DelayAppearArrow() {
    co_yield Wait::Seconds(2.0f);
    // The throw marker only while there is a pie to throw.
    if (_pie_count > 0) TweenUtility::Resume(_tweens, "marker_in");
}

void Menu_Level::_SetBallToSupporter(int pie_skin_id, bool play_effect) {
    if (!_links) return;
    const SaveData_Skin& skin = Record().FindSkin(pie_skin_id);
    const int resource = SystemSaveData::GetReourceIdFromMasterData(pie_skin_id);
    // The effect plays only when the resource differs from the one set last, so choosing the same
    // pie again stays quiet. Calls without an effect still record theirs for the next comparison.
    _links->SupporterSetPie(resource, !skin.isOpen, play_effect && resource != _old_supporter_ball_id);
    _old_supporter_ball_id = resource;
}

Routine Menu_Level::SetSkinSelect(int character_skin_id, int pie_skin_id, bool play_effect) {
    if (!_links) co_return;
    co_yield _links->PlayerChangeSkin(character_skin_id, play_effect);
    // Odd and even changes alternate the dance: the first gives Dance01, the second Dance00, the
    // third Dance01 again.
    _skin_select_change_count += 1;
    _links->PlayerMotion(_skin_select_change_count % 2 == 1 ? Motion::Dance01 : Motion::Dance00);
    _links->TearDownPieSkins();
    _SetBallToSupporter(pie_skin_id, play_effect);
}

// SetSkinSelect only dresses the characters and leaves the record alone, so putting back the
// record's own skins undoes whatever was tried on.
Routine Menu_Level::TearDownSkinSelect() {
    if (!_links) co_return;
    SystemSaveData& record = Record();
    co_yield _links->PlayerChangeSkin(record.chara_skinId, false);
    _links->PlayerMotion(Motion::Idle);
    _links->TearDownPieSkins();
    _SetBallToSupporter(record.pie_skinId, false);
    _links->ReloadSkin();
}

void Menu_Level::PlayBGM(int floor) {
    if (!Kelvo::SoundManager::IsAvailable()) return;
    // The music for a floor that none of the cases names.
    int music = GameSounds::BGM_Town;
    switch (static_cast<eFloor>(floor)) {
        case eFloor::Snow: music = GameSounds::BGM_Snow; break;
        case eFloor::Forest: music = GameSounds::BGM_Forest; break;
        case eFloor::Sea: music = GameSounds::BGM_Sea; break;
        default: break;
    }
    Kelvo::SoundManager::instance()->PlayBGM(music, 1.0f, false, true);
}

void Menu_Level::PlaySlowMotion_BGM_Dramroll() {
    // The finale has begun: no pie may follow the decisive one, its landing would cut the
    // finale short and its music with it.
    _is_finale = true;
    // This stops new drags; one already under way notices _is_finale instead and withdraws without
    // throwing.
    SetDrag(false);
    TweenUtility::Reset(_tweens, "bgm_ticker_in");
    TweenUtility::Pause(_tweens, "bgm_ticker_in");
    TweenUtility::Reset(_tweens, "bgm_ticker_out");
    TweenUtility::Pause(_tweens, "bgm_ticker_out");
    TweenUtility::Resume(_tweens, "show_bgm_ticker");
    if (Kelvo::SoundManager::IsAvailable())
        Kelvo::SoundManager::instance()->PlayBGM(GameSounds::BGM_DrumRoll, 0.3f, false, false);
}

void Menu_Level::PlaySlowMotionBGM_Vetoven() {
    if (Kelvo::SoundManager::IsAvailable())
        Kelvo::SoundManager::instance()->PlayBGM(GameSounds::BGM_Finale, 0.5f, false, true);
    TweenUtility::PlayForward(_tweens, "bgm_ticker_in");
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance())
        if (Item_Confetti* confetti = pack->Rent<Item_Confetti>(Item_Confetti::kPoolName))
            Co::Run(confetti->PlayWhileEnd());
}

Routine Menu_Level::EndSloMotionBGM(bool is_failed) {
    engine::Ref<Menu_Level> self(this);
    if (is_failed) {
        // Unscaled time, so slow motion does not stretch the wait. A miss waits 0.3 seconds and
        // brings back the floor's music, while a hit waits 3 seconds and leaves the finale music
        // playing.
        co_yield Wait::SecondsUnscaledTime(0.3f);
        if (!self) co_return;
        TweenUtility::Pause(_tweens, "bgm_ticker_in");
        TweenUtility::PlayForward(_tweens, "bgm_ticker_out");
        TweenUtility::Resume(_tweens, "show_bgm_ticker", true);
        if (_links && _links->FloorId() >= 0) PlayBGM(_links->FloorId());
    } else {
        co_yield Wait::SecondsUnscaledTime(3.0f);
        if (!self) co_return;
        TweenUtility::Pause(_tweens, "bgm_ticker_in");
        TweenUtility::PlayForward(_tweens, "bgm_ticker_out");
    }
    EndFinale();
}

// A finale that missed leaves the stage open: the pie in hand can be thrown again.
void Menu_Level::EndFinale() {
    if (!_is_finale) return;
    _is_finale = false;
    // The finale flag is dropped in any case, but drag comes back only if nothing else is holding
    // it off: a stage that has ended, a running advertisement or a closed screen.
    if (_is_cleared || _is_ads_running || !isOpen()) return;
    SetDrag(true);
    Co::Run(_PlayDragToThrow(), Kelvo::eCoType::Frame, &sceneObject());
}
