/*
 * Takes one piece through rest, flight and landing by switching its rigidbody, its collider and
 * its own enabled flag together. Awake records the local pose and parks the piece, and Fire hands
 * it to physics. From there either OnCollisionEnter pins it to a surface or the _Settle coroutine
 * ends in Freeze. TearDown stops that coroutine and puts the piece back in its recorded pose,
 * ready for another Fire. A parked, stuck or frozen piece has a kinematic body and a disabled
 * collider.
 */
#include "game/pie/BallBullet.h"

#include <cmath>

#include "data/GameConstant.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Co.h"
#include "game/pie/PieRandom.h"

namespace {

using engine::Vec3;
using eLayer = GameConstant::eLayer;

// The same mask filters the collision and both raycasts, so a ray cannot choose a surface on a
// layer the piece would not stick to.
constexpr engine::LayerMask kStickMask = engine::LayerBit(static_cast<int>(eLayer::Map)) |
                                         engine::LayerBit(static_cast<int>(eLayer::MapObject)) |
                                         engine::LayerBit(static_cast<int>(eLayer::SubCharacter)) |
                                         engine::LayerBit(static_cast<int>(eLayer::SubCharacterRagDoll));

}  // namespace

void BallBullet::Awake() {
    if (!_gameobject) _gameobject = &sceneObject();
    if (!_transform) _transform = &sceneObject();
    if (!_rigidbody) _rigidbody = sceneObject().GetComponent<engine::Rigidbody>();
    if (!_collider) _collider = sceneObject().GetComponent<engine::Collider>();
    Record();
    if (engine::Rigidbody* body = _rigidbody.get()) {
        body->setIsKinematic(true);
        body->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    }
    if (engine::Collider* c = _collider.get()) c->setEnabled(false);
    setEnabled(false);
}

void BallBullet::Record() {
    // Only the first call saves the pose. TearDown can therefore call this again without replacing
    // the resting pose with wherever the piece has flown.
    if (_recorded) return;
    _recorded = true;
    _is_default_active = sceneObject().activeSelf();
    _default_position = transform().localPosition();
    _default_rotation = transform().localRotation();
    _default_scale = transform().localScale();
}

void BallBullet::Fire(const Vec3& velocity) {
    // This kind never flies: it is hidden at once, and TearDown restores its active state.
    if (_type == eBullet::Disappear) {
        sceneObject().SetActive(false);
        return;
    }
    engine::Rigidbody* body = _rigidbody.get();
    sceneObject().SetActive(true);
    if (engine::Collider* c = _collider.get()) c->setEnabled(true);
    _is_stuck = false;
    _is_frozen = false;
    if (body) {
        body->setIsKinematic(false);
        // The local position serves as the torque vector, so pieces farther from the parent's
        // origin spin harder, each about its own axis.
        body->AddTorque(transform().localPosition(), engine::ForceMode::Impulse);
        const float speed2 = glm::dot(velocity, velocity);
        // The scatter grows with the square of the speed. At speed 10 the forward part is 0.5
        // while the random vector is scaled by 100 * 0.02 = 2; at speed 2.5 both factors give
        // 0.125.
        body->setVelocity(velocity * 0.05f + PieRandom::InsideUnitSphere(world()) * (speed2 * 0.02f));
    }
    if (_type == eBullet::Bind) {
        setEnabled(true);
    } else {
        setEnabled(false);
        // A timer left from an earlier Fire is ended first, so it cannot freeze the piece in the
        // middle of the new flight.
        if (_settle) Kelvo::Co::End(_settle);
        _settle = Kelvo::Co_Extension::Run(*this, _Settle());
    }
}

Kelvo::Routine BallBullet::_Settle() {
    engine::Ref<BallBullet> self(this);
    engine::World* w = &world();
    float t = 0.0f;
    while (t < kSettleTime) {
        co_yield nullptr;
        // The piece may be destroyed during the wait, so this test comes before any member is
        // touched.
        if (!self) co_return;
        engine::Collider* c = _collider.get();
        // A missing or disabled collider means there is nothing left to settle, and the routine
        // leaves without freezing. A sleeping body or the time limit leads to Freeze instead.
        if (!c || !c->enabled()) co_return;
        if (engine::Rigidbody* body = _rigidbody.get(); body && body->isSleeping()) break;
        t += w->time().deltaTime();
    }
    if (self) Freeze();
}

void BallBullet::Freeze() {
    _is_frozen = true;
    if (engine::Collider* c = _collider.get()) c->setEnabled(false);
    if (engine::Rigidbody* body = _rigidbody.get()) body->setIsKinematic(true);
}

void BallBullet::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* body = _rigidbody.get();
    // A stuck or frozen piece is kinematic, so further contacts are ignored here.
    if (!body || body->isKinematic() || collision.contactCount() < 1 || !collision.gameObject) return;
    const int layer = collision.gameObject->layer();
    if (layer > 31 || !(kStickMask & engine::LayerBit(layer))) return;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world());
    if (!physics) return;
    const engine::ContactPoint& contact = collision.GetContact(0);
    // The ray starts one step behind the piece and runs through the contact point, so that it
    // meets the surface from the front and yields a point and normal to rest on.
    const Vec3 origin = transform().position() - transform().forward();
    Vec3 direction = contact.point - origin;
    const float len = glm::length(direction);
    if (len < 1e-6f) return;
    direction /= len;
    engine::RaycastHit hit;
    bool found = physics->Raycast(origin, direction, 2.0f, hit, kStickMask);
    // A piece tumbles: its back may point into what it struck, and a ray from
    // inside a collider meets nothing. Then look at the contact from outside.
    if (!found && glm::dot(contact.normal, contact.normal) > 1e-6f)
        found =
            physics->Raycast(contact.point + contact.normal * 0.5f, -contact.normal, 2.0f, hit, kStickMask);
    // Without a surface the piece simply stays in flight, and a later contact can still stick it.
    if (!found || !hit.transform()) return;
    // Under a node scaled unevenly (a stretched ground box) a turned piece would
    // shear into a streak; such scenery never moves, so the piece stays where it is.
    const Vec3 scale = hit.transform()->lossyScale();
    const float largest = std::fmax(scale.x, std::fmax(scale.y, scale.z));
    const float smallest = std::fmin(scale.x, std::fmin(scale.y, scale.z));
    // Scales of (1, 1, 1.04) give 1.04 and pass; (4, 1, 4) gives 4 and the piece is not attached.
    // Testing the smallest first also keeps a zero scale out of the division.
    if (smallest > 0.0f && largest / smallest < 1.05f)
        sceneObject().SetParent(&hit.transform()->sceneObject(), true);
    transform().setPosition(hit.point + hit.normal * kStickOffset);
    body->setIsKinematic(true);
    if (engine::Collider* c = _collider.get()) c->setEnabled(false);
    setEnabled(false);
    _is_stuck = true;
}

void BallBullet::TearDown(engine::SceneObject* parent) {
    if (_settle) Kelvo::Co::End(_settle);
    Record();
    // The parent is set before the pose because the recorded values are local to it.
    sceneObject().SetParent(parent, false);
    transform().setLocalPosition(_default_position);
    transform().setLocalRotation(_default_rotation);
    transform().setLocalScale(_default_scale);
    sceneObject().SetActive(_is_default_active);
    if (engine::Rigidbody* body = _rigidbody.get()) body->setIsKinematic(true);
    if (engine::Collider* c = _collider.get()) c->setEnabled(false);
    setEnabled(false);
    _is_stuck = false;
    _is_frozen = false;
}

void BallBullet::__RandomTransform(float position_range, float scale_min, float scale_max) {
    engine::World& w = world();
    const Vec3 scale{w.RandomRange(scale_min, scale_max), w.RandomRange(scale_min, scale_max),
                     w.RandomRange(scale_min, scale_max)};
    // Dividing by the scale keeps bigger pieces nearer the centre: with a range of 1, a scale of 2
    // halves the offset. The scale limits must therefore keep clear of zero. The next step folds z
    // to the positive side and halves it.
    Vec3 p = PieRandom::InsideUnitSphere(w) / scale * position_range;
    p.z = std::fabs(p.z) * 0.5f;
    transform().setLocalPosition(p);
    transform().setLocalEulerAngles({0.0f, 0.0f, w.RandomRange(0.0f, 360.0f)});
    transform().setLocalScale(scale);
}
