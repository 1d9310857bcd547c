#pragma once
// The bonus wheel behind a rewarded advertisement: the multiplier is drawn
// before the disc turns, and the disc stops with that segment under the
// pointer at the top.
#include <cstdint>
#include <random>
#include <vector>

#include "data/MasterData.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "framework/MenuBase.h"
#include "menus/Item_SpinReward.h"

class Menu_Spin : public Kelvo::MenuBase {
public:
    static constexpr const char* kMenuName = "Canvas_Spin";
    static constexpr int DIVISION_NUM = 20;
    static constexpr float _ONE_ANGLE = 360.0f / DIVISION_NUM;
    static constexpr float _HALF_ANGLE = _ONE_ANGLE * 0.5f;
    static constexpr float _VIBTRATION_ROTATEANGLE = 60.0f;
    // 100-nanosecond ticks per second.
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    float _move_angle = 20.0f;
    float _move_time = 2.0f;
    float _stop_time = 2.0f;
    engine::Ref<engine::SceneObject> _roulette;
    // The authored segment objects, taken in order for the segments of a row; each is drawn
    // as a slice of the disc as wide as its segment.
    std::vector<engine::Ref<Item_SpinReward>> _base_reward_items;
    std::vector<engine::Ref<Item_SpinReward>> _reward_items;
    std::vector<float> _stop_angles;
    engine::Ref<engine::SceneObject> _bright_object;
    engine::Ref<engine::SceneObject> _pointer;
    // The won multiplier shown over the disc when it stops.
    engine::Ref<engine::SceneObject> _win;
    std::vector<int> _temp_reward_weights;
    const MasterData_DailySpin::DailySpin* _spin_master = nullptr;
    int _magnification = 1;
    float _last_vibration_rotateangle = 0.0f;

    const char* typeName() const override { return "Menu_Spin"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(int master_table_id);
    Kelvo::Routine Close() override;
    void LoadMaster(int master_id);
    int GetMagnification() const { return _magnification; }
    // Whether the wheel of that row can be built and spun.
    bool IsUsable(int master_table_id);

    // Segments a row can give: the shortest of its four lists; 0 when a width is out of range
    // or the segments do not fit on the disc.
    static size_t UsableSegments(const MasterData_DailySpin::DailySpin* row, size_t slots);
    // The disc angle of each segment's centre (negated), from the widths.
    static std::vector<float> StopAngles(const std::vector<int32_t>& widths, size_t count);
    static int _RandomWeight(const std::vector<int>& weights, std::mt19937& random);
    static float _Ease(float start, float end, float value) {
        return start - (end - start) * value * (value - 2.0f);
    }
    // Where the stop ends from the disc's angle z: two to four turns on, the segment under the pointer.
    static float StopTarget(float z, float stop_angle);
    // The segment under the pointer for a disc angle; −1 in a gap.
    int SegmentAt(float disc_angle) const;
    float discAngle() const { return _disc_angle; }
    bool isSpinning() const { return _is_spinning; }

private:
    void CreateRewardItem();
    void SetupRewardItem();
    void SetDisc(float angle);
    void Turned(float degrees);
    Kelvo::Routine _ExecuteAds();
    Kelvo::Routine Spin(int result);
    Kelvo::Routine Stop(int result);
    Kelvo::Routine _Result();
    float _disc_angle = 0.0f;
    bool _is_spinning = false;
    int _tick_segment = -1;
    int _built_id = 0;
    size_t _segments = 0;
};
