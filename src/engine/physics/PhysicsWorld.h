#pragma once
// The physics world of one scene: keeps a simulation in step with the scene's
// colliders, bodies and joints, runs it once per fixed step and hands the
// contacts to the components of the objects involved.
//
// Queries (ray and sphere casts) see the poses of the last physics step or of
// the last SyncTransforms(); objects moved in between are found where they were.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Platform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class World;

// Bit n set: layer n takes part.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, none for scenery
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;  // how far the ray (or the sphere's centre) travelled
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

class PhysicsWorld : public PhysicsStepper {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world serving a scene, or none.
    static PhysicsWorld* Of(const World& world);

    World& world() const { return world_; }

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& gravity);

    // The collision matrix: layers a and b pass through each other when ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Solver iterations per step; more is stiffer and slower.
    void SetSolverIterations(int iterations);

    // One fixed step: scene → simulation, simulate, simulation → scene, contact hooks.
    void Step(World& world, float deltaTime) override;
    // Brings the simulation up to date with the scene's colliders and transforms
    // without stepping, so that queries see objects moved since the last step.
    void SyncTransforms();

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit, LayerMask mask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders overlapping a sphere.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    // Number of bodies, static colliders and triggers in the simulation (for tools and tests).
    size_t actorCount() const;
    size_t jointCount() const;

    // Called by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    void MarkChanged(Collider& collider);
    void MarkChanged(Rigidbody& body);
    void MarkChanged(Joint& joint);
    // Pushes a body's flags (kinematic, gravity, mass, damping, detection mode) into the simulation.
    void ApplyBody(Rigidbody& body);
    void SetBodyVelocity(Rigidbody& body, const Vec3& velocity, bool angular);
    void AddForce(Rigidbody& body, const Vec3& force, ForceMode mode, bool torque);
    Vec3 BodyVelocity(const Rigidbody& body, bool angular) const;
    bool BodySleeping(const Rigidbody& body) const;
    void SetBodySleeping(Rigidbody& body, bool sleeping);

    struct Impl;

private:
    void SyncStructure();
    void PushTransforms();
    void PullTransforms();
    void CollectAndDispatch();

    World& world_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> matrix_{};  // bit b of row a: layers a and b collide
};

}  // namespace engine
