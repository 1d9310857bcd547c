/*
 * Runs a prize wheel that turns after a rewarded advertisement. A master-data row is checked, laid
 * out as slices and turned into stop angles; Open puts the disc on a random segment, and
 * _ExecuteAds shows the advertisement, draws the winner by weight and starts Spin. Spin hands over
 * to Stop and then _Result, so the animation plays out a result already fixed. The layout,
 * SegmentAt and StopTarget share one convention: segments run from 0 towards negative angles, and
 * the disc turns by the opposite amount to bring one under the pointer.
 */
#include "menus/Menu_Spin.h"

#include <algorithm>
#include <cmath>

#include "data/GameConstant.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/MessegeManagerUtility.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "framework/SoundMoments.h"
#include "framework/TweenUtility.h"
#include "game/play/LoopServices.h"
#include "menus/BackKeyWatcher.h"
#include "menus/Item_Confetti.h"
#include "menus/Menu_Error.h"
#include "menus/Menu_SceneBase.h"
#include "menus/Vibration.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;
using Ads = Menu_Ads::eAdsType;

void Menu_Spin::LoadMaster(int master_id) {
    // Cleared first, so an id that is not in the table leaves null, which UsableSegments answers
    // with 0.
    _spin_master = nullptr;
    if (const MasterData_DailySpin* table = MasterDataManager::instance()->Get<MasterData_DailySpin>())
        for (const auto& row : table->Rows())
            if (row.id == master_id) {
                // The row's address is kept, not a copy, so the table's rows must stay in place
                // while the menu uses it.
                _spin_master = &row;
                break;
            }
}

// Returns how many segments can be shown, or 0 if the row as a whole must be refused: null, empty,
// more segments than slots, a width out of range, or widths that add up to more than the disc.
// Columns of unequal length are cut to the shortest, so lengths 6, 6, 5, 6 give 5 segments. A sum
// below DIVISION_NUM is accepted and leaves part of the disc without a segment.
size_t Menu_Spin::UsableSegments(const MasterData_DailySpin::DailySpin* row, size_t slots) {
    if (!row) return 0;
    const size_t n = std::min({row->array_reward_type.size(), row->array_reward_value.size(),
                               row->array_weight.size(), row->array_frame_num.size()});
    if (n == 0 || n > slots) return 0;
    int total = 0;
    for (size_t i = 0; i < n; ++i) {
        const int w = row->array_frame_num[i];
        if (w < 1 || w > DIVISION_NUM) return 0;
        total += w;
    }
    return total <= DIVISION_NUM ? n : 0;
}

// Gives the middle angle of each segment, walking from 0 downwards. Widths {2, 3} give −2 ·
// _HALF_ANGLE, then −2 · _ONE_ANGLE − 3 · _HALF_ANGLE. The walk must match the one in
// CreateRewardItem, or the disc stops beside the slice that was drawn.
std::vector<float> Menu_Spin::StopAngles(const std::vector<int32_t>& widths, size_t count) {
    std::vector<float> stops;
    float a = 0.0f;
    for (size_t i = 0; i < count && i < widths.size(); ++i) {
        const float w = static_cast<float>(widths[i]);
        stops.push_back(a - _HALF_ANGLE * w);
        a -= _ONE_ANGLE * w;
    }
    return stops;
}

// May switch _spin_master to another row without rebuilding the slices. Open therefore compares
// its id with _built_id and not with the loaded row.
bool Menu_Spin::IsUsable(int master_table_id) {
    if (!_spin_master || _spin_master->id != master_table_id) LoadMaster(master_table_id);
    return UsableSegments(_spin_master, _base_reward_items.size()) > 0 && _roulette;
}

void Menu_Spin::CreateRewardItem() {
    // Every slot is hidden first, so a row with fewer segments leaves no slices of the previous
    // row on the disc.
    for (auto& slot : _base_reward_items)
        if (slot) slot->sceneObject().SetActive(false);
    _reward_items.clear();
    _segments = UsableSegments(_spin_master, _base_reward_items.size());
    _built_id = _spin_master ? _spin_master->id : 0;
    if (_segments == 0) {
        _stop_angles.clear();
        if (_spin_master)
            engine::Log::Warning("Canvas_Spin: daily_spin row ", _spin_master->id,
                                 " has no usable segments (widths 1..20 that fit the disc); no wheel offer");
        return;
    }
    _stop_angles = StopAngles(_spin_master->array_frame_num, _segments);
    float a = 0.0f;
    for (size_t i = 0; i < _segments; ++i) {
        const int w = _spin_master->array_frame_num[i];
        Item_SpinReward* item = _base_reward_items[i].get();
        if (!item) continue;
        engine::SceneObject& segment = item->sceneObject();
        segment.transform().setLocalEulerAngles({0.0f, 0.0f, a});
        if (auto* slice = segment.GetComponent<engine::Image>())
            slice->fillAmount = static_cast<float>(w) / DIVISION_NUM;
        // The multiplier sits on the middle line of the slice, reading from the rim inwards.
        if (engine::SceneObject* value = segment.Find("CoinValue"))
            if (auto* rect = value->GetComponent<engine::RectTransform>()) {
                // The label's place is worked out in the slice's own frame, where the slice starts
                // straight up and its middle lies half its width clockwise. With half = 30 the
                // label sits at about (135, 234) and is turned to −120 degrees.
                const float half = _HALF_ANGLE * static_cast<float>(w);
                const float radians = half * 3.14159265f / 180.0f;
                const float radius = 270.0f;
                rect->anchoredPosition = engine::Vec2(std::sin(radians) * radius, std::cos(radians) * radius);
                value->transform().setLocalEulerAngles({0.0f, 0.0f, -half - 90.0f});
            }
        segment.SetActive(true);
        _reward_items.emplace_back(item);
        a -= _ONE_ANGLE * static_cast<float>(w);
    }
    // Narrow slices drawn last, over the wide ones.
    for (size_t i = 0; i < _segments; ++i)
        if (_spin_master->array_frame_num[i] == 1 && _base_reward_items[i])
            _base_reward_items[i]->sceneObject().transform().SetAsLastSibling();
}

// Runs after CreateRewardItem, which fills _reward_items. Without a usable row that list is empty,
// so a null _spin_master is not read here.
void Menu_Spin::SetupRewardItem() {
    for (size_t i = 0; i < _reward_items.size(); ++i)
        if (Item_SpinReward* item = _reward_items[i].get())
            item->Setup(_spin_master->array_reward_type[i], _spin_master->array_reward_value[i]);
}

Routine Menu_Spin::Initialize() {
    co_yield MenuBase::Initialize();
    if (!_roulette) _roulette = sceneObject().Find("Root/Wheel/Disc");
    if (!_bright_object) _bright_object = sceneObject().Find("Root/Wheel/Bright");
    if (!_pointer) _pointer = sceneObject().Find("Root/Wheel/Pointer");
    if (!_win) _win = sceneObject().Find("Root/Wheel/Win");
    // Row 1 is built in advance; Open rebuilds if it is asked for another id.
    LoadMaster(1);
    CreateRewardItem();
    SetupRewardItem();
}

// The angle is kept as given, beyond 360 too, because Turned and Stop work from _disc_angle and
// not from the transform.
void Menu_Spin::SetDisc(float angle) {
    _disc_angle = angle;
    if (engine::SceneObject* disc = _roulette.get())
        disc->transform().setLocalEulerAngles({0.0f, 0.0f, angle});
}

// Returns the segment under the pointer, or −1 where the widths leave the disc uncovered. A disc
// at 1107 is read as −27. A segment owns its upper edge but not its lower one, so a shared edge
// goes to the earlier segment first.
int Menu_Spin::SegmentAt(float disc_angle) const {
    // The pointer reads the disc at its own angle −disc, taken into (−360, 0].
    float x = std::fmod(-disc_angle, 360.0f);
    if (x > 0.0f) x -= 360.0f;
    float a = 0.0f;
    for (size_t i = 0; _spin_master && i < _segments; ++i) {
        const float w = _ONE_ANGLE * static_cast<float>(_spin_master->array_frame_num[i]);
        if (x <= a + 1e-4f && x > a - w) return static_cast<int>(i);
        a -= w;
    }
    return -1;
}

// Call after SetDisc, since the segment is read from _disc_angle. The vibration keeps its
// remainder between frames and can fire several times in a fast one, while the click sounds at
// most once per call, however many edges were passed.
void Menu_Spin::Turned(float degrees) {
    _last_vibration_rotateangle += std::fabs(degrees);
    while (_last_vibration_rotateangle > _VIBTRATION_ROTATEANGLE) {
        _last_vibration_rotateangle -= _VIBTRATION_ROTATEANGLE;
        Vibration::Medium();
    }
    // The pointer clicks over every segment edge.
    const int segment = SegmentAt(_disc_angle);
    if (segment != _tick_segment) {
        _tick_segment = segment;
        Kelvo::SoundMoments::Play(Kelvo::SoundMoment::WheelTick);
        if (_pointer) TweenUtility::PlayForward(TweenUtility::GetTweens(_pointer.get()), "tick");
    }
}

int Menu_Spin::_RandomWeight(const std::vector<int>& weights, std::mt19937& random) {
    return Menu_SceneBase::RandomWeight(weights, random);
}

// The start cancels out of the sum. From −90 with a stop of −27, z becomes 270 and the result is
// 1107, a turn of 837 degrees; SegmentAt reads 1107 as −27 again, the segment's centre.
float Menu_Spin::StopTarget(float z, float stop_angle) {
    // z taken into 0..360 and its whole turn removed exactly, so the end angle is
    // 1080 − stop: the segment's centre under the pointer, two to four turns on.
    z = std::fmod(z, 360.0f);
    if (z < 0.0f) z += 360.0f;
    return z + 360.0f - stop_angle - z + 720.0f;
}

Routine Menu_Spin::Open(int master_table_id) {
    // The screen can be gone after any wait, so self is tested after a co_yield before members are
    // touched.
    engine::Ref<Menu_Spin> self(this);
    co_yield LoopServices::CloseAds();
    if (!self) co_return;
    SetBlockInput(true);
    if (!_spin_master || _built_id != master_table_id) {
        LoadMaster(master_table_id);
        CreateRewardItem();
        SetupRewardItem();
    }
    _magnification = 1;
    if (_segments == 0) {
        SetBlockInput(false);
        co_return;
    }
    SetDisc(-_stop_angles[static_cast<size_t>(world().RandomRange(0, static_cast<int>(_segments)))]);
    // Taken from the resting position, so the first Turned does not click without an edge having
    // passed.
    _tick_segment = SegmentAt(_disc_angle);
    _last_vibration_rotateangle = 0.0f;
    TweenUtility::PlayForward(_tweens, "Star");
    // Puts away what _Result switched on at the end of an earlier spin.
    if (_bright_object) _bright_object->SetActive(false);
    TweenUtility::Reset(_tweens, "spin_bright");
    TweenUtility::Pause(_tweens, "spin_bright");
    if (_win) _win->SetActive(false);
    SetBlockInput(false);
    co_yield _ExecuteAds();
}

Routine Menu_Spin::_ExecuteAds() {
    engine::Ref<Menu_Spin> self(this);
    if (_is_spinning || _segments == 0) co_return;
    SetBlockInput(true);
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield Menu_Error::OpenWhile();
        // Close also lifts the input block set above, so this path has no call of its own for it.
        if (self) co_yield Close();
        co_return;
    }
    co_yield LoopServices::OpenAds(Ads::RewardedMovie);
    if (!self) co_return;
    if (!LoopServices::GetIsAddReward()) {
        SetBlockInput(false);
        co_yield Close();
        co_return;
    }
    // The screen opens after the reward is granted; an advertisement broken off ends above without
    // a spin.
    co_yield MenuBase::Open();
    if (!self) co_return;
    Co::Run(BackKeyWatcher::Watch([self] { return self && self->isOpen(); },
                                  [self] { return !self || self->IsBlockInput(); },
                                  [self] {
                                      if (self) Co::Run(self->Close());
                                  }),
            Kelvo::eCoType::Frame);
    // Decided before the player can touch anything again.
    _temp_reward_weights.assign(_spin_master->array_weight.begin(),
                                _spin_master->array_weight.begin() + static_cast<std::ptrdiff_t>(_segments));
    // The weights were cut to _segments, so the drawn index has a stop angle even when the weight
    // column is longer than the others.
    const int result = _RandomWeight(_temp_reward_weights, world().random());
    _magnification = _spin_master->array_reward_value[static_cast<size_t>(result)];
    // Keeps a second _ExecuteAds from starting during the spin; _Result clears it.
    _is_spinning = true;
    world().events().Emit("spin", {{"segment", result}, {"multiplier", _magnification}});
    // Not tied to the screen: a back key closes the wheel and the spin ends unseen.
    Co::Run(Spin(result), Kelvo::eCoType::Frame);
    SetBlockInput(false);
}

Routine Menu_Spin::Spin(int result) {
    engine::Ref<Menu_Spin> self(this);
    float elapsed = 0.0f;
    // The disc moves a fixed step per frame for _move_time seconds, so where it ends depends on
    // the frame rate. Stop aims from whatever angle is reached.
    while (self && elapsed <= _move_time) {
        SetDisc(_disc_angle + _move_angle);
        Turned(_move_angle);
        elapsed += world().time().deltaTime();
        co_yield nullptr;
    }
    if (!self) co_return;
    co_yield Stop(result);
    if (!self) co_return;
    co_yield _Result();
}

Routine Menu_Spin::Stop(int result) {
    engine::Ref<Menu_Spin> self(this);
    // Brought into 0..360, which looks the same on screen but matches the range StopTarget uses.
    // Otherwise the turns already made would count against the distance still to go.
    const float from =
        std::fmod(_disc_angle, 360.0f) + (std::fmod(_disc_angle, 360.0f) < 0.0f ? 360.0f : 0.0f);
    SetDisc(from);
    const float to = StopTarget(from, _stop_angles[static_cast<size_t>(result)]);
    float elapsed = 0.0f;
    for (;;) {
        elapsed += world().time().deltaTime();
        const float p = std::min(elapsed / _stop_time, 1.0f);
        const float angle = _Ease(from, to, p);
        // Taken before SetDisc overwrites _disc_angle; afterwards the difference would be zero.
        const float turned = angle - _disc_angle;
        SetDisc(angle);
        Turned(turned);
        co_yield nullptr;
        if (!self) co_return;
        if (p >= 1.0f) break;
    }
    // Sets the exact target, so the resting angle does not hang on rounding in the easing.
    SetDisc(to);
    world().events().Emit(
        "spin_stop",
        {{"segment", result}, {"angle", static_cast<double>(to)}, {"under_pointer", SegmentAt(to)}});
}

Routine Menu_Spin::_Result() {
    engine::Ref<Menu_Spin> self(this);
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    // The spin is recorded and saved before the win is shown, so leaving during the confetti does
    // not lose the record.
    record.last_spin_day = record.last_login_day;
    record.day_later_ticks =
        engine::Device::nowTicks() +
        static_cast<int64_t>(GameConstant::SettingsOrDefault().DaylySpinSpanSec) * kTicksPerSecond;
    holder->SystemSave();
    _is_spinning = false;
    if (_bright_object) _bright_object->SetActive(true);
    TweenUtility::PlayForward(_tweens, "spin_bright");
    if (engine::SceneObject* win = _win.get()) {
        if (engine::SceneObject* label = win->Find("Text"))
            if (auto* text = label->GetComponent<engine::Text>())
                text->text = Kelvo::MessegeManagerUtility::ToMessage(24) + std::to_string(_magnification) + "!";
        win->SetActive(true);
        TweenUtility::Reset(_tweens, "win");
        TweenUtility::PlayForward(_tweens, "win");
    }
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::WheelWin);
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance())
        if (Item_Confetti* confetti = pack->Rent<Item_Confetti>(Item_Confetti::kPoolName))
            co_yield confetti->PlayWhileEnd();
    // The wheel stays open until the confetti ends, or closes at once if none could be rented.
    if (self) co_yield Close();
}

Routine Menu_Spin::Close() {
    SetBlockInput(true);
    co_yield MenuBase::Close();
    SetBlockInput(false);
}
