/*
 * Keeps collider settings in range and passes changes on to the physics world. OnEnable registers
 * the collider and OnDisable takes it out; setters called while it is unregistered just store
 * their value.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Collider::MarkChanged() {
    if (physics_) physics_->MarkChanged(*this);
}

void Collider::setIsTrigger(bool trigger) {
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

// A solid collider skips disabled bodies and goes on upwards: with a disabled body on its own
// object and an enabled one on the parent, it belongs to the parent's. A trigger takes what the
// parent lookup finds, without this check.
Rigidbody* Collider::attachedRigidbody() const {
    if (isTrigger_) return sceneObject().GetComponentInParent<Rigidbody>();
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
    // A negative edge counts by its length: (-2, 1, 1) becomes (2, 1, 1).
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

}  // namespace engine
