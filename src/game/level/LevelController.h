#pragma once
// The root of a level template: the stages in play order and the floor the
// level is played on.
#include <vector>

#include "data/GameEnums.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

class StageController;
class SlowMotionCamera;

class LevelController : public engine::Component {
public:
    // Stages of a level template are laid this far apart along its local z.
    static constexpr float kStageSpacing = 40.0f;

    int _level = 1;
    std::vector<engine::Ref<StageController>> _stages;
    eFloor _floor_id = eFloor::Town;

    const char* typeName() const override { return "LevelController"; }

    // 1-based; none outside 1..GetStageCount().
    StageController* GetStage(int stage) const;
    int GetStageCount() const { return static_cast<int>(_stages.size()); }
    int GetLevel() const { return _level; }
    eFloor GetFloorID() const { return _floor_id; }
    const std::vector<engine::Ref<StageController>>& stages() const { return _stages; }

    void ReloadSkin();
    // Moves the camera rig to the stage over move_time seconds of game time
    // (0: in the same step, no frame waited).
    Kelvo::Routine MoveStage(SlowMotionCamera* camera_controller, int stage, float move_time);
    // Every stage's tear-down in order, then the level instance goes.
    Kelvo::Routine TearDown();
    // Level-writing tool step: gathers the stages, lays them out, reads the level number from the name.
    void Reset();
    // The number after the first "_" of a name (the whole name without one); none when it does not parse.
    static bool ParseNumberAfterUnderscore(const std::string& name, int& out);
};
