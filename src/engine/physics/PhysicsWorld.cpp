/*
 * Keeps a Bullet simulation in step with the colliders, rigid bodies and joints of a scene, steps
 * it, and answers ray, sphere and overlap queries. Registering a component marks the structure
 * dirty; SyncStructure then builds or rebuilds the actors, which own the Bullet objects and point
 * back at the components. A step has a fixed order: sync the structure, push scene poses in,
 * simulate, pull dynamic poses out, then compare the contacts with the last step's and call the
 * enter hooks. Queries sync the structure but push no poses; those arrive through Step or
 * SyncTransforms.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// What carries one or more colliders in the simulation: a rigid body with all
// its solid colliders, or a single static collider, or a single trigger.
struct PhysicsActor {
    // The kind decides the Bullet type behind object: a btRigidBody for Body, a plain
    // btCollisionObject for the other two. The cast in rigid() relies on this.
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    Rigidbody* body = nullptr;         // Kind::Body
    Rigidbody* triggerBody = nullptr;  // Kind::Trigger: the body the trigger rides on, if any
    SceneObject* owner = nullptr;      // whose transform gives the pose
    std::vector<Collider*> colliders;  // by child index; a removed collider leaves a gap
    // Children of a compound root, which Bullet refers to by raw pointer. Declared before root,
    // and root before object, so destruction runs object, root, children and nothing is left
    // pointing at a freed shape.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> root;  // shape handed to the simulation
    std::unique_ptr<btCollisionObject> object;
    std::vector<PhysicsJoint*> joints;
    // The owner's layer, masked to 0..31 because LayerFilter uses it as an index into the
    // collision matrix.
    int layer = 0;
    // The layers of the owner and of all its colliders in one mask, so that a query can drop a
    // whole actor before it looks at single colliders.
    LayerMask layerBits = 0;
    int depth = 0;
    bool inWorld = false;
    bool empty = false;  // a body without solid colliders: simulated, never collides
    // Asks the next SyncStructure for a rebuild. It has an effect only together with the world's
    // structureDirty, without which SyncStructure returns at once.
    bool shapeDirty = true;
    Vec3 velocityBeforeStep{0.0f};  // what contacts report as the approach speed
    // The pose last exchanged with the scene, in either direction. PushTransforms compares the
    // transform with it to tell a move made by hand from one the simulation made.
    Vec3 lastPosition{0.0f};
    Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};

    btRigidBody* rigid() const {
        return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool dynamic() const { return kind == Kind::Body && body && !body->isKinematic(); }
    // Turns Bullet's child index into a collider. A shape that is not inside a compound comes with
    // index -1, so an index out of range still resolves when there is exactly one collider and
    // gives null when there are more. A gap left by a removed collider gives null as well.
    Collider* colliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        if (index < 0 || static_cast<size_t>(index) >= colliders.size())
            return colliders.size() == 1 ? colliders[0] : nullptr;
        return colliders[static_cast<size_t>(index)];
    }
};

// Links a scene joint to its Bullet constraint. Impl::constraints owns it while the joint and both
// actors hold raw pointers, so it has to be taken apart through DropConstraint, which clears them
// all.
struct PhysicsJoint {
    Joint* joint = nullptr;
    PhysicsActor* a = nullptr;
    PhysicsActor* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
};

namespace {

// The worlds alive now, searched by PhysicsWorld::Of. Being a function-local static, the list is
// built on first use and does not depend on the order in which source files are initialized.
std::vector<PhysicsWorld*>& Instances() {
    static std::vector<PhysicsWorld*> instances;
    return instances;
}

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Quat's constructor takes w first, while btQuaternion takes it last.
Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// SyncStructure stores the actor in the object's user pointer. An object without one, such as the
// probe of OverlapSphere, gives null.
PhysicsActor* ActorOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsActor*>(object->getUserPointer()) : nullptr;
}

// Tells whether two poses are equal up to rounding. The squared distance limit of 1e-8 means
// 0.0001 units, and the quaternion limit allows about 0.004 radians, or 0.23 degrees. The absolute
// value is needed because q and -q are the same rotation.
bool SamePose(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
    const Vec3 d = p0 - p1;
    if (glm::dot(d, d) > 1e-8f) return false;
    return std::abs(glm::dot(q0, q1)) > 1.0f - 2e-6f;
}

float MaxAbs(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// The collider's shape in world units, centred on its own origin.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider) {
    // A mirrored object has a negative scale but the same size, so the signs are dropped.
    const Vec3 scale = glm::abs(collider.transform().lossyScale());
    switch (collider.shape()) {
        case ColliderShape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(collider);
            // A sphere cannot be stretched, so the largest scale axis decides: radius 0.5 under
            // scale (1, 2, 1) becomes 1. The lower bound keeps a collider scaled to nothing from
            // giving a shape without size.
            return std::make_unique<btSphereShape>(std::max(0.001f, s.radius() * MaxAbs(scale)));
        }
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(collider);
            // btBoxShape takes half extents: a size of 2 under a scale of 3 gives 2 * 3 * 0.5 = 3.
            const Vec3 half = glm::max(glm::abs(b.size()) * scale * 0.5f, Vec3(0.001f));
            return std::make_unique<btBoxShape>(ToBt(half));
        }
        case ColliderShape::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            const int axis = c.direction();
            const float along = scale[axis];
            // The two axes across the capsule share one radius, so the larger of their scales is
            // used.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::max(0.001f, c.radius() * across);
            // Bullet's capsule length counts only the straight part between the caps: height 2
            // with radius 0.5 leaves 1. A capsule lower than its own diameter would come out
            // negative and becomes a length of 0, which is a sphere.
            const float length = std::max(0.0f, c.height() * along - 2.0f * radius);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
            return std::make_unique<btCapsuleShape>(radius, length);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Shortest rotation taking unit vector a onto unit vector b.
Quat RotationBetween(const Vec3& a, const Vec3& b) {
    // Normalizing (1 + d, a x b) gives the half-angle quaternion without trigonometry. Taking x
    // onto y has d = 0 and the cross product z, so (1, 0, 0, 1) becomes a quarter turn about z.
    // For opposite vectors all four parts vanish, and the joint code in SyncStructure handles that
    // case itself.
    const float d = glm::dot(a, b);
    if (d > 0.99999f) return Quat(1, 0, 0, 0);
    const Vec3 axis = glm::cross(a, b);
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

// Counts the ancestors, 0 for a root object. SyncStructure sorts the body actors by it so that
// PullTransforms writes parents first.
int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

}  // namespace

// Pairs the broadphase may hand to the narrow phase: the collision matrix,
// no self pairs, triggers only against something that moves, and solid pairs
// only when at least one side is dynamic.
struct LayerFilter : btOverlapFilterCallback {
    // Points at the matrix_ of the owning PhysicsWorld, whose constructor sets it before any actor
    // exists. Row i holds the bit of layer j while the two layers collide.
    const std::array<uint32_t, 32>* matrix = nullptr;

    // Bullet asks when two bounds begin to overlap and then keeps the pair, so a change to
    // anything read here, such as a layer, the matrix or whether a body is kinematic, takes effect
    // on existing pairs only after the object has been out of the world and back in.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        PhysicsActor* a = ActorOf(o0);
        PhysicsActor* b = ActorOf(o1);
        // Objects that carry no actor are judged by Bullet's own group and mask.
        if (!a || !b) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
        if (a == b || a->empty || b->empty) return false;
        if (((*matrix)[static_cast<size_t>(a->layer)] & LayerBit(b->layer)) == 0) return false;
        // Bullet notes here the pairs linked by a constraint that was added with collisions
        // between its two bodies switched off.
        if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return false;
        const bool ta = a->kind == PhysicsActor::Kind::Trigger;
        const bool tb = b->kind == PhysicsActor::Kind::Trigger;
        // Two triggers meet when one of them rides on a body (a pie's hit volume
        // sweeping through a coin); two triggers standing still never do.
        if (ta && tb) return (a->triggerBody || b->triggerBody) && a->triggerBody != b->triggerBody;
        if (ta || tb) {
            PhysicsActor* t = ta ? a : b;
            PhysicsActor* other = ta ? b : a;
            // A trigger does not report the body it rides on, with which it would overlap all the
            // time.
            if (t->triggerBody && other->kind == PhysicsActor::Kind::Body && other->body == t->triggerBody)
                return false;
            // A trigger riding on a body also meets static colliders; one standing still meets
            // bodies only, kinematic ones included.
            return t->triggerBody != nullptr || other->kind == PhysicsActor::Kind::Body;
        }
        // Two sides that are each static or kinematic cannot push one another, so the pair is
        // dropped before any contact is computed.
        return a->dynamic() || b->dynamic();
    }
};

// The member order matters: the dynamics world holds the addresses of the configuration,
// dispatcher, broadphase and solver, so they are declared before it and destroyed after it.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    // The components registered now, which are not owned. Their physics_ points at this world
    // until they are unregistered or the world is destroyed.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    // Owns the actors. Each lives in its own heap block, so the raw pointers in components,
    // bodyOrder and Bullet's user pointers stay valid while this list grows.
    std::vector<std::unique_ptr<PhysicsActor>> actors;
    std::vector<PhysicsActor*> bodyOrder;  // body actors, parents before children
    std::vector<std::unique_ptr<PhysicsJoint>> constraints;
    // SyncStructure does nothing while this is false, so whatever adds or changes a collider, body
    // or joint has to set it. It starts true so that the first sync runs.
    bool structureDirty = true;
    bool stepping = false;

    using Pair = std::pair<Collider*, Collider*>;
    std::set<Pair> touching;   // solid pairs in contact after the last step
    std::set<Pair> inTrigger;  // (trigger, other) pairs overlapping after the last step
    std::vector<const btCollisionObject*> candidates;  // scratch list of the sphere casts

    // Installed before any object is added, so that no pair can form without being filtered.
    Impl() { dynamics.getPairCache()->setOverlapFilterCallback(&filter); }

    // Adding twice does nothing. An empty body goes in with group and mask 0, in line with
    // LayerFilter, which refuses its pairs; it is still in the world, so gravity and joints can
    // move it.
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

    // Bullet discards the cached pairs and contacts of an object it removes, which is why a trip
    // out and back in makes it ask LayerFilter afresh.
    void RemoveFromWorld(PhysicsActor& actor) {
        if (!actor.inWorld) return;
        if (btRigidBody* rb = actor.rigid()) {
            dynamics.removeRigidBody(rb);
        } else {
            dynamics.removeCollisionObject(actor.object.get());
        }
        actor.inWorld = false;
    }

    // Bullet lets go of the constraint first, then the actors and the joint lose their pointers,
    // and the last erase frees pj, so callers must not use it afterwards. The joint keeps its
    // stored frames, so a rebuilt constraint attaches where the first one did and not where the
    // bodies happen to be.
    void DropConstraint(PhysicsJoint* pj) {
        if (pj->constraint) dynamics.removeConstraint(pj->constraint.get());
        for (PhysicsActor* actor : {pj->a, pj->b})
            if (actor) std::erase(actor->joints, pj);
        if (pj->joint) pj->joint->joint_ = nullptr;
        std::erase_if(constraints,
                      [pj](const std::unique_ptr<PhysicsJoint>& owned) { return owned.get() == pj; });
    }

    // Must run before a collider goes away: both sets hold raw pointers, and a later collider at
    // the same address would otherwise seem to be in contact already. It also makes a collider
    // that comes back report its contacts as new.
    void ForgetCollider(Collider* collider) {
        std::erase_if(touching,
                      [collider](const Pair& p) { return p.first == collider || p.second == collider; });
        std::erase_if(inTrigger,
                      [collider](const Pair& p) { return p.first == collider || p.second == collider; });
    }

    // Takes an actor apart and frees it with the last erase. Each DropConstraint removes an entry
    // from actor->joints, which ends the loop. Pointers in the colliders and the body are cleared
    // only where they still name this actor, so one that already belongs elsewhere is left alone.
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
    static std::vector<Ref<SceneObject>> Receivers(Collider& collider) {
        // The collider's own object always comes first. A second entry is added only if the body
        // sits on a different object, so that one object is not told twice of the same contact. A
        // static collider has just itself.
        std::vector<Ref<SceneObject>> out{&collider.sceneObject()};
        if (collider.actor_ && collider.actor_->kind == PhysicsActor::Kind::Body &&
            collider.actor_->owner != &collider.sceneObject())
            out.emplace_back(collider.actor_->owner);
        else if (collider.actor_ && collider.actor_->triggerBody &&
                 &collider.actor_->triggerBody->sceneObject() != &collider.sceneObject())
            out.emplace_back(&collider.actor_->triggerBody->sceneObject());
        return out;
    }

    // (Re)builds the actor's shape from its colliders, relative to its owner's pose.
    void BuildShape(PhysicsActor& actor) {
        // Offsets are computed in world space and then turned into the owner's frame, without its
        // scale. For an unrotated owner at (1, 0, 0) and a collider object at (3, 0, 0) with scale
        // 2 and centre (0, 1, 0), the world centre is (3, 2, 0) and the offset (2, 2, 0).
        const Vec3 ownerPos = actor.owner->transform().position();
        const Quat ownerRot = actor.owner->transform().rotation();
        const Quat inverseRot = glm::inverse(ownerRot);
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<btTransform> offsets;
        actor.layerBits = LayerBit(actor.owner->layer());
        for (Collider* c : actor.colliders) {
            if (!c) continue;
            const Transform& t = c->transform();
            const Vec3 scaledCenter = t.lossyScale() * c->center();
            const Vec3 worldCenter = t.position() + t.rotation() * scaledCenter;
            offsets.push_back(ToBt(inverseRot * (worldCenter - ownerPos), inverseRot * t.rotation()));
            shapes.push_back(MakeShape(*c));
            actor.layerBits |= LayerBit(c->sceneObject().layer());
        }
        // Gaps were skipped above and are removed now, so that position i in colliders, child
        // shape i and childIndex_ agree. colliderAt depends on this.
        std::erase(actor.colliders, nullptr);
        for (size_t i = 0; i < actor.colliders.size(); ++i) {
            actor.colliders[i]->actor_ = &actor;
            actor.colliders[i]->childIndex_ = static_cast<int>(i);
        }
        actor.empty = shapes.empty();
        // A lone shape that sits on its owner without offset or rotation can be the root itself,
        // which saves a compound. Bullet then reports no child index and colliderAt falls back to
        // the only collider.
        const bool direct = shapes.size() == 1 && offsets[0].getOrigin().length2() < 1e-12f &&
                            std::abs(offsets[0].getRotation().getW()) > 1.0f - 1e-6f;
        std::unique_ptr<btCollisionShape> root;
        if (direct) {
            root = std::move(shapes[0]);
            shapes.clear();
        } else {
            // The compound keeps raw pointers to its children, so the shapes have to live on in
            // actor.shapes.
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
            for (size_t i = 0; i < shapes.size(); ++i) compound->addChildShape(offsets[i], shapes[i].get());
            root = std::move(compound);
        }
        if (actor.empty) {
            // An empty compound has no bounds; give the simulation a point-sized sphere that collides with
            // nothing.
            shapes.clear();
            root = std::make_unique<btSphereShape>(0.01f);
        }
        // The order here protects the object: it gets the new root first, then the old root is
        // freed, and last the old children the old compound pointed at. The object does not exist
        // yet when a body is built for the first time.
        if (actor.object) actor.object->setCollisionShape(root.get());
        actor.root = std::move(root);
        actor.shapes = std::move(shapes);
        actor.shapeDirty = false;
        actor.lastPosition = ownerPos;
        actor.lastRotation = ownerRot;
    }
};

// All layers collide to begin with. Registering the components found in the scene only lists them,
// and the first SyncStructure builds the actors, so colliders may be registered before the bodies
// that will carry them.
PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    matrix_.fill(0xffffffffu);
    impl_->filter.matrix = &matrix_;
    impl_->dynamics.setGravity(ToBt(gravity_));
    Instances().push_back(this);
    // Pick up what the scene already holds.
    for (Collider* c : world.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) Register(*c);
    for (Rigidbody* b : world.FindObjectsOfType<Rigidbody>())
        if (b->isActiveAndEnabled()) Register(*b);
    for (Joint* j : world.FindObjectsOfType<Joint>())
        if (j->isActiveAndEnabled()) Register(*j);
}

PhysicsWorld::~PhysicsWorld() {
    // Leaving the list first keeps Of from returning a world that is being taken down. Constraints
    // then go before actors, because they refer to the actors' rigid bodies.
    std::erase(Instances(), this);
    Impl& im = *impl_;
    while (!im.constraints.empty()) im.DropConstraint(im.constraints.back().get());
    while (!im.actors.empty()) im.DestroyActor(im.actors.back().get());
    // The components may outlive this world, so they must not keep a pointer to it.
    for (Collider* c : im.colliders) c->physics_ = nullptr;
    for (Rigidbody* b : im.bodies) b->physics_ = nullptr;
    for (Joint* j : im.joints) j->physics_ = nullptr;
}

// A linear search by address; gives null when the scene has no physics world.
PhysicsWorld* PhysicsWorld::Of(const World& world) {
    for (PhysicsWorld* p : Instances())
        if (&p->world_ == &world) return p;
    return nullptr;
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    gravity_ = gravity;
    impl_->dynamics.setGravity(ToBt(gravity));
    // Bullet passes over sleeping bodies when the world's gravity changes, so each dynamic body
    // that uses gravity gets the new value here and is woken. Without that, a sleeping body would
    // stay where the old gravity had left it.
    for (auto& actor : impl_->actors)
        if (actor->dynamic() && actor->body->useGravity()) {
            actor->rigid()->setGravity(ToBt(gravity));
            actor->rigid()->activate(true);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Warning("physics: layer out of range in IgnoreLayerCollision(", a, ", ", b, ")");
        return;
    }
    const uint32_t before = matrix_[static_cast<size_t>(a)];
    // The matrix is kept symmetric: for layers 3 and 5, the bit of 5 changes in row 3 and the bit
    // of 3 in row 5. LayerFilter reads just one of the two.
    if (ignore) {
        matrix_[static_cast<size_t>(a)] &= ~LayerBit(b);
        matrix_[static_cast<size_t>(b)] &= ~LayerBit(a);
    } else {
        matrix_[static_cast<size_t>(a)] |= LayerBit(b);
        matrix_[static_cast<size_t>(b)] |= LayerBit(a);
    }
    // As the rows mirror each other, an unchanged row a means that nothing changed, and the costly
    // pass over all actors is saved.
    if (before == matrix_[static_cast<size_t>(a)]) return;
    // Pairs already found were judged under the old matrix; have them found again.
    for (auto& actor : impl_->actors) {
        if (!actor->inWorld) continue;
        impl_->RemoveFromWorld(*actor);
        impl_->AddToWorld(*actor);
        // Woken so that it reacts at once, for example by falling when the floor it slept on no
        // longer collides with it.
        if (actor->dynamic()) actor->rigid()->activate(true);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // A layer out of range counts as ignored, and unlike the setter this logs nothing.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (matrix_[static_cast<size_t>(a)] & LayerBit(b)) == 0;
}

void PhysicsWorld::setSolverIterations(int iterations) {
    // At least one iteration, so that zero or a negative count cannot leave constraints and
    // contacts unsolved.
    impl_->dynamics.getSolverInfo().m_numIterations = std::max(1, iterations);
}

size_t PhysicsWorld::actorCount() const {
    return impl_->actors.size();
}
size_t PhysicsWorld::jointCount() const {
    return impl_->constraints.size();
}

// ---- registration ----

void PhysicsWorld::Register(Collider& collider) {
    // Registering twice does nothing. No actor is made here, since which one the collider belongs
    // to depends on the bodies above it, and those may not be registered yet; SyncStructure
    // decides.
    if (collider.physics_ == this) return;
    collider.physics_ = this;
    impl_->colliders.push_back(&collider);
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.physics_ != this) return;
    Impl& im = *impl_;
    collider.physics_ = nullptr;
    std::erase(im.colliders, &collider);
    // Done while the pointer is still good, so that neither contact set keeps it.
    im.ForgetCollider(&collider);
    if (PhysicsActor* actor = collider.actor_) {
        collider.actor_ = nullptr;
        if (actor->kind == PhysicsActor::Kind::Body) {
            // The shape stays in the simulation until the next sync, which comes before
            // any step; meanwhile queries and contacts skip the gap.
            std::replace(actor->colliders.begin(), actor->colliders.end(), &collider,
                         static_cast<Collider*>(nullptr));
            actor->shapeDirty = true;
        } else {
            // A static or trigger actor has this one collider, so the whole actor goes at once.
            im.DestroyActor(actor);
        }
    }
    im.structureDirty = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.physics_ == this) return;
    body.physics_ = this;
    impl_->bodies.push_back(&body);
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.physics_ != this) return;
    Impl& im = *impl_;
    body.physics_ = nullptr;
    std::erase(im.bodies, &body);
    if (PhysicsActor* actor = body.actor_) {
        // Saves the velocities of a dynamic body so that ApplyBody can restore them if it is
        // registered again. A kinematic one keeps the values that were saved when it became
        // kinematic.
        if (btRigidBody* rb = actor->dynamic() ? actor->rigid() : nullptr) {
            body.velocity_ = FromBt(rb->getLinearVelocity());
            body.angularVelocity_ = FromBt(rb->getAngularVelocity());
        }
        for (Collider* c : actor->colliders)
            if (c) im.ForgetCollider(c);
        // Also drops the joints and clears the colliders' actor pointers. The next sync hands
        // those colliders to a body further up or makes static actors of them.
        im.DestroyActor(actor);
    }
    // Triggers riding on this body now ride on whatever is above it.
    for (auto& actor : im.actors)
        if (actor->triggerBody == &body) actor->shapeDirty = true;
    im.structureDirty = true;
}

void PhysicsWorld::Register(Joint& joint) {
    if (joint.physics_ == this) return;
    joint.physics_ = this;
    impl_->joints.push_back(&joint);
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Joint& joint) {
    if (joint.physics_ != this) return;
    joint.physics_ = nullptr;
    std::erase(impl_->joints, &joint);
    // No rebuild is requested, since nothing else is derived from a joint.
    if (joint.joint_) impl_->DropConstraint(joint.joint_);
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (collider.physics_ != this) return;
    // Both flags are needed: this one picks the actor to rebuild, and structureDirty makes the
    // next SyncStructure run at all.
    if (collider.actor_) collider.actor_->shapeDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::MarkChanged(Rigidbody& body) {
    if (body.physics_ != this) return;
    if (body.actor_) body.actor_->shapeDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::MarkChanged(Joint& joint) {
    if (joint.physics_ != this) return;
    // The constraint is dropped right away, and the next sync makes a new one with the joint's
    // current settings.
    if (joint.joint_) impl_->DropConstraint(joint.joint_);
    impl_->structureDirty = true;
}

// ---- bodies ----

namespace {

// Copies the Rigidbody's settings into Bullet. ApplyBody calls it with the body out of the world
// and its pose already set, because the world inertia computed here depends on the rotation. Mass
// comes before gravity, since Bullet's setGravity turns the acceleration into a force using the
// mass.
void ConfigureRigid(PhysicsActor& actor, const Vec3& gravity) {
    btRigidBody* rb = actor.rigid();
    Rigidbody& body = *actor.body;
    int flags = rb->getCollisionFlags();
    if (body.isKinematic()) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Mass 0 stands for an immovable body in Bullet. The velocities cleared next have already
        // been saved by ApplyBody if the body was dynamic until now.
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const float mass = std::max(0.001f, body.mass());
        btVector3 inertia(0, 0, 0);
        if (actor.empty) {
            // An empty body has no real shape to take an inertia from, so each axis gets a tenth
            // of the mass: 0.5 for a mass of 5. An inertia of zero would keep it from turning at
            // all, even when a joint pulls on it.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        } else {
            actor.root->calculateLocalInertia(mass, inertia);
        }
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
    }
    // Drag can be any number from 0 up, but Bullet's damping is a fraction from 0 to 1, the part
    // of the speed lost per second. The formula maps 0 to 0, 1 to 0.5 and 3 to 0.75, and never
    // quite reaches 1.
    const float lin = body.drag() / (1.0f + body.drag());
    const float ang = body.angularDrag() / (1.0f + body.angularDrag());
    rb->setDamping(std::clamp(lin, 0.0f, 1.0f), std::clamp(ang, 0.0f, 1.0f));
    if (body.useGravity()) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(gravity));
    } else {
        // Zeroing the gravity alone would not last: Bullet gives a dynamic body the world's
        // gravity when it is added, unless this flag is set.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    // The smallest side of the bounds decides when a move is fast enough to tunnel. The large
    // starting value remains for an empty body and keeps continuous detection off below.
    float smallest = 1e9f;
    if (actor.root && !actor.empty) {
        btVector3 lo, hi;
        actor.root->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        smallest = std::min({extent.x(), extent.y(), extent.z()});
    }
    if (body.collisionDetectionMode() == CollisionDetectionMode::Continuous && smallest < 1e8f) {
        // With a smallest side of 1, a move of more than 0.5 in one step is swept with a sphere of
        // radius 0.4, which fits inside the body.
        rb->setCcdMotionThreshold(smallest * 0.5f);
        rb->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rb->setCcdMotionThreshold(0.0f);
        rb->setCcdSweptSphereRadius(0.0f);
    }
    // A rigid body has one friction and one restitution, so the first collider speaks for all. It
    // is null when that collider was removed after the last sync.
    if (!actor.colliders.empty() && actor.colliders[0]) {
        rb->setFriction(actor.colliders[0]->friction());
        rb->setRestitution(actor.colliders[0]->bounciness());
    }
}

}  // namespace

// Brings one body's settings, pose and velocities into the simulation. SyncStructure calls it for
// new and rebuilt bodies; for a body that has no actor yet, it runs that sync first.
void PhysicsWorld::ApplyBody(Rigidbody& body) {
    if (body.physics_ != this) return;
    if (!body.actor_) SyncStructure();
    PhysicsActor* actor = body.actor_;
    if (!actor) return;
    Impl& im = *impl_;
    btRigidBody* rb = actor->rigid();
    // Read before ConfigureRigid changes the flags. A freshly made body has mass 0 and so counts
    // as not dynamic, which is what makes it receive its stored velocities below.
    const bool wasDynamic = !rb->isStaticOrKinematicObject();
    // Flags that change how the pair filter and the islands see the body take a trip out of the world.
    im.RemoveFromWorld(*actor);
    if (wasDynamic && body.isKinematic()) {
        // This has to precede ConfigureRigid, which zeroes the velocities of a kinematic body.
        body.velocity_ = FromBt(rb->getLinearVelocity());
        body.angularVelocity_ = FromBt(rb->getAngularVelocity());
    }
    const Vec3 pos = body.transform().position();
    const Quat rot = body.transform().rotation();
    rb->setWorldTransform(ToBt(pos, rot));
    // Bullet derives a kinematic body's velocity from the difference between this transform and
    // the world transform. Making them equal keeps a placement by hand from looking like a fast
    // move.
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    actor->lastPosition = pos;
    actor->lastRotation = rot;
    ConfigureRigid(*actor, gravity_);
    im.AddToWorld(*actor);
    if (body.isKinematic()) {
        // Set after AddToWorld, because Bullet puts a body of mass 0 to sleep when it is added. A
        // sleeping kinematic body would not have its velocity derived from its moves.
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0.0f);
        // Only for a body that has just become dynamic. One that already was keeps the velocities
        // Bullet holds, which are newer than the stored ones.
        if (!wasDynamic) {
            rb->setLinearVelocity(ToBt(body.velocity_));
            rb->setAngularVelocity(ToBt(body.angularVelocity_));
        }
        // A sleep request made before the actor existed is carried out here, last, since the lines
        // above have just woken the body.
        if (body.sleepRequested_) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->forceActivationState(ISLAND_SLEEPING);
        }
    }
    body.sleepRequested_ = false;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const Vec3& velocity, bool angular) {
    // Velocities set on a kinematic body are ignored; its motion comes from its transform.
    if (body.physics_ != this || body.isKinematic()) return;
    if (!body.actor_) SyncStructure();
    if (!body.actor_) return;
    btRigidBody* rb = body.actor_->rigid();
    if (angular) {
        rb->setAngularVelocity(ToBt(velocity));
    } else {
        rb->setLinearVelocity(ToBt(velocity));
    }
    // A velocity of zero does not wake a sleeping body, so stopping one that already rests costs
    // nothing.
    if (glm::dot(velocity, velocity) > 0.0f) rb->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody& body, const Vec3& force, ForceMode mode, bool torque) {
    if (body.physics_ != this || body.isKinematic()) return;
    if (!body.actor_) SyncStructure();
    if (!body.actor_) return;
    btRigidBody* rb = body.actor_->rigid();
    const btVector3 f = ToBt(force);
    // A sleeping body is not moved by the solver, so it is woken before the push is applied.
    rb->activate(true);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force:
                rb->applyCentralForce(f);
                break;
            case ForceMode::Acceleration:
                // Multiplying by the mass cancels the division Bullet makes later: an acceleration
                // of 5 on a mass of 2 is a force of 10.
                rb->applyCentralForce(f * body.mass());
                break;
            case ForceMode::Impulse:
                rb->applyCentralImpulse(f);
                break;
            case ForceMode::VelocityChange:
                // Added straight to the velocity, so it acts at once and the mass plays no part.
                rb->setLinearVelocity(rb->getLinearVelocity() + f);
                break;
        }
        return;
    }
    // Torques go through the inverse inertia, so "whatever the mass" modes scale by the inertia itself.
    const btMatrix3x3& invInertia = rb->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(f);
            break;
        case ForceMode::Acceleration:
            // The inverse of the inverse inertia is the inertia itself, which Bullet divides out
            // again, so bodies of different shape and mass get the same angular acceleration.
            rb->applyTorque(invInertia.inverse() * f);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + f);
            break;
    }
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) const {
    // Without an actor, the stored velocity is the one the body will start with.
    if (!body.actor_) return angular ? body.angularVelocity_ : body.velocity_;
    const btRigidBody* rb = body.actor_->rigid();
    return FromBt(angular ? rb->getAngularVelocity() : rb->getLinearVelocity());
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    if (!body.actor_) return body.sleepRequested_;
    // Only a body fully asleep counts; one that Bullet merely considers for sleep is still awake.
    return body.actor_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodySleeping(Rigidbody& body, bool sleeping) {
    if (body.isKinematic()) return;
    if (!body.actor_) {
        // Kept until ApplyBody puts the body into the simulation.
        body.sleepRequested_ = sleeping;
        return;
    }
    btRigidBody* rb = body.actor_->rigid();
    if (sleeping) {
        // Stopped first, so that the body does not carry on with an old speed when something wakes
        // it.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(ISLAND_SLEEPING);
    } else {
        rb->forceActivationState(ACTIVE_TAG);
        // Resets the time spent at rest, so the body is not sent straight back to sleep.
        rb->setDeactivationTime(0.0f);
    }
}

// ---- keeping the simulation in step with the scene ----

void PhysicsWorld::SyncStructure() {
    // Makes the actors and constraints match the registered components. It assigns each collider
    // to a body or to an actor of its own, takes colliders out of actors they no longer belong to,
    // creates or rebuilds the body actors, and finally connects the joints, which need both bodies
    // to have actors.
    Impl& im = *impl_;
    if (!im.structureDirty) return;
    // Cleared before the work, so that a nested call returns at once and a change flagged while
    // this runs is kept for the next sync.
    im.structureDirty = false;

    // Which body does each solid collider belong to now?
    std::map<Rigidbody*, std::vector<Collider*>> wanted;
    // Gives every body an entry, so that one without solid colliders still gets an actor, an empty
    // one.
    for (Rigidbody* b : im.bodies) wanted[b];
    std::vector<Collider*> loose;  // static colliders and triggers
    for (Collider* c : im.colliders) {
        Rigidbody* owner = nullptr;
        // Climbs from the collider's own object towards the root and stops at the nearest
        // registered body, so a body between the collider and another body takes it.
        for (SceneObject* o = &c->sceneObject(); o && !owner; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_ == this) {
                    owner = rb;
                    break;
                }
        if (owner && !c->isTrigger()) {
            wanted[owner].push_back(c);
        } else {
            loose.push_back(c);
            PhysicsActor* actor = c->actor_;
            const auto kind = c->isTrigger() ? PhysicsActor::Kind::Trigger : PhysicsActor::Kind::Static;
            // An actor whose kind, shape or carrying body no longer fits is not repaired but
            // replaced. If the collider was part of a body, only its slot there is cleared,
            // because the rest of that body stays.
            if (actor && (actor->kind != kind || actor->shapeDirty || actor->triggerBody != owner)) {
                if (actor->kind == PhysicsActor::Kind::Body) {
                    std::replace(actor->colliders.begin(), actor->colliders.end(), c,
                                 static_cast<Collider*>(nullptr));
                    actor->shapeDirty = true;
                    c->actor_ = nullptr;
                } else {
                    im.DestroyActor(actor);
                }
            }
            if (!c->actor_) {
                auto made = std::make_unique<PhysicsActor>();
                made->kind = kind;
                // The body a trigger rides on lets LayerFilter skip that body and Receivers notify
                // it.
                made->triggerBody = kind == PhysicsActor::Kind::Trigger ? owner : nullptr;
                made->owner = &c->sceneObject();
                made->layer = c->sceneObject().layer() & 31;
                made->colliders = {c};
                made->object = std::make_unique<btCollisionObject>();
                // Bullet hands back only its own objects, and this pointer is the way from them to
                // the actor. It stays good when the unique_ptr moves into the list.
                made->object->setUserPointer(made.get());
                im.BuildShape(*made);
                made->object->setWorldTransform(
                    ToBt(made->owner->transform().position(), made->owner->transform().rotation()));
                made->object->setFriction(c->friction());
                made->object->setRestitution(c->bounciness());
                if (kind == PhysicsActor::Kind::Trigger) {
                    // Contacts are still found for a trigger, but the solver does not act on them.
                    made->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                                    btCollisionObject::CF_KINEMATIC_OBJECT);
                    // Bullet skips a pair when both sides are inactive, so the trigger stays
                    // active in order to notice sleeping bodies.
                    made->object->forceActivationState(DISABLE_DEACTIVATION);
                } else {
                    made->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                }
                im.AddToWorld(*made);
                im.actors.push_back(std::move(made));
            }
        }
    }
    // A collider that moved from one body to another leaves its old body now.
    for (auto& [body, list] : wanted)
        for (Collider* c : list)
            if (c->actor_ && c->actor_->body != body) {
                PhysicsActor* old = c->actor_;
                if (old->kind == PhysicsActor::Kind::Body) {
                    std::replace(old->colliders.begin(), old->colliders.end(), c,
                                 static_cast<Collider*>(nullptr));
                    old->shapeDirty = true;
                    c->actor_ = nullptr;
                } else {
                    // A static or trigger actor has a null body and therefore always differs. This
                    // is how a collider that gained a body above it, or stopped being a trigger,
                    // loses its former actor.
                    im.DestroyActor(old);
                }
            }

    bool orderChanged = false;
    for (auto& [body, list] : wanted) {
        PhysicsActor* actor = body->actor_;
        if (!actor) {
            auto made = std::make_unique<PhysicsActor>();
            made->kind = PhysicsActor::Kind::Body;
            made->body = body;
            made->owner = &body->sceneObject();
            made->layer = made->owner->layer() & 31;
            made->colliders = list;
            im.BuildShape(*made);
            // No motion state is given, since PushTransforms and PullTransforms carry the poses.
            // The mass of 0 is provisional; ConfigureRigid sets the real one.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, made->root.get());
            // Damps the last slow wobble of light jointed parts so that a fallen figure can sleep.
            info.m_additionalDamping = true;
            made->object = std::make_unique<btRigidBody>(info);
            made->object->setUserPointer(made.get());
            actor = made.get();
            // Set before ApplyBody, which would otherwise find no actor and give up.
            body->actor_ = actor;
            im.actors.push_back(std::move(made));
            im.bodyOrder.push_back(actor);
            orderChanged = true;
            // ApplyBody puts it into the world with its pose, flags and velocities.
            ApplyBody(*body);
            continue;
        }
        // Compares without the gaps. The order counts too, because it fixes the child indices.
        std::vector<Collider*> current = actor->colliders;
        std::erase(current, nullptr);
        if (actor->shapeDirty || current != list) {
            // Only the shape is replaced. The btRigidBody stays the same object, so its
            // constraints remain attached and its velocities survive.
            im.RemoveFromWorld(*actor);
            actor->colliders = list;
            im.BuildShape(*actor);
            actor->rigid()->setCollisionShape(actor->root.get());
            ApplyBody(*body);
        }
    }
    if (orderChanged) {
        // Depths are taken again for all bodies when one is added. The stable sort leaves bodies
        // of equal depth in the order they arrived.
        for (PhysicsActor* a : im.bodyOrder) a->depth = Depth(*a->owner);
        std::stable_sort(im.bodyOrder.begin(), im.bodyOrder.end(),
                         [](const PhysicsActor* x, const PhysicsActor* y) { return x->depth < y->depth; });
    }

    // Joints whose two bodies are both in the simulation.
    for (Joint* j : im.joints) {
        // The constraint exists already. DropConstraint clears joint_, which is what brings a
        // joint back here.
        if (j->joint_) continue;
        Rigidbody* own = nullptr;
        for (const auto& comp : j->sceneObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_ == this) own = rb;
        Rigidbody* other = j->connectedBody();
        // Such a joint stays registered and is tried again at the next sync that has work to do,
        // so a joint may be registered before its bodies.
        if (!own || !other || other->physics_ != this || !own->actor_ || !other->actor_ || own == other)
            continue;
        PhysicsActor* a = own->actor_;
        PhysicsActor* b = other->actor_;
        // The frames are captured once, at the pose the bodies have when the joint is first built,
        // and reused after that. Captured anew on every rebuild, a limp figure's present pose
        // would become its rest pose.
        if (!j->hasFrames_) {
            // The frame, in world space now, seen from each body.
            const Transform& t = j->transform();
            // An axis too short to normalize falls back to x.
            const Vec3 axis = glm::length(j->axis()) > 1e-6f ? glm::normalize(j->axis()) : Vec3(1, 0, 0);
            const Vec3 worldAnchor = t.TransformPoint(j->anchor());
            const Vec3 worldAxis = t.rotation() * axis;
            const Vec3 from = j->frameAxis();
            Quat frame = RotationBetween(from, worldAxis);
            // RotationBetween cannot turn a vector onto its opposite, so a half turn about y is
            // used, which reverses an axis in the x-z plane.
            if (glm::dot(from, worldAxis) < -0.9999f) frame = glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
            const Transform& ta = a->owner->transform();
            const Transform& tb = b->owner->transform();
            // Stored relative to each body without scale, as Bullet's poses have none. For
            // unrotated bodies at the origin and at (0, 2, 0) with the anchor at (0, 1, 0), A gets
            // (0, 1, 0) and B gets (0, -1, 0).
            j->framePositionA_ = glm::inverse(ta.rotation()) * (worldAnchor - ta.position());
            j->frameRotationA_ = glm::inverse(ta.rotation()) * frame;
            j->framePositionB_ = glm::inverse(tb.rotation()) * (worldAnchor - tb.position());
            j->frameRotationB_ = glm::inverse(tb.rotation()) * frame;
            j->hasFrames_ = true;
        }
        const btTransform frameA = ToBt(j->framePositionA_, j->frameRotationA_);
        const btTransform frameB = ToBt(j->framePositionB_, j->frameRotationB_);
        auto pj = std::make_unique<PhysicsJoint>();
        pj->joint = j;
        pj->a = a;
        pj->b = b;
        if (auto* h = dynamic_cast<HingeJoint*>(j)) {
            auto c = std::make_unique<btHingeConstraint>(*a->rigid(), *b->rigid(), frameA, frameB);
            // Joint limits are in degrees and Bullet wants radians. The last three arguments are
            // softness, bias and relaxation.
            c->setLimit(glm::radians(h->lowLimit()), glm::radians(h->highLimit()), 0.9f, 0.3f, 1.0f);
            pj->constraint = std::move(c);
        } else if (auto* cone = dynamic_cast<ConeTwistJoint*>(j)) {
            auto c = std::make_unique<btConeTwistConstraint>(*a->rigid(), *b->rigid(), frameA, frameB);
            c->setLimit(glm::radians(cone->swingLimit1()), glm::radians(cone->swingLimit2()),
                        glm::radians(cone->twistLimit()), 0.9f, 0.3f, 1.0f);
            pj->constraint = std::move(c);
        } else {
            // Every other kind of joint becomes a ball joint: the anchors are held together and
            // the rotation is left free.
            pj->constraint = std::make_unique<btPoint2PointConstraint>(
                *a->rigid(), *b->rigid(), frameA.getOrigin(), frameB.getOrigin());
        }
        // Bullet's second argument switches collisions between the two bodies off, hence the
        // negation.
        im.dynamics.addConstraint(pj->constraint.get(), !j->enableCollision());
        a->joints.push_back(pj.get());
        b->joints.push_back(pj.get());
        j->joint_ = pj.get();
        im.constraints.push_back(std::move(pj));
    }
}

// Carries scene poses and layers into the simulation before a step. It also records each body's
// speed, because the solver will have changed it by the time contacts are reported.
void PhysicsWorld::PushTransforms() {
    Impl& im = *impl_;
    for (auto& owned : im.actors) {
        PhysicsActor& actor = *owned;
        SceneObject& owner = *actor.owner;
        // A changed layer alters which pairs are allowed, so the actor makes a trip out of the
        // world and back to have its pairs judged again.
        if ((owner.layer() & 31) != actor.layer) {
            actor.layer = owner.layer() & 31;
            actor.layerBits = LayerBit(actor.layer);
            for (Collider* c : actor.colliders)
                if (c) actor.layerBits |= LayerBit(c->sceneObject().layer());
            if (actor.inWorld) {
                im.RemoveFromWorld(actor);
                im.AddToWorld(actor);
                if (actor.dynamic()) actor.rigid()->activate(true);
                // Adding a kinematic body can leave it asleep, so it is made permanently active
                // again.
                if (actor.body && actor.body->isKinematic())
                    actor.rigid()->forceActivationState(DISABLE_DEACTIVATION);
            }
        }
        const Vec3 pos = owner.transform().position();
        const Quat rot = owner.transform().rotation();
        // PullTransforms stores the pose it wrote, so a difference here means that something other
        // than the simulation moved the object.
        const bool moved = !SamePose(pos, rot, actor.lastPosition, actor.lastRotation);
        if (actor.kind == PhysicsActor::Kind::Body) {
            btRigidBody* rb = actor.rigid();
            actor.velocityBeforeStep =
                actor.body->isKinematic() ? actor.body->velocity() : FromBt(rb->getLinearVelocity());
            if (actor.body->isKinematic()) {
                // The simulation derives the kinematic body's velocity from this move.
                rb->setWorldTransform(ToBt(pos, rot));
            } else if (moved) {
                // Someone placed the dynamic body by hand: take the new pose as it stands.
                rb->setWorldTransform(ToBt(pos, rot));
                // The jump must not look like motion, so both transforms are set. The velocity is
                // left as it was.
                rb->setInterpolationWorldTransform(rb->getWorldTransform());
                rb->activate(true);
            }
        } else if (moved) {
            actor.object->setWorldTransform(ToBt(pos, rot));
            // Moves the bounds in the broadphase along with the object, so that new pairs and
            // queries find it at its new place.
            if (actor.inWorld) im.dynamics.updateSingleAabb(actor.object.get());
        }
        actor.lastPosition = pos;
        actor.lastRotation = rot;
    }
}

void PhysicsWorld::PullTransforms() {
    // Parents come first because setting a parent's pose carries its children along; each child's
    // own pose is then written over that.
    for (PhysicsActor* actor : impl_->bodyOrder) {
        if (!actor->dynamic() || !actor->inWorld) continue;
        btRigidBody* rb = actor->rigid();
        // A sleeping body has not moved, so its transform is left untouched.
        if (!rb->isActive()) continue;
        const btTransform& t = rb->getWorldTransform();
        const Vec3 pos = FromBt(t.getOrigin());
        const Quat rot = FromBt(t.getRotation());
        actor->owner->transform().SetPositionAndRotation(pos, rot);
        // Read back from the transform and not copied from pos and rot. The round trip through a
        // parent can change the last digits, and comparing with what the transform really returns
        // keeps that from passing for a move by hand.
        actor->lastPosition = actor->owner->transform().position();
        actor->lastRotation = actor->owner->transform().rotation();
    }
}

// Lets queries see poses changed since the last step without advancing the simulation. The bounds
// are refreshed too, since the broadphase picks its candidates by them.
void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    PushTransforms();
    impl_->dynamics.updateAabbs();
}

// Runs one whole step. The hooks come last, when all transforms hold the new poses, so a component
// that looks around in OnCollisionEnter sees the finished step.
void PhysicsWorld::Step(World&, float deltaTime) {
    if (deltaTime <= 0.0f) return;
    Impl& im = *impl_;
    SyncStructure();
    PushTransforms();
    im.stepping = true;
    // With zero substeps allowed, Bullet makes one step of exactly deltaTime and keeps no
    // remainder, so the caller decides on a steady step length.
    im.dynamics.stepSimulation(deltaTime, 0, deltaTime);
    im.stepping = false;
    PullTransforms();
    CollectAndDispatch();
}

// ---- contacts ----

namespace {

// Solid pairs count as touching a little before they interpenetrate: the solver
// keeps resting bodies a hair apart, and the first contact is reported in the
// step that stops the fall, while the approach speed is still known.
constexpr float kTouching = 0.02f;

// A contact that began in this step, held until the hooks run. It uses Ref and not raw pointers
// because an earlier hook may remove either collider.
struct PendingContact {
    Ref<Collider> a, b;  // solid pair, or (trigger, other)
    bool trigger = false;
    std::vector<ContactPoint> points;  // as seen from a
    Vec3 relativeVelocity{0.0f};       // a's minus b's
};

// The speed before the solver acted, since afterwards a falling body has already been stopped.
// Static and trigger actors count as standing still.
Vec3 VelocityOf(const PhysicsActor* actor) {
    if (!actor || actor->kind != PhysicsActor::Kind::Body) return Vec3(0.0f);
    return actor->velocityBeforeStep;
}

// Calls one hook on every live component of the receivers. The components are copied into a list
// of Refs first, because a hook may add or remove components while the loop runs.
template <typename Call>
void Deliver(const std::vector<Ref<SceneObject>>& receivers, const Ref<Collider>& self,
             const Ref<Collider>& other, Call call) {
    for (const Ref<SceneObject>& receiver : receivers) {
        std::vector<Ref<Component>> components;
        if (SceneObject* o = receiver.get()) {
            // Skips only this object; the other receiver is still told.
            if (!o->activeInHierarchy() || o->isDestroying()) continue;
            for (const auto& c : o->components()) components.emplace_back(c.get());
        }
        for (const Ref<Component>& ref : components) {
            // Any earlier hook may have switched off or removed either side.
            if (!self || !other || !self->isActiveAndEnabled()) return;
            Component* c = ref.get();
            if (c && c->isActiveAndEnabled() && !c->isDestroying()) call(*c);
        }
    }
}

}  // namespace

// Reads the contacts Bullet left after a step, groups them by pair of colliders, and reports the
// pairs that were not there after the step before. A pair that parts and meets again is therefore
// reported again, while one that stays in contact is reported once.
void PhysicsWorld::CollectAndDispatch() {
    Impl& im = *impl_;
    std::map<Impl::Pair, PendingContact> solid;
    std::set<Impl::Pair> triggers;
    const int manifolds = im.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // A manifold can exist with no points, when the bounds overlap but the shapes do not
        // touch.
        if (count == 0) continue;
        PhysicsActor* a = ActorOf(m->getBody0());
        PhysicsActor* b = ActorOf(m->getBody1());
        if (!a || !b) continue;
        const bool ta = a->kind == PhysicsActor::Kind::Trigger;
        const bool tb = b->kind == PhysicsActor::Kind::Trigger;
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Triggers need real overlap, solids only near contact: at a distance of 0.015 a box
            // on the floor is touching, but one beside a trigger is not yet inside it.
            if (pt.getDistance() > (ta || tb ? 0.0f : kTouching)) continue;
            Collider* ca = a->colliderAt(pt.m_index0);
            Collider* cb = b->colliderAt(pt.m_index1);
            // A collider unregistered since the shape was built leaves a gap, and its contacts are
            // dropped.
            if (!ca || !cb) continue;
            if (ta && tb) {
                // Either trigger may come first in a manifold; keep one order per pair.
                triggers.insert(cb < ca ? Impl::Pair{cb, ca} : Impl::Pair{ca, cb});
                continue;
            }
            // The trigger always comes first in the pair, so later code need not ask which side it
            // was.
            if (ta || tb) {
                triggers.insert(ta ? Impl::Pair{ca, cb} : Impl::Pair{cb, ca});
                continue;
            }
            // Bullet may list the two bodies either way round. Ordering by address gives one key
            // per pair, and swap remembers that a and b of the manifold trade places.
            const bool swap = cb < ca;
            const Impl::Pair key = swap ? Impl::Pair{cb, ca} : Impl::Pair{ca, cb};
            PendingContact& pending = solid[key];
            // The first point fills in the pair, and further ones only add to the list. A box
            // falling at (0, -5, 0) onto a static floor gives a relative velocity of (0, -5, 0) if
            // the box is a, and (0, 5, 0) if it is b.
            if (pending.points.empty()) {
                pending.a = key.first;
                pending.b = key.second;
                const Vec3 va = VelocityOf(a), vb = VelocityOf(b);
                pending.relativeVelocity = swap ? vb - va : va - vb;
            }
            ContactPoint cp;
            // The two surfaces rarely coincide exactly, so the point halfway between them is
            // reported.
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // The manifold's normal points from b towards a: the way a is pushed.
            const Vec3 normal = FromBt(pt.m_normalWorldOnB);
            cp.normal = swap ? -normal : normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = key.first;
            cp.otherCollider = key.second;
            pending.points.push_back(cp);
        }
    }

    // Only pairs that were not touching after the previous step are new.
    std::vector<PendingContact> fresh;
    for (auto& [key, pending] : solid)
        if (!im.touching.contains(key)) fresh.push_back(std::move(pending));
    for (const auto& key : triggers)
        if (!im.inTrigger.contains(key)) {
            PendingContact t;
            t.a = key.first;
            t.b = key.second;
            t.trigger = true;
            fresh.push_back(std::move(t));
        }
    // The history is brought up to date before any hook runs. A hook may unregister a collider,
    // and ForgetCollider must then find the new sets; filled afterwards, they would take in
    // pointers to colliders that are gone.
    im.touching.clear();
    for (auto& [key, pending] : solid) im.touching.insert(key);
    im.inTrigger = std::move(triggers);

    for (PendingContact& event : fresh) {
        Collider* a = event.a.get();
        Collider* b = event.b.get();
        // An earlier hook in this loop may have removed either side.
        if (!a || !b) continue;
        // Both lists are made before the first hook, while the colliders still belong to the
        // actors they touched with.
        const auto receiversA = Impl::Receivers(*a);
        const auto receiversB = Impl::Receivers(*b);
        if (event.trigger) {
            Deliver(receiversA, event.a, event.b, [&](Component& c) { c.OnTriggerEnter(*event.b); });
            Deliver(receiversB, event.b, event.a, [&](Component& c) { c.OnTriggerEnter(*event.a); });
            continue;
        }
        // Describes the contact from the side of self. The points are stored as seen from a, so
        // for b the normals and the relative velocity are reversed and the two colliders trade
        // places.
        auto describe = [](Collider& self, Collider& other, const std::vector<ContactPoint>& points, Vec3 rel,
                           bool flip) {
            Collision collision;
            collision.collider = &other;
            collision.rigidbody = other.attachedRigidbody();
            collision.gameObject = &other.sceneObject();
            collision.transform = &other.transform();
            collision.relativeVelocity = flip ? -rel : rel;
            collision.contacts = points;
            for (ContactPoint& p : collision.contacts) {
                p.thisCollider = &self;
                p.otherCollider = &other;
                if (flip) p.normal = -p.normal;
            }
            return collision;
        };
        // Both descriptions are finished before the first hook, so what a's components do cannot
        // change what b's are told.
        const Collision forA = describe(*a, *b, event.points, event.relativeVelocity, false);
        const Collision forB = describe(*b, *a, event.points, event.relativeVelocity, true);
        Deliver(receiversA, event.a, event.b, [&](Component& c) { c.OnCollisionEnter(forA); });
        Deliver(receiversB, event.b, event.a, [&](Component& c) { c.OnCollisionEnter(forB); });
    }
}

// ---- queries ----

namespace {

// Judges a single collider, where the callbacks below have only judged its whole actor. The layers
// of an actor's colliders can differ, so passing the actor's joined mask is not enough. Disabled
// colliders are refused here too.
bool Accepts(const PhysicsActor* actor, const Collider* collider, LayerMask mask, QueryTriggers triggers) {
    if (!actor || !collider) return false;
    if (actor->kind == PhysicsActor::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
    if (!collider->isActiveAndEnabled()) return false;
    return (mask & LayerBit(collider->sceneObject().layer())) != 0;
}

// Only lists what the broadphase comes across. It borrows the scratch list in Impl and clears it,
// which saves an allocation per cast but allows one sphere cast at a time.
struct SweepCandidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& found;
    explicit SweepCandidates(std::vector<const btCollisionObject*>& list) : found(list) { found.clear(); }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Entry distance of a ray (unit direction) into a sphere; false when it misses,
// starts inside or enters beyond maxT.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& center, float r, float maxT, float& t) {
    // Solves |m + t d| = r for t. From the origin along x to a sphere of radius 1 at (5, 0, 0), b
    // = -5 and c = 24, so disc = 1 and t = 5 - 1 = 4.
    const Vec3 m = o - center;
    const float b = glm::dot(m, d);
    const float c = glm::dot(m, m) - r * r;
    // c is zero or less when the start lies on or inside the sphere, and a positive b means the
    // ray is moving away from the centre.
    if (c <= 0.0f || b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // t has been written even if the answer is false, so callers may use it only after true.
    return t >= 0.0f && t <= maxT;
}

// The same for a capsule: the segment a-b grown by r.
bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT, float& t) {
    const Vec3 ba = b - a, oa = o - a;
    const float baba = glm::dot(ba, ba);
    // A segment without length is a sphere, and the divisions by baba below would fail.
    if (baba < 1e-12f) return RaySphere(o, d, a, r, maxT, t);
    const float along = std::clamp(glm::dot(oa, ba) / baba, 0.0f, 1.0f);
    const Vec3 nearest = a + ba * along - o;
    // Measured to the nearest point of the segment, so it covers the caps as well as the side.
    if (glm::dot(nearest, nearest) <= r * r) return false;  // starts inside
    const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
                oaoa = glm::dot(oa, oa);
    // A is |ba| squared times the squared sine of the angle between ray and axis. It vanishes for
    // a ray along the axis, which can only enter through a cap, so the side is skipped.
    const float A = baba - bard * bard;
    float best = maxT;
    bool found = false;
    if (A > 1e-9f) {
        const float B = baba * rdoa - baoa * bard;
        const float C = baba * oaoa - baoa * baoa - r * r * baba;
        const float h = B * B - A * C;
        if (h >= 0.0f) {
            const float side = (-B - std::sqrt(h)) / A;
            // y is the place along the axis, scaled by |ba| squared, so 0 to baba covers the
            // straight part. For a = (5, -1, 0), b = (5, 1, 0), r = 1 and a ray from the origin
            // along x, A = 4, B = -20 and C = 96 give side = 4 and y = 2, inside 0..4.
            const float y = baoa + side * bard;
            if (side >= 0.0f && side <= best && y > 0.0f && y < baba) {
                best = side;
                found = true;
            }
        }
    }
    float cap;
    // Each cap is tested with the best distance so far as its limit, so it replaces an earlier hit
    // only if it is no farther. The local variable is needed because RaySphere writes its result
    // even on a miss.
    if (RaySphere(o, d, a, r, best, cap)) best = cap, found = true;
    if (RaySphere(o, d, b, r, best, cap)) best = cap, found = true;
    if (found) t = best;
    return found;
}

// A moving sphere against a box, in the box's space: a ray against the box
// grown by r, with rounded edges and corners (the box's edges as capsules).
bool RayRoundedBox(const Vec3& o, const Vec3& d, const Vec3& h, float r, float maxT, float& t) {
    // The distance to the plain box, per axis and zero where o is within it. Within r of the box
    // the moving sphere already touches it.
    const Vec3 outside = glm::max(glm::abs(o) - h, Vec3(0.0f));
    if (glm::dot(outside, outside) <= r * r) return false;  // starts inside
    const Vec3 e = h + Vec3(r);
    // Clips the ray against the three pairs of planes of the grown box; what remains between tmin
    // and tmax is inside all of them. With h = 1, r = 0.5 and a start at x = -5 along x, the entry
    // is at (-1.5 + 5) / 1 = 3.5. Starting tmin at 0 rules out a box behind the ray.
    float tmin = 0.0f, tmax = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            // A ray parallel to this pair of planes either misses them for good or sets no limit;
            // dividing by d[i] would not work.
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        float t1 = (-e[i] - o[i]) / d[i], t2 = (e[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    const Vec3 p = o + d * tmin;
    int outsideAxes = 0;
    for (int i = 0; i < 3; ++i) outsideAxes += (p[i] < -h[i] || p[i] > h[i]) ? 1 : 0;
    // Beyond the plain box on one axis only, the ray has entered through a flat face, where the
    // grown box is exact.
    if (outsideAxes <= 1) {
        t = tmin;
        return true;
    }
    // In an edge or corner region: the rounded part is a capsule along each box edge there.
    bool found = false;
    float best = maxT;
    // An edge along one axis matters only if p is outside on the two others, so an edge region
    // tests one capsule and a corner region three. Entering the box above at (-1.5, 1.3, 0), the
    // ray meets the edge at x = -1, y = 1 at 3.6 and not 3.5, because 0.4 and 0.3 make up the
    // radius of 0.5.
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 corner;
        bool edgeRegion = true;
        for (int i = 0; i < 3; ++i) {
            if (i == axis) continue;
            if (p[i] < -h[i])
                corner[i] = -h[i];
            else if (p[i] > h[i])
                corner[i] = h[i];
            else
                edgeRegion = false;
        }
        if (!edgeRegion) continue;
        Vec3 a = corner, b = corner;
        a[axis] = -h[axis];
        b[axis] = h[axis];
        float edge;
        if (RayCapsule(o, d, a, b, r, best, edge)) best = edge, found = true;
    }
    if (found) t = best;
    return found;
}

// A sphere of radius r moving from o along d meets the shape at distance t, with
// the surface normal there; false for anything else (starting inside included).
bool SweepSphere(const btCollisionShape& shape, const btTransform& pose, const Vec3& o, const Vec3& d,
                 float r, float maxT, float& t, Vec3& normal) {
    // Works on the shapes MakeShape produces, each grown by r and tested as a ray; any other shape
    // type is never hit. d must have unit length for t to be a distance.
    const Vec3 center = FromBt(pose.getOrigin());
    const btMatrix3x3& basis = pose.getBasis();
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float radius = static_cast<const btSphereShape&>(shape).getRadius();
            if (!RaySphere(o, d, center, radius + r, maxT, t)) return false;
            normal = glm::normalize(o + d * t - center);
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // The segment between the cap centres, in world space: the body's rotated up axis
            // times half the straight length.
            const Vec3 axis = FromBt(basis.getColumn(capsule.getUpAxis())) * capsule.getHalfHeight();
            const Vec3 a = center - axis, b = center + axis;
            if (!RayCapsule(o, d, a, b, capsule.getRadius() + r, maxT, t)) return false;
            const Vec3 at = o + d * t;
            const Vec3 ab = b - a;
            const float along =
                std::clamp(glm::dot(at - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
            normal = glm::normalize(at - (a + ab * along));
            return true;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const Vec3 half = FromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            // Into the box's space: the basis is a pure rotation, so its transpose undoes it.
            const Vec3 lo = FromBt(ToBt(o - center) * basis), ld = FromBt(ToBt(d) * basis);
            if (!RayRoundedBox(lo, ld, half, r, maxT, t)) return false;
            const Vec3 at = lo + ld * t;
            // Clamping gives the point of the box nearest to the sphere's centre, so the normal is
            // right for faces, edges and corners alike, and is then turned back to world space.
            Vec3 away = at - glm::clamp(at, -half, half);
            if (glm::dot(away, away) < 1e-12f) away = -ld;
            normal = FromBt(basis * ToBt(glm::normalize(away)));
            return true;
        }
        default:
            return false;
    }
}

// Keeps the nearest hit that passes the filters. Bullet calls needsCollision for a whole object
// before testing its shape and addSingleResult for each hit on it, where the single collider is
// checked.
struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    Collider* collider = nullptr;
    btVector3 normal;
    RayCallback(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsActor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!actor || actor->empty) return false;
        if (actor->kind == PhysicsActor::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
        return (actor->layerBits & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsActor* actor = ActorOf(r.m_collisionObject);
        Collider* c =
            actor ? actor->colliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : nullptr;
        // Handing back the present fraction leaves the ray as long as it was, so a refused hit
        // does not block the ones behind it.
        if (!Accepts(actor, c, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // Bullet may deliver the normal in the object's own space, and then the object's rotation
        // turns it to world space.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    Collider* collider = nullptr;
    btVector3 normal, point;
    SweepCallback(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsActor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!actor || actor->empty) return false;
        if (actor->kind == PhysicsActor::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
        return (actor->layerBits & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const PhysicsActor* actor = ActorOf(r.m_hitCollisionObject);
        Collider* c =
            actor ? actor->colliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : nullptr;
        if (!Accepts(actor, c, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Receives the contact points between the probe of OverlapSphere and the scene, and turns them
// into a list of distinct colliders.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Collider*> found;
    OverlapCallback(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsActor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!actor || actor->empty) return false;
        if (actor->kind == PhysicsActor::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
        return (actor->layerBits & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet reports close points before the surfaces meet; only distance 0 or less is
        // overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe sphere is one of the two; the other is what it touches.
        const PhysicsActor* a0 = ActorOf(w0->getCollisionObject());
        const PhysicsActor* a1 = ActorOf(w1->getCollisionObject());
        const PhysicsActor* actor = a0 ? a0 : a1;
        const int index = a0 ? index0 : index1;
        Collider* c = actor ? actor->colliderAt(index) : nullptr;
        if (Accepts(actor, c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

}  // namespace

// Fills hit with the first collider along the ray and leaves it untouched when there is none. A
// direction of nearly zero length, or a distance that is not above zero, finds nothing.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (length < 1e-8f || !(maxDistance > 0.0f)) return false;
    SyncStructure();
    // Multiplying infinity by a zero component would give NaN, so an unlimited ray gets a long but
    // finite end.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vec3 dir = direction / length;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback callback(mask, triggers);
    impl_->dynamics.rayTest(from, to, callback);
    if (!callback.collider) return false;
    hit.collider = callback.collider;
    hit.rigidbody = callback.collider->attachedRigidbody();
    hit.distance = callback.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(callback.normal));
    return true;
}

// Moves a sphere along a line and reports the first collider it touches. A collider the sphere
// overlaps at the start is not reported, because SweepSphere refuses it. hit is written only on
// success.
bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, LayerMask mask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (length < 1e-8f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    SyncStructure();
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vec3 dir = direction / length;
    // The broadphase finds what the swept sphere's bounds pass; the shapes we use
    // are all spheres, capsules and boxes, which a moving sphere meets exactly
    // where a ray meets the shape grown by the radius.
    SweepCandidates candidates(impl_->candidates);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    for (int i = 0; i < 3; ++i) {
        // The inverse direction is used by the broadphase's slab test; the large value takes the
        // place of a division by zero. As dir has unit length, m_lambda_max is a plain distance.
        candidates.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0.0f;
    }
    candidates.m_lambda_max = reach;
    const btVector3 grow(radius, radius, radius);
    // For a radius of 0.5 the single box is used up to a reach of 4. It may list more objects than
    // the ray walk would, but the exact test below sorts them out.
    if (reach <= 4.0f * radius + 2.0f) {
        // Short probes (the usual look-ahead) are cheaper as one box around the whole sweep.
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        impl_->broadphase.aabbTest(lo - grow, hi + grow, candidates);
    } else {
        impl_->broadphase.rayTest(from, to, candidates, -grow, grow);
    }

    float best = reach;
    Collider* bestCollider = nullptr;
    Vec3 bestNormal(0.0f);
    for (const btCollisionObject* object : candidates.found) {
        const PhysicsActor* actor = ActorOf(object);
        if (!actor || actor->empty) continue;
        if (actor->kind == PhysicsActor::Kind::Trigger && triggers == QueryTriggers::Ignore) continue;
        if ((actor->layerBits & mask) == 0) continue;
        const btCollisionShape* root = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        const bool compound = root->isCompound();
        const int children = compound ? static_cast<const btCompoundShape*>(root)->getNumChildShapes() : 1;
        for (int i = 0; i < children; ++i) {
            Collider* c = actor->colliderAt(i);
            if (!Accepts(actor, c, mask, triggers)) continue;
            const btCollisionShape* shape = root;
            // A child's world pose is its offset applied after the object's pose; a shape that is
            // itself the root uses the object's pose as it is.
            btTransform world = pose;
            if (compound) {
                const auto* cs = static_cast<const btCompoundShape*>(root);
                shape = cs->getChildShape(i);
                world = pose * cs->getChildTransform(i);
            }
            float t;
            Vec3 normal;
            // best shrinks with every hit and serves as the limit for the shapes that follow, so
            // the order of the candidates does not matter except between equal distances.
            if (SweepSphere(*shape, world, origin, dir, radius, best, t, normal) && t < best) {
                best = t;
                bestCollider = c;
                bestNormal = normal;
            }
        }
    }
    if (!bestCollider) return false;
    hit.collider = bestCollider;
    hit.rigidbody = bestCollider->attachedRigidbody();
    hit.distance = best;
    hit.normal = bestNormal;
    // From the centre of the stopped sphere, one radius back along the normal: radius 0.5 cast
    // along x at a sphere of radius 1 at x = 5 stops at 3.5 and touches at 4.
    hit.point = origin + dir * best - bestNormal * radius;
    return true;
}

// Tests a temporary sphere against the world without adding it, so the simulation is not
// disturbed. The pointers returned are not owned by the caller, and each collider appears once.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    if (!(radius > 0.0f)) return {};
    SyncStructure();
    btSphereShape probe(radius);
    btCollisionObject object;
    object.setCollisionShape(&probe);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(mask, triggers);
    impl_->dynamics.contactTest(&object, callback);
    return callback.found;
}

}  // namespace engine
