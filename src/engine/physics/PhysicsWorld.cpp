#include "engine/physics/PhysicsWorld.h"

#include <atomic>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternals.h"

namespace engine {

namespace {

std::vector<PhysicsWorld*>& Instances() {
    static std::vector<PhysicsWorld*> instances;
    return instances;
}

}  // namespace

uint64_t NextPhysicsCreationId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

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
    std::erase(Instances(), this);
    Impl& im = *impl_;
    while (!im.constraints.empty()) im.DropConstraint(im.constraints.back().get());
    while (!im.actors.empty()) im.DestroyActor(im.actors.back().get());
    for (Collider* c : im.colliders) c->physics_ = nullptr;
    for (Rigidbody* b : im.bodies) b->physics_ = nullptr;
    for (Joint* j : im.joints) j->physics_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    for (PhysicsWorld* p : Instances())
        if (&p->world_ == &world) return p;
    return nullptr;
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    gravity_ = gravity;
    impl_->dynamics.setGravity(ToBt(gravity));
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
    if (ignore) {
        matrix_[static_cast<size_t>(a)] &= ~LayerBit(b);
        matrix_[static_cast<size_t>(b)] &= ~LayerBit(a);
    } else {
        matrix_[static_cast<size_t>(a)] |= LayerBit(b);
        matrix_[static_cast<size_t>(b)] |= LayerBit(a);
    }
    if (before == matrix_[static_cast<size_t>(a)]) return;
    // Pairs already found were judged under the old matrix; have them found again.
    for (auto& actor : impl_->actors) {
        if (!actor->inWorld) continue;
        impl_->RemoveFromWorld(*actor);
        impl_->AddToWorld(*actor);
        if (actor->dynamic()) actor->rigid()->activate(true);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (matrix_[static_cast<size_t>(a)] & LayerBit(b)) == 0;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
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
        if (btRigidBody* rb = actor->dynamic() ? actor->rigid() : nullptr) {
            body.velocity_ = FromBt(rb->getLinearVelocity());
            body.angularVelocity_ = FromBt(rb->getAngularVelocity());
        }
        for (Collider* c : actor->colliders)
            if (c) im.ForgetCollider(c);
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
    if (joint.joint_) impl_->DropConstraint(joint.joint_);
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (collider.physics_ != this) return;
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
    if (joint.joint_) impl_->DropConstraint(joint.joint_);
    impl_->structureDirty = true;
}

void PhysicsWorld::Step(World&, float deltaTime) {
    if (deltaTime <= 0.0f) return;
    Impl& im = *impl_;
    SyncStructure();
    PushTransforms();
    im.stepping = true;
    im.dynamics.stepSimulation(deltaTime, 0, deltaTime);
    im.stepping = false;
    PullTransforms();
    CollectAndDispatch();
}

}  // namespace engine
