/*
 * Holds a body's settings and passes them to the physics world it is registered with. Setters
 * store the value first, then forward it, so settings made before registration stay in the fields.
 * Velocity has two homes: the simulation for a registered dynamic body, the fields here for a
 * kinematic or unregistered one.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

// Does nothing until the body has an actor; the new value then just waits in its field.
void Rigidbody::Changed() {
    if (physics_ && actor_) physics_->ApplyBody(*this);
}

void Rigidbody::setMass(float mass) {
    // The floor keeps the mass above zero, since AddForce divides by it: setMass(0) stores 0.001.
    mass_ = std::max(0.001f, mass);
    Changed();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    if (kinematic) {
        // Must be read before the flag flips: once isKinematic_ is set, velocity() returns the
        // stored field instead of asking the simulation.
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

// Without a physics world only the two immediate modes count, added straight to the stored
// velocity; Force and Acceleration act over a step, so they leave it unchanged.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (physics_) {
        physics_->AddForce(*this, force, mode, false);
    } else if (!isKinematic_ && mode == ForceMode::VelocityChange) {
        velocity_ += force;
    } else if (!isKinematic_ && mode == ForceMode::Impulse) {
        // An impulse of 10 on a mass of 2 adds 5 to the velocity.
        velocity_ += force / mass_;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (physics_) physics_->AddForce(*this, torque, mode, true);
}

bool Rigidbody::isSleeping() const {
    if (isKinematic_) return false;
    // Before registration the answer is the last Sleep or WakeUp request.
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

}  // namespace engine
