#pragma once
// What the physics world keeps beside the simulation: the actors that carry
// colliders in it, the constraints made from joints, and the state shared by
// the files of the physics world (PhysicsWorld.cpp: the world, its settings
// and registration; PhysicsMirror.cpp: the scene mirrored into the simulation;
// PhysicsBodies.cpp: body state; PhysicsContacts.cpp: contact collection and
// delivery; PhysicsQueries.cpp: ray, sphere and overlap queries).
// Only those files include this header: it brings in Bullet.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsJoint;

// What carries one or more colliders in the simulation: a rigid body with all
// its solid colliders, or a single static collider, or a single trigger.
struct PhysicsActor {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    Rigidbody* body = nullptr;         // Kind::Body
    Rigidbody* triggerBody = nullptr;  // Kind::Trigger: the body the trigger rides on, if any
    SceneObject* owner = nullptr;      // whose transform gives the pose
    std::vector<Collider*> colliders;  // by child index; a removed collider leaves a gap
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> root;  // shape handed to the simulation
    std::unique_ptr<btCollisionObject> object;
    std::vector<PhysicsJoint*> joints;
    int layer = 0;
    LayerMask layerBits = 0;
    int depth = 0;
    bool inWorld = false;
    bool empty = false;  // a body without solid colliders: simulated, never collides
    bool shapeDirty = true;
    Vec3 velocityBeforeStep{0.0f};  // what contacts report as the approach speed
    Vec3 lastPosition{0.0f};
    Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};

    btRigidBody* rigid() const {
        return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool dynamic() const { return kind == Kind::Body && body && !body->isKinematic(); }
    Collider* ColliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        if (index < 0 || static_cast<size_t>(index) >= colliders.size())
            return colliders.size() == 1 ? colliders[0] : nullptr;
        return colliders[static_cast<size_t>(index)];
    }
};

struct PhysicsJoint {
    Joint* joint = nullptr;
    PhysicsActor* a = nullptr;
    PhysicsActor* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
};

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline PhysicsActor* ActorOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsActor*>(object->getUserPointer()) : nullptr;
}

// Colliders and bodies in the order they were made. Whatever the physics world
// walks in an order that reaches the simulation or the contact hooks is sorted
// by this, never by pointer value, so a run is the same on every machine.
struct ByCreation {
    bool operator()(const Collider* a, const Collider* b) const { return a->creationId_ < b->creationId_; }
    bool operator()(const Rigidbody* a, const Rigidbody* b) const { return a->creationId_ < b->creationId_; }
    bool operator()(const std::pair<Collider*, Collider*>& a,
                    const std::pair<Collider*, Collider*>& b) const {
        if (a.first != b.first) return (*this)(a.first, b.first);
        return (*this)(a.second, b.second);
    }
};

// Pairs the broadphase may hand to the narrow phase: the collision matrix,
// no self pairs, triggers only against something that moves, and solid pairs
// only when at least one side is dynamic.
struct LayerFilter : btOverlapFilterCallback {
    const std::array<uint32_t, 32>* matrix = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        PhysicsActor* a = ActorOf(o0);
        PhysicsActor* b = ActorOf(o1);
        if (!a || !b) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
        if (a == b || a->empty || b->empty) return false;
        if (((*matrix)[static_cast<size_t>(a->layer)] & LayerBit(b->layer)) == 0) return false;
        if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return false;
        const bool ta = a->kind == PhysicsActor::Kind::Trigger;
        const bool tb = b->kind == PhysicsActor::Kind::Trigger;
        // Two triggers meet when one of them rides on a body (a pie's hit volume
        // sweeping through a coin); two triggers standing still never do.
        if (ta && tb) return (a->triggerBody || b->triggerBody) && a->triggerBody != b->triggerBody;
        if (ta || tb) {
            PhysicsActor* t = ta ? a : b;
            PhysicsActor* other = ta ? b : a;
            if (t->triggerBody && other->kind == PhysicsActor::Kind::Body && other->body == t->triggerBody)
                return false;
            return t->triggerBody != nullptr || other->kind == PhysicsActor::Kind::Body;
        }
        return a->dynamic() || b->dynamic();
    }
};

// Bullet's default pools hold 4096 contact manifolds and collision algorithms, about 4 MB made
// up front; a stage touches a few hundred pairs at most, and Bullet takes more from the heap
// when a pool runs out.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    std::vector<std::unique_ptr<PhysicsActor>> actors;
    std::vector<PhysicsActor*> bodyOrder;  // body actors, parents before children
    std::vector<std::unique_ptr<PhysicsJoint>> constraints;
    bool structureDirty = true;
    bool stepping = false;

    using Pair = std::pair<Collider*, Collider*>;
    std::set<Pair> touching;   // solid pairs in contact after the last step
    std::set<Pair> inTrigger;  // (trigger, other) pairs overlapping after the last step
    std::vector<const btCollisionObject*> candidates;  // scratch list of the sphere casts

    Impl() { dynamics.getPairCache()->setOverlapFilterCallback(&filter); }

    void AddToWorld(PhysicsActor& actor) {
        if (actor.inWorld) return;
        const int group = actor.empty ? 0 : 1;
        const int mask = actor.empty ? 0 : -1;
        if (btRigidBody* rb = actor.rigid()) {
            dynamics.addRigidBody(rb, group, mask);
        } else {
            dynamics.addCollisionObject(actor.object.get(), group, mask);
        }
        actor.inWorld = true;
    }

    void RemoveFromWorld(PhysicsActor& actor) {
        if (!actor.inWorld) return;
        if (btRigidBody* rb = actor.rigid()) {
            dynamics.removeRigidBody(rb);
        } else {
            dynamics.removeCollisionObject(actor.object.get());
        }
        actor.inWorld = false;
    }

    void DropConstraint(PhysicsJoint* pj) {
        if (pj->constraint) dynamics.removeConstraint(pj->constraint.get());
        for (PhysicsActor* actor : {pj->a, pj->b})
            if (actor) std::erase(actor->joints, pj);
        if (pj->joint) pj->joint->joint_ = nullptr;
        std::erase_if(constraints,
                      [pj](const std::unique_ptr<PhysicsJoint>& owned) { return owned.get() == pj; });
    }

    void ForgetCollider(Collider* collider) {
        std::erase_if(touching,
                      [collider](const Pair& p) { return p.first == collider || p.second == collider; });
        std::erase_if(inTrigger,
                      [collider](const Pair& p) { return p.first == collider || p.second == collider; });
    }

    void DestroyActor(PhysicsActor* actor) {
        while (!actor->joints.empty()) DropConstraint(actor->joints.back());
        RemoveFromWorld(*actor);
        for (Collider* c : actor->colliders)
            if (c && c->actor_ == actor) c->actor_ = nullptr;
        if (actor->body && actor->body->actor_ == actor) actor->body->actor_ = nullptr;
        std::erase(bodyOrder, actor);
        std::erase_if(actors,
                      [actor](const std::unique_ptr<PhysicsActor>& owned) { return owned.get() == actor; });
    }

    // The objects that hear about a collider's contacts: its own and its body's.
    static std::vector<Ref<SceneObject>> Receivers(Collider& collider);

    // (Re)builds the actor's shape from its colliders, relative to its owner's pose.
    void BuildShape(PhysicsActor& actor);
};

}  // namespace engine
