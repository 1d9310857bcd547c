#pragma once
// One throwing position of a level: its target characters, coins and scenery,
// and the root marker where the thrower stands and the camera rig is anchored.
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

class SubCharacter;

class StageController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _transform;
    std::vector<engine::Ref<SubCharacter>> _characters;
    // Coins under the stage (their pickup component), inactive ones included.
    std::vector<engine::Ref<engine::Component>> _coins;
    bool _use_original_camera_position = false;
    engine::Vec3 _camera_neck_position{0.0f, 0.0f, 6.5f};
    engine::Vec3 _camera_neck_eulerangles{25.0f, 0.0f, 0.0f};
    engine::Vec3 _camera_delta_position{0.0f, 0.0f, -25.0f};

    const char* typeName() const override { return "StageController"; }
    void Start() override;

    bool TryGetRootTransformData(engine::Vec3& position, engine::Quat& rotation) const;
    void GetCameraPosition(engine::Vec3& neck_position, engine::Vec3& neck_euler,
                           engine::Vec3& delta_position) const;
    void OnDiedAnyInStage(SubCharacter* sub);
    void ReloadSkin();
    void Show(bool is_visible);
    bool IsLastTarget();
    int GetAliveNum();
    bool IsCleared();
    bool IsClearedAtBonus();
    // A character of the stage (a bystander too) has just fallen and may still knock others over.
    bool IsChainRunning();
    Kelvo::Routine TearDown();

    const std::vector<engine::Ref<SubCharacter>>& characters();

private:
    void CollectCharacters();
    void CollectCoins();
    bool _characters_collected = false;
    bool _coins_collected = false;
};
