#pragma once
// Colliders and the contact data handed to the contact hooks. A collider
// belongs to the nearest rigid body above it (on its own object or an
// ancestor); without one it is static scenery. Triggers never push anything:
// they only report who enters them.
#include <cstdint>
#include <vector>

#include "engine/SceneObject.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct PhysicsActor;
struct ByCreation;

// Numbers colliders and bodies in the order they are made (see ByCreation).
uint64_t NextPhysicsCreationId();

enum class ColliderShape { Sphere, Box, Capsule };

class Collider : public Component {
public:
    const char* typeName() const override { return "Collider"; }
    virtual ColliderShape shape() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's space.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider moves with, or none for static scenery.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape size changed: the physics world rebuilds what it made from it.
    void MarkChanged();

private:
    friend class PhysicsWorld;
    friend struct ByCreation;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    PhysicsWorld* physics_ = nullptr;  // set while registered
    PhysicsActor* actor_ = nullptr;    // what carries it in the simulation
    int childIndex_ = 0;
    uint64_t creationId_ = NextPhysicsCreationId();
};

class SphereCollider : public Collider {
public:
    const char* typeName() const override { return "SphereCollider"; }
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    const char* typeName() const override { return "BoxCollider"; }
    ColliderShape shape() const override { return ColliderShape::Box; }
    // Full edge lengths.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

private:
    Vec3 size_{1.0f};
};

class CapsuleCollider : public Collider {
public:
    const char* typeName() const override { return "CapsuleCollider"; }
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Full length including both caps; never shorter than the diameter.
    float height() const { return height_; }
    void setHeight(float height);
    // Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

struct ContactPoint {
    Vec3 point{0.0f};
    // Points away from the other collider, i.e. the way this one is pushed.
    Vec3 normal{0.0f};
    float separation = 0.0f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// One collision as seen by the object receiving it: everything "other" is
// the thing it ran into.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other body, none for scenery
    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's at first contact
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
