// Body state read from and written into the simulation: flags, velocities,
// forces and sleep.
#include <algorithm>

#include "engine/physics/PhysicsInternals.h"

namespace engine {

namespace {

// Works on a body that ApplyBody has taken out of the world, and needs actor.root built already,
// because inertia and the sweep sizes are read from the shape.
void ConfigureRigid(PhysicsActor& actor, const Vec3& gravity) {
    btRigidBody* rb = actor.rigid();
    Rigidbody& body = *actor.body;
    int flags = rb->getCollisionFlags();
    if (body.isKinematic()) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass gives a zero inverse mass, so contacts and joints can't push the body.
        // ApplyBody saves the velocities before they are cleared here.
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet treats mass 0 as static, so the floor keeps a dynamic body dynamic.
        const float mass = std::max(0.001f, body.mass());
        btVector3 inertia(0, 0, 0);
        if (actor.empty) {
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        } else {
            actor.root->calculateLocalInertia(mass, inertia);
        }
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
    }
    // Drag has no upper end but Bullet's damping is the share of velocity lost per second, from 0
    // to 1. Drag 1 becomes 0.5 and drag 3 becomes 0.75.
    const float lin = body.drag() / (1.0f + body.drag());
    const float ang = body.angularDrag() / (1.0f + body.angularDrag());
    rb->setDamping(std::clamp(lin, 0.0f, 1.0f), std::clamp(ang, 0.0f, 1.0f));
    if (body.useGravity()) {
        // Adding a body to the world hands it the world's gravity unless this flag is set, so
        // gravity zero alone would be lost when ApplyBody adds it back.
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(gravity));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    // The huge start value marks a body without a real shape; the test against 1e8 below then
    // keeps its sweep off.
    float smallest = 1e9f;
    if (actor.root && !actor.empty) {
        btVector3 lo, hi;
        actor.root->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        smallest = std::min({extent.x(), extent.y(), extent.z()});
    }
    if (body.collisionDetectionMode() == CollisionDetectionMode::Continuous && smallest < 1e8f) {
        // Sweeping starts once a step moves the body further than half its thinnest side. A side
        // of 1 gives a threshold of 0.5 and a swept sphere of radius 0.4, which stays inside the
        // shape.
        rb->setCcdMotionThreshold(smallest * 0.5f);
        rb->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rb->setCcdMotionThreshold(0.0f);
        rb->setCcdSweptSphereRadius(0.0f);
    }
    // Bullet keeps one friction and one restitution per body, so the first collider speaks for all
    // of them.
    if (!actor.colliders.empty() && actor.colliders[0]) {
        rb->setFriction(actor.colliders[0]->friction());
        rb->setRestitution(actor.colliders[0]->bounciness());
    }
}

}  // namespace

void PhysicsWorld::ApplyBody(Rigidbody& body) {
    if (body.physics_ != this) return;
    if (!body.actor_) SyncStructure();
    PhysicsActor* actor = body.actor_;
    if (!actor) return;
    Impl& im = *impl_;
    btRigidBody* rb = actor->rigid();
    // Must be read before ConfigureRigid changes the flags. A newly made body was constructed with
    // mass 0 and so counts as not dynamic, which is what loads its stored velocities below.
    const bool wasDynamic = !rb->isStaticOrKinematicObject();
    // Flags that change how the pair filter and the islands see the body take a trip out of the world.
    im.RemoveFromWorld(*actor);
    // ConfigureRigid is about to zero the velocities, so they are kept in the component and given
    // back when the body turns dynamic again.
    if (wasDynamic && body.isKinematic()) {
        body.velocity_ = FromBt(rb->getLinearVelocity());
        body.angularVelocity_ = FromBt(rb->getAngularVelocity());
    }
    const Vec3 pos = body.transform().position();
    const Quat rot = body.transform().rotation();
    rb->setWorldTransform(ToBt(pos, rot));
    // Bullet derives a kinematic body's velocity from the gap between these two transforms; a
    // stale one would turn this placement into a burst of speed.
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    actor->lastPosition = pos;
    actor->lastRotation = rot;
    ConfigureRigid(*actor, gravity_);
    im.AddToWorld(*actor);
    if (body.isKinematic()) {
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The plain setter refuses to leave DISABLE_DEACTIVATION, which a body that was kinematic
        // still has, so the state is forced.
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0.0f);
        if (!wasDynamic) {
            rb->setLinearVelocity(ToBt(body.velocity_));
            rb->setAngularVelocity(ToBt(body.angularVelocity_));
        }
        // Comes last so that a sleep asked for before the actor existed wins over the active state
        // and the stored velocities.
        if (body.sleepRequested_) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->forceActivationState(ISLAND_SLEEPING);
        }
    }
    body.sleepRequested_ = false;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const Vec3& velocity, bool angular) {
    if (body.physics_ != this || body.isKinematic()) return;
    if (!body.actor_) SyncStructure();
    if (!body.actor_) return;
    btRigidBody* rb = body.actor_->rigid();
    if (angular) {
        rb->setAngularVelocity(ToBt(velocity));
    } else {
        rb->setLinearVelocity(ToBt(velocity));
    }
    // Setting a zero velocity doesn't wake a sleeping body.
    if (glm::dot(velocity, velocity) > 0.0f) rb->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody& body, const Vec3& force, ForceMode mode, bool torque) {
    if (body.physics_ != this || body.isKinematic()) return;
    if (!body.actor_) SyncStructure();
    if (!body.actor_) return;
    btRigidBody* rb = body.actor_->rigid();
    const btVector3 f = ToBt(force);
    // Bullet doesn't integrate sleeping bodies, so a push without waking would have no effect.
    rb->activate(true);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force:
                rb->applyCentralForce(f);
                break;
            case ForceMode::Acceleration:
                // Bullet divides by mass again, so acceleration 10 on mass 2 becomes force 20 and
                // still yields 10.
                rb->applyCentralForce(f * body.mass());
                break;
            case ForceMode::Impulse:
                rb->applyCentralImpulse(f);
                break;
            case ForceMode::VelocityChange:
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
            // Inverting the inverse gives the world inertia; torque I * f then yields angular
            // acceleration f.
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
    if (!body.actor_) return angular ? body.angularVelocity_ : body.velocity_;
    const btRigidBody* rb = body.actor_->rigid();
    return FromBt(angular ? rb->getAngularVelocity() : rb->getLinearVelocity());
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    if (!body.actor_) return body.sleepRequested_;
    return body.actor_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodySleeping(Rigidbody& body, bool sleeping) {
    if (body.isKinematic()) return;
    // Without an actor the wish is only noted, and ApplyBody carries it out when it sets up the
    // body.
    if (!body.actor_) {
        body.sleepRequested_ = sleeping;
        return;
    }
    btRigidBody* rb = body.actor_->rigid();
    if (sleeping) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(ISLAND_SLEEPING);
    } else {
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0.0f);
    }
}

}  // namespace engine
