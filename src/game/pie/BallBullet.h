#pragma once
// One cream piece of a pie. At rest it sits in the pie; fired at a hit it
// flies off and then, by its kind, sticks to what it lands on, settles and
// freezes, or simply vanishes.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class BallBullet : public engine::Component {
public:
    enum class eBullet : int32_t { Bind = 0, Counter = 1, Disappear = 2 };
    static constexpr float kStickOffset = 0.03f;
    static constexpr float kSettleTime = 2.5f;

    eBullet _type = eBullet::Bind;
    engine::Ref<engine::SceneObject> _gameobject;
    engine::Ref<engine::SceneObject> _transform;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _collider;
    bool _is_default_active = true;
    engine::Vec3 _default_position{0.0f};
    engine::Quat _default_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 _default_scale{1.0f};

    const char* typeName() const override { return "BallBullet"; }
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Fire(const engine::Vec3& velocity);
    void TearDown(engine::SceneObject* parent);
    // Authoring: a random size and place inside the pie.
    void __RandomTransform(float position_range, float scale_min, float scale_max);

    bool isStuck() const { return _is_stuck; }
    bool isFrozen() const { return _is_frozen; }

private:
    Kelvo::Routine _Settle();
    void Freeze();
    void Record();
    Kelvo::Routine _settle;
    bool _recorded = false;
    bool _is_stuck = false;
    bool _is_frozen = false;
};
