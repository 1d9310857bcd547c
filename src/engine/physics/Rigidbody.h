#pragma once
// A simulated body. Kinematic bodies follow their object's transform and push
// dynamic ones out of the way; dynamic bodies are moved by the simulation and
// write their pose back to the transform after every physics step.
#include <cstdint>

#include "engine/SceneObject.h"

namespace engine {

class PhysicsWorld;
struct PhysicsActor;
struct ByCreation;

// Numbers colliders and bodies in the order they are made (see ByCreation).
uint64_t NextPhysicsCreationId();

enum class ForceMode {
    Force,           // mass × distance / time², applied over the next step
    Acceleration,    // distance / time², over the next step, whatever the mass
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Component {
public:
    const char* typeName() const override { return "Rigidbody"; }

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool gravity);
    // Linear and angular damping per second (0: none).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    // World-space velocity. A kinematic body keeps what it was given, so code
    // that steers it can read back the direction it set.
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& velocity);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct ByCreation;
    void Changed();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
    // Kept here while the body is kinematic or not yet in the simulation.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    bool sleepRequested_ = false;
    PhysicsWorld* physics_ = nullptr;
    PhysicsActor* actor_ = nullptr;
    uint64_t creationId_ = NextPhysicsCreationId();
};

}  // namespace engine
