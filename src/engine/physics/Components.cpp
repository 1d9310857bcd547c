/*
 * Connects colliders, bodies, joints and ragdolls to the physics world of their scene. Colliders,
 * bodies and joints register when enabled and unregister when disabled; in between, setters store
 * a value and then tell the world. A body's motion is read from the simulation while it is
 * registered and not kinematic, and from its own fields otherwise. A ragdoll sits on top and
 * switches the bodies below it as a group.
 */
#include <algorithm>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"

namespace engine {

// ---- Collider ----

void Collider::OnEnable() {
    // Where the world has no physics, the collider stays unregistered and its setters only store
    // values.
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Collider::MarkChanged() {
    if (physics_) physics_->MarkChanged(*this);
}

void Collider::setIsTrigger(bool trigger) {
    // Setting the same value again returns early and spares the physics world a rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkChanged();
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    MarkChanged();
}

void Collider::setFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    MarkChanged();
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    MarkChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (isTrigger_) return sceneObject().GetComponentInParent<Rigidbody>();
    // The nearest enabled body wins, starting at the collider's own object. A disabled one is
    // passed over, and with none up to the root the collider is static scenery.
    for (const SceneObject* o = &sceneObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->isActiveAndEnabled())
                return body;
    return nullptr;
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    MarkChanged();
}

void BoxCollider::setSize(const Vec3& size) {
    size_ = glm::abs(size);
    MarkChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    MarkChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::max(0.0f, height);
    MarkChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    MarkChanged();
}

// ---- Rigidbody ----

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::Changed() {
    // Being registered is not enough: there must also be an actor to apply the settings to. Until
    // then the new value just stays in its field.
    if (physics_ && actor_) physics_->ApplyBody(*this);
}

void Rigidbody::setMass(float mass) {
    // The floor keeps the division by mass in AddForce finite: mass 0 becomes 0.001, so an impulse
    // of 1 adds a speed of 1000.
    mass_ = std::max(0.001f, mass);
    Changed();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    if (kinematic) {
        // Must run before the flag changes: velocity() asks the simulation only while the body is
        // not yet kinematic, and afterwards would return the stale stored value.
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
    }
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::setUseGravity(bool gravity) {
    if (gravity == useGravity_) return;
    useGravity_ = gravity;
    Changed();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    Changed();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    Changed();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == ccd_) return;
    ccd_ = mode;
    Changed();
}

Vec3 Rigidbody::velocity() const {
    if (isKinematic_ || !physics_) return velocity_;
    return physics_->BodyVelocity(*this, false);
}

void Rigidbody::setVelocity(const Vec3& velocity) {
    // Stored in each case, so that a kinematic or unregistered body reads back what was set; only
    // a registered, non-kinematic one hands it to the simulation.
    velocity_ = velocity;
    if (physics_ && !isKinematic_) physics_->SetBodyVelocity(*this, velocity, false);
}

Vec3 Rigidbody::angularVelocity() const {
    if (isKinematic_ || !physics_) return angularVelocity_;
    return physics_->BodyVelocity(*this, true);
}

void Rigidbody::setAngularVelocity(const Vec3& velocity) {
    angularVelocity_ = velocity;
    if (physics_ && !isKinematic_) physics_->SetBodyVelocity(*this, velocity, true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (physics_) {
        physics_->AddForce(*this, force, mode, false);
    } else if (!isKinematic_ && mode == ForceMode::VelocityChange) {
        velocity_ += force;
    } else if (!isKinematic_ && mode == ForceMode::Impulse) {
        velocity_ += force / mass_;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (physics_) physics_->AddForce(*this, torque, mode, true);
}

bool Rigidbody::isSleeping() const {
    // A kinematic body reports being awake even after Sleep. An unregistered one answers with the
    // last request.
    if (isKinematic_) return false;
    return physics_ ? physics_->BodySleeping(*this) : sleepRequested_;
}

void Rigidbody::Sleep() {
    if (physics_) {
        physics_->SetBodySleeping(*this, true);
    } else {
        sleepRequested_ = true;
    }
}

void Rigidbody::WakeUp() {
    if (physics_) {
        physics_->SetBodySleeping(*this, false);
    } else {
        sleepRequested_ = false;
    }
}

// ---- Joint ----

void Joint::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Register(*this);
}

void Joint::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Joint::Changed() {
    if (physics_) physics_->MarkChanged(*this);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // The stored frames were measured for the old body, so they are no longer valid;
    // GetWorldFrames returns false until they are made again. A new anchor or axis does the same,
    // while limits and the collision flag leave the frames, and so the rest pose, alone.
    hasFrames_ = false;
    Changed();
}

void Joint::setAnchor(const Vec3& anchor) {
    anchor_ = anchor;
    hasFrames_ = false;
    Changed();
}

void Joint::setAxis(const Vec3& axis) {
    axis_ = axis;
    hasFrames_ = false;
    Changed();
}

void Joint::setEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

bool Joint::GetWorldFrames(Frame& onThis, Frame& onConnected) const {
    const Rigidbody* other = connectedBody_.get();
    if (!hasFrames_ || !other) return false;
    const Transform& a = transform();
    const Transform& b = other->transform();
    // Brings each frame from its body's space to world space by rotation and position, without
    // scale. For a body at (1, 0, 0) turned 90 degrees about z, a frame at (0, 2, 0) lands at (-1,
    // 0, 0).
    onThis.position = a.position() + a.rotation() * framePositionA_;
    onThis.rotation = a.rotation() * frameRotationA_;
    onConnected.position = b.position() + b.rotation() * framePositionB_;
    onConnected.rotation = b.rotation() * frameRotationB_;
    return true;
}

void HingeJoint::SetLimits(float low, float high) {
    // The limits may come in either order: (30, -10) is stored as -10 to 30.
    low_ = std::min(low, high);
    high_ = std::max(low, high);
    Changed();
}

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
    // Signs are ignored and half a turn is the most: -200 becomes 180.
    swing1_ = std::clamp(std::abs(swing1), 0.0f, 180.0f);
    swing2_ = std::clamp(std::abs(swing2), 0.0f, 180.0f);
    twist_ = std::clamp(std::abs(twist), 0.0f, 180.0f);
    Changed();
}

// ---- Ragdoll ----

void Ragdoll::Awake() {
    Refresh();
}

void Ragdoll::Refresh() {
    std::vector<Rigidbody*> found;
    sceneObject().GetComponentsInChildren<Rigidbody>(found, true);
    parts_.assign(found.begin(), found.end());
    // The first body found speaks for the whole figure; with no bodies it counts as not physical.
    physical_ = !found.empty() && !found.front()->isKinematic();
}

void Ragdoll::setPhysical(bool physical) {
    physical_ = physical;
    for (const Ref<Rigidbody>& part : parts_) {
        Rigidbody* body = part.get();
        if (!body) continue;
        // The switch comes before the velocities. Going kinematic saves the current motion, which
        // the zeros then overwrite; going physical, the zeros reach the simulation only once the
        // body is no longer kinematic.
        body->setIsKinematic(!physical);
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
    }
}

void Ragdoll::AddVelocity(const Vec3& velocity) {
    // A velocity change is not divided by mass, so light and heavy parts are pushed on alike and
    // the figure moves as one.
    for (const Ref<Rigidbody>& part : parts_)
        if (Rigidbody* body = part.get()) body->AddForce(velocity, ForceMode::VelocityChange);
}

std::vector<Collider*> Ragdoll::colliders() const {
    std::vector<Collider*> out;
    for (const Ref<Rigidbody>& part : parts_)
        if (Rigidbody* body = part.get())
            if (auto* c = body->sceneObject().GetComponent<Collider>()) out.push_back(c);
    return out;
}

}  // namespace engine
