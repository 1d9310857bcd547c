#pragma once
// The game camera's rig: a root on the current stage's root marker, a "Neck"
// that sets the viewing offset and angle, and the camera node under it. Keeps
// the rig's rest pose per stage, plays its title and skin-selection
// transitions, and runs the slow motion of a level's decisive throw.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"
#include "framework/TweenUtility.h"

class SlowMotionBgm;

class SlowMotionCamera : public engine::Component {
public:
    // The physics step the game runs at; the slow motion scales it with the time scale.
    static constexpr float kPhysicsStep = 0.005f;

    engine::Ref<engine::SceneObject> _transform;
    engine::Ref<engine::SceneObject> _neck_transform;
    engine::Ref<engine::SceneObject> _delta_transform;
    engine::Vec3 _neck_default_localposition{0.0f, 0.0f, 6.5f};
    engine::Vec3 _neck_default_localeuler{25.0f, 0.0f, 0.0f};
    engine::Vec3 _delta_default_localposition{0.0f, 0.0f, -25.0f};
    engine::Vec3 _camera_look_localposition{0.0f, 0.5f, -4.0f};
    Kelvo::TweenList _tweens;

    const char* typeName() const override { return "SlowMotionCamera"; }
    void Awake() override;
    void OnDestroy() override;

    void StartSlowMotion(engine::Transform* target_transform, float camera_y_angle);
    void CallHit(bool is_target);
    bool IsInSlow() const;
    void Look(engine::Transform* target, float look_rate);
    void SetDefaultPosition(const engine::Vec3& neck_position, const engine::Vec3& neck_euler,
                            const engine::Vec3& delta_position);
    void ResetToTitle();
    void TitleToIngame();
    void TitleToSkinSelect();
    void SkinSelectToTitle();
    // Whether one of the rig's transitions (title, skin list) is still playing.
    bool IsInTransition() const;

    engine::Transform* GetRootTransform() const;
    engine::Transform* GetNeckTransform() const;
    engine::Transform* GetDeltaTransform() const;

    // Authoring: the rig's nodes and the zoomed camera position from the authored pose.
    void Reset();

    // The music cues' listener; when not set, the level-play screen found in the scene.
    SlowMotionBgm* _menu_level = nullptr;

    bool isHit() const { return _is_hit; }
    bool isMissed() const { return _is_missed; }
    float cameraYAngle() const { return _camera_y_angle; }

private:
    Kelvo::Routine _SlowMotion(engine::Ref<engine::SceneObject> target);
    SlowMotionBgm* MenuLevel();
    bool isMissedOnly() const;

    Kelvo::Routine _slow_motion;
    bool _is_hit = false;
    bool _is_missed = false;
    bool _hit_recorded = false;
    float _camera_y_angle = 0.0f;
    engine::Vec3 _target_hit_position{0.0f};
};
