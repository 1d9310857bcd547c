#pragma once
// The pie in flight. It rides in the thrower's hand, glides along the curve
// for the gliding time, then falls freely; the first contact it accepts ends
// the flight: a splat on a character, scenery or the ground.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace engine {
class Rigidbody;
class SphereCollider;
}  // namespace engine
class BallCurveLine;
class CharacterRagdollAnimatorController;
class BallSkin;
class SlowMotionCamera;

class BallController : public engine::Component {
public:
    // A flight that has met nothing ends as a miss this long after release, or
    // when it has fallen this far below where it started.
    static constexpr float kLostAfterRelease = 3.0f;
    static constexpr float kLostDrop = 8.0f;

    engine::Ref<engine::SceneObject> _transform;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::SphereCollider> _collision_collider;
    engine::Ref<engine::SceneObject> _trail_effect;
    engine::Ref<engine::SceneObject> _decal_projector;

    const char* typeName() const override { return "BallController"; }
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    Kelvo::Routine Setup(engine::Transform* right_hand_transform, BallSkin* skin);
    Kelvo::Routine Throw(BallCurveLine* ball_curve, bool is_slow_enable);
    void TearDown();

    // The stage number the `throw` event reports (set by whoever throws).
    int stageNumber = 0;
    bool isHited() const { return _is_hited; }
    bool isLost() const { return _is_lost; }
    BallSkin* skin() const { return _skin.get(); }

private:
    Kelvo::Routine _Throw(engine::Ref<BallCurveLine> curve);
    Kelvo::Routine _ShowTrail();
    SlowMotionCamera* SlowCamera();
    void HitCharacter(engine::Collider& other);
    void PaintOn(CharacterRagdollAnimatorController* body);
    void PlayHitEffect(int effect_id, engine::Transform& other);
    void EmitHit(const engine::Collider& other, bool is_target);

    engine::Ref<BallSkin> _skin;
    engine::Ref<SlowMotionCamera> _slow_camera;
    bool _is_hited = false;
    bool _slow_enable = false;
    bool _is_lost = false;
};
