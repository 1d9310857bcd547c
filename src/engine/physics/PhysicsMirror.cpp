// Keeping the simulation in step with the scene: actors for the colliders
// and bodies the scene holds, constraints for its joints, and poses pushed in
// before a step and pulled out after it.
#include <cmath>
#include <map>

#include "engine/physics/PhysicsInternals.h"

namespace engine {

namespace {

// Allows 0.0001 units of distance (1e-8 squared) and about 0.004 radians of turn, so rounding
// doesn't pass for a move. The absolute value is needed because q and -q are the same rotation.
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
    // A mirrored object has negative scale, but a shape's size can't be negative.
    const Vec3 scale = glm::abs(collider.transform().lossyScale());
    switch (collider.shape()) {
        case ColliderShape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(collider);
            // A sphere can't be stretched, so the largest axis decides: radius 0.5 under scale (1,
            // 2, 3) becomes 1.5.
            return std::make_unique<btSphereShape>(std::max(0.001f, s.radius() * MaxAbs(scale)));
        }
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(collider);
            // Bullet takes half extents: size 2 under scale 3 gives 3. The floor keeps a flat box
            // from having no thickness.
            const Vec3 half = glm::max(glm::abs(b.size()) * scale * 0.5f, Vec3(0.001f));
            return std::make_unique<btBoxShape>(ToBt(half));
        }
        case ColliderShape::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            const int axis = c.direction();
            const float along = scale[axis];
            // The modulo picks the two axes across the capsule; for axis 1 they are 2 and 0. The
            // larger one sets the radius, since the cross-section must stay round.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::max(0.001f, c.radius() * across);
            // Bullet's length leaves out the caps. Height 2 and radius 0.5 give 1; a height under
            // two radii gives 0, which is a sphere.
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
    // For unit vectors, 1 + cos and the cross product are in the ratio of the half angle's cosine
    // and sine, so normalizing gives the rotation. At 90 degrees d is 0 and w becomes 0.707, the
    // cosine of 45. Opposite vectors leave nothing to normalize, so SyncStructure replaces the
    // result in that case.
    const float d = glm::dot(a, b);
    if (d > 0.99999f) return Quat(1, 0, 0, 0);
    const Vec3 axis = glm::cross(a, b);
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

// A root object has depth 0. SyncStructure sorts bodies by this value.
int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

}  // namespace

// Owner scale is baked into the shapes and centres, so the offsets hold only rotation and
// translation, as a Bullet transform does. Null entries in the collider list are allowed and are
// dropped on the way.
void PhysicsWorld::Impl::BuildShape(PhysicsActor& actor) {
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
        // The collider's pose as seen from the owner: with no rotation, an owner at x = 5 and a
        // centre at x = 7 give an offset of 2.
        offsets.push_back(ToBt(inverseRot * (worldCenter - ownerPos), inverseRot * t.rotation()));
        shapes.push_back(MakeShape(*c));
        actor.layerBits |= LayerBit(c->sceneObject().layer());
    }
    // The loop above made no shape for a gap, so removing the gaps lines up collider i with child
    // shape i. ColliderAt relies on this to turn a contact's child index into a collider.
    std::erase(actor.colliders, nullptr);
    for (size_t i = 0; i < actor.colliders.size(); ++i) {
        actor.colliders[i]->actor_ = &actor;
        actor.colliders[i]->childIndex_ = static_cast<int>(i);
    }
    actor.empty = shapes.empty();
    // A lone shape that sits on the owner's origin without rotation needs no compound around it.
    // Contacts then may carry no child index, which ColliderAt answers with the only collider.
    const bool direct = shapes.size() == 1 && offsets[0].getOrigin().length2() < 1e-12f &&
                        std::abs(offsets[0].getRotation().getW()) > 1.0f - 1e-6f;
    std::unique_ptr<btCollisionShape> root;
    if (direct) {
        root = std::move(shapes[0]);
        shapes.clear();
    } else {
        // A compound doesn't own its children; actor.shapes keeps them alive.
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
    // The object is switched to the new shape before the assignment below frees the old one. The
    // old compound likewise goes before its children.
    if (actor.object) actor.object->setCollisionShape(root.get());
    actor.root = std::move(root);
    actor.shapes = std::move(shapes);
    actor.shapeDirty = false;
    actor.lastPosition = ownerPos;
    actor.lastRotation = ownerRot;
}

// Brings actors and constraints in line with the registered components, in passes: assign
// colliders, replace outdated static and trigger actors, take colliders from former owners, build
// or rebuild bodies, then connect joints. Joints come last because they need both bodies' actors.
void PhysicsWorld::SyncStructure() {
    Impl& im = *impl_;
    if (!im.structureDirty) return;
    // Cleared before the work, so that a nested call from ApplyBody returns at once.
    im.structureDirty = false;

    // Which body does each solid collider belong to now?
    std::map<Rigidbody*, std::vector<Collider*>, ByCreation> wanted;
    // Makes an entry even for a body without colliders, so it still gets an actor, or is rebuilt
    // as empty after losing its last one.
    for (Rigidbody* b : im.bodies) wanted[b];
    std::vector<Collider*> loose;  // static colliders and triggers
    for (Collider* c : im.colliders) {
        Rigidbody* owner = nullptr;
        // The nearest Rigidbody wins, starting at the collider's own object and going up through
        // its parents.
        for (SceneObject* o = &c->sceneObject(); o && !owner; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_ == this) {
                    owner = rb;
                    break;
                }
        // A trigger keeps an actor of its own even under a body, since it must not add to the
        // body's solid shape; the body is only noted as triggerBody.
        if (owner && !c->isTrigger()) {
            wanted[owner].push_back(c);
        } else {
            loose.push_back(c);
            PhysicsActor* actor = c->actor_;
            const auto kind = c->isTrigger() ? PhysicsActor::Kind::Trigger : PhysicsActor::Kind::Static;
            if (actor && (actor->kind != kind || actor->shapeDirty || actor->triggerBody != owner)) {
                if (actor->kind == PhysicsActor::Kind::Body) {
                    // Leaves a gap instead of erasing, so the other colliders keep their indices
                    // until the body is rebuilt further down.
                    std::replace(actor->colliders.begin(), actor->colliders.end(), c,
                                 static_cast<Collider*>(nullptr));
                    actor->shapeDirty = true;
                    c->actor_ = nullptr;
                } else {
                    // Also clears c->actor_, so the block below makes a fresh actor.
                    im.DestroyActor(actor);
                }
            }
            if (!c->actor_) {
                auto made = std::make_unique<PhysicsActor>();
                made->kind = kind;
                made->triggerBody = kind == PhysicsActor::Kind::Trigger ? owner : nullptr;
                made->owner = &c->sceneObject();
                // Keeps the index inside the 32 rows of the collision matrix: layer 33 would
                // become 1.
                made->layer = c->sceneObject().layer() & 31;
                made->colliders = {c};
                made->object = std::make_unique<btCollisionObject>();
                // The actor stays at the same address when its unique_ptr moves into the list, so
                // this pointer remains valid.
                made->object->setUserPointer(made.get());
                im.BuildShape(*made);
                made->object->setWorldTransform(
                    ToBt(made->owner->transform().position(), made->owner->transform().rotation()));
                made->object->setFriction(c->friction());
                made->object->setRestitution(c->bounciness());
                if (kind == PhysicsActor::Kind::Trigger) {
                    // Overlaps are still found but push nothing, and the pose comes from the
                    // scene.
                    made->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                                    btCollisionObject::CF_KINEMATIC_OBJECT);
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
                    // A static or trigger actor carries a single collider, so it has no purpose
                    // once that collider joins a body.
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
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, made->root.get());
            // Damps the last slow wobble of light jointed parts so that a fallen figure can sleep.
            info.m_additionalDamping = true;
            made->object = std::make_unique<btRigidBody>(info);
            made->object->setUserPointer(made.get());
            actor = made.get();
            // Must be set before ApplyBody, which would otherwise find no actor and return without
            // adding the body to the world.
            body->actor_ = actor;
            im.actors.push_back(std::move(made));
            im.bodyOrder.push_back(actor);
            orderChanged = true;
            // ApplyBody puts it into the world with its pose, flags and velocities.
            ApplyBody(*body);
            continue;
        }
        // Gaps are left out of the comparison; a shape that lost a collider is caught by
        // shapeDirty.
        std::vector<Collider*> current = actor->colliders;
        std::erase(current, nullptr);
        if (actor->shapeDirty || current != list) {
            // Leaving the world drops the broadphase pairs and contacts that belong to the old
            // shape. ApplyBody then computes the inertia of the new one and puts the body back.
            im.RemoveFromWorld(*actor);
            actor->colliders = list;
            im.BuildShape(*actor);
            actor->rigid()->setCollisionShape(actor->root.get());
            ApplyBody(*body);
        }
    }
    if (orderChanged) {
        for (PhysicsActor* a : im.bodyOrder) a->depth = Depth(*a->owner);
        // PullTransforms writes poses in this order. If a child came first, writing its parent
        // afterwards would carry it away from its simulated pose. Bodies of equal depth keep their
        // order.
        std::stable_sort(im.bodyOrder.begin(), im.bodyOrder.end(),
                         [](const PhysicsActor* x, const PhysicsActor* y) { return x->depth < y->depth; });
    }

    // Joints whose two bodies are both in the simulation.
    for (Joint* j : im.joints) {
        if (j->joint_) continue;
        Rigidbody* own = nullptr;
        for (const auto& comp : j->sceneObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_ == this) own = rb;
        Rigidbody* other = j->connectedBody();
        // A joint that can't be built yet is passed over and tried again on the next structure
        // sync.
        if (!own || !other || other->physics_ != this || !own->actor_ || !other->actor_ || own == other)
            continue;
        PhysicsActor* a = own->actor_;
        PhysicsActor* b = other->actor_;
        // Frames are worked out once and kept, so a constraint that is dropped and made again
        // holds the original arrangement and not the pose of that moment.
        if (!j->hasFrames_) {
            // The frame, in world space now, seen from each body.
            const Transform& t = j->transform();
            // An axis of almost no length can't be normalized, so x stands in.
            const Vec3 axis = glm::length(j->axis()) > 1e-6f ? glm::normalize(j->axis()) : Vec3(1, 0, 0);
            const Vec3 worldAnchor = t.TransformPoint(j->anchor());
            const Vec3 worldAxis = t.rotation() * axis;
            const Vec3 from = j->frameAxis();
            Quat frame = RotationBetween(from, worldAxis);
            // A half turn about y reverses x or z, covering the opposite case that RotationBetween
            // can't solve.
            if (glm::dot(from, worldAxis) < -0.9999f) frame = glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
            const Transform& ta = a->owner->transform();
            const Transform& tb = b->owner->transform();
            // Both bodies see the same world frame, so the joint starts without error. Unrotated,
            // an anchor at x = 3 and a body at x = 1 give 2.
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
            c->setLimit(glm::radians(h->lowLimit()), glm::radians(h->highLimit()), 0.9f, 0.3f, 1.0f);
            pj->constraint = std::move(c);
        } else if (auto* cone = dynamic_cast<ConeTwistJoint*>(j)) {
            auto c = std::make_unique<btConeTwistConstraint>(*a->rigid(), *b->rigid(), frameA, frameB);
            c->setLimit(glm::radians(cone->swingLimit1()), glm::radians(cone->swingLimit2()),
                        glm::radians(cone->twistLimit()), 0.9f, 0.3f, 1.0f);
            pj->constraint = std::move(c);
        } else {
            // Any other joint only pins the two anchor points together and leaves rotation free,
            // so just the origins are used.
            pj->constraint = std::make_unique<btPoint2PointConstraint>(
                *a->rigid(), *b->rigid(), frameA.getOrigin(), frameB.getOrigin());
        }
        // Bullet's flag disables collision between the linked bodies, hence the negation.
        // LayerFilter respects it through checkCollideWith.
        im.dynamics.addConstraint(pj->constraint.get(), !j->enableCollision());
        // Both actors list the joint so that DestroyActor can remove the constraint before either
        // body is freed.
        a->joints.push_back(pj.get());
        b->joints.push_back(pj.get());
        j->joint_ = pj.get();
        im.constraints.push_back(std::move(pj));
    }
}

// Runs before a step or query and hands scene poses to the simulation. SyncStructure should have
// run first, since only existing actors are visited.
void PhysicsWorld::PushTransforms() {
    Impl& im = *impl_;
    for (auto& owned : im.actors) {
        PhysicsActor& actor = *owned;
        SceneObject& owner = *actor.owner;
        if ((owner.layer() & 31) != actor.layer) {
            actor.layer = owner.layer() & 31;
            actor.layerBits = LayerBit(actor.layer);
            for (Collider* c : actor.colliders)
                if (c) actor.layerBits |= LayerBit(c->sceneObject().layer());
            if (actor.inWorld) {
                // The broadphase asks LayerFilter only when a pair is formed, so the actor is
                // taken out and added again to have its pairs judged by the new layer.
                im.RemoveFromWorld(actor);
                im.AddToWorld(actor);
                if (actor.dynamic()) actor.rigid()->activate(true);
                if (actor.body && actor.body->isKinematic())
                    actor.rigid()->forceActivationState(DISABLE_DEACTIVATION);
            }
        }
        const Vec3 pos = owner.transform().position();
        const Quat rot = owner.transform().rotation();
        // Compared with the pose last exchanged, so what PullTransforms wrote doesn't count as a
        // move by hand.
        const bool moved = !SamePose(pos, rot, actor.lastPosition, actor.lastRotation);
        if (actor.kind == PhysicsActor::Kind::Body) {
            btRigidBody* rb = actor.rigid();
            // Taken before the step because by the time contacts are handed out, the solver has
            // already changed the velocity.
            actor.velocityBeforeStep =
                actor.body->isKinematic() ? actor.body->velocity() : FromBt(rb->getLinearVelocity());
            if (actor.body->isKinematic()) {
                // The simulation derives the kinematic body's velocity from this move.
                rb->setWorldTransform(ToBt(pos, rot));
            } else if (moved) {
                // Someone placed the dynamic body by hand: take the new pose as it stands.
                rb->setWorldTransform(ToBt(pos, rot));
                // Keeps the jump out of interpolation, where it would look like motion.
                rb->setInterpolationWorldTransform(rb->getWorldTransform());
                rb->activate(true);
            }
        } else if (moved) {
            actor.object->setWorldTransform(ToBt(pos, rot));
            // Without this the broadphase would keep looking for the actor at its old place.
            if (actor.inWorld) im.dynamics.updateSingleAabb(actor.object.get());
        }
        actor.lastPosition = pos;
        actor.lastRotation = rot;
    }
}

// Kinematic bodies are skipped, as their pose comes from the scene.
void PhysicsWorld::PullTransforms() {
    for (PhysicsActor* actor : impl_->bodyOrder) {
        if (!actor->dynamic() || !actor->inWorld) continue;
        btRigidBody* rb = actor->rigid();
        // A sleeping body doesn't move, so its transform is left untouched.
        if (!rb->isActive()) continue;
        const btTransform& t = rb->getWorldTransform();
        const Vec3 pos = FromBt(t.getOrigin());
        const Quat rot = FromBt(t.getRotation());
        actor->owner->transform().SetPositionAndRotation(pos, rot);
        // Read back instead of reusing pos and rot, because going through a parent's space can
        // round the values and PushTransforms would compare against what the scene returns.
        actor->lastPosition = actor->owner->transform().position();
        actor->lastRotation = actor->owner->transform().rotation();
    }
}

// The order matters: new actors must exist before poses are pushed, and bounds are refreshed last
// so that a search without a step sees the current poses.
void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    PushTransforms();
    impl_->dynamics.updateAabbs();
}

}  // namespace engine
