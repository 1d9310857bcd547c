/*
 * Registers joints with the physics world and reports changes to it. Changing the connected body,
 * anchor or axis also discards the stored frames, whereas limits and the collision flag keep them,
 * so angles are still measured from the same rest pose.
 */
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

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
    // Also false when the connected body is gone; both outputs are then left as the caller passed
    // them.
    if (!hasFrames_ || !other) return false;
    const Transform& a = transform();
    const Transform& b = other->transform();
    onThis.position = a.position() + a.rotation() * framePositionA_;
    // The body's rotation goes on the left, since the stored rotation is relative to the body.
    onThis.rotation = a.rotation() * frameRotationA_;
    onConnected.position = b.position() + b.rotation() * framePositionB_;
    onConnected.rotation = b.rotation() * frameRotationB_;
    return true;
}

void HingeJoint::SetLimits(float low, float high) {
    // Sorted, so low never exceeds high: (45, 0) is stored as 0 to 45.
    low_ = std::min(low, high);
    high_ = std::max(low, high);
    Changed();
}

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
    swing1_ = std::clamp(std::abs(swing1), 0.0f, 180.0f);
    swing2_ = std::clamp(std::abs(swing2), 0.0f, 180.0f);
    twist_ = std::clamp(std::abs(twist), 0.0f, 180.0f);
    Changed();
}

}  // namespace engine
