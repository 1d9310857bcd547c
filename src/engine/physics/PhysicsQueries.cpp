// Ray, sphere and overlap queries against what the simulation holds.
#include <cmath>

#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/SweepGeometry.h"

namespace engine {

namespace {

using sweep::RayCapsule;
using sweep::RayRoundedBox;
using sweep::RaySphere;

// The last check on a single collider, after Wants has let its actor through. An actor's layerBits
// join the layers of all its colliders, so a body with colliders on layers 1 and 4 passes a mask
// for layer 4, and this check then turns away the collider on layer 1. A null collider, such as
// the gap a removed one leaves, is refused.
bool Accepts(const PhysicsActor* actor, const Collider* collider, LayerMask mask, QueryTriggers triggers) {
    if (!actor || !collider) return false;
    if (actor->kind == PhysicsActor::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
    if (!collider->isActiveAndEnabled()) return false;
    return (mask & LayerBit(collider->sceneObject().layer())) != 0;
}

// Whether a query looks at an actor the broadphase found: not at empty bodies, at
// triggers only when asked to, and only on the layers of the mask.
bool Wants(const PhysicsActor* actor, LayerMask mask, QueryTriggers triggers) {
    // An empty body still has a tiny placeholder sphere in the simulation, which must not be
    // reported as a hit.
    if (!actor || actor->empty) return false;
    if (actor->kind == PhysicsActor::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
    return (actor->layerBits & mask) != 0;
}

// Gathers every object the broadphase reports without judging it; SphereCast does the filtering
// afterwards. The list belongs to the caller and is emptied here, so its storage is reused from
// cast to cast and two casts must not fill it at the same time.
struct SweepCandidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& found;
    explicit SweepCandidates(std::vector<const btCollisionObject*>& list) : found(list) { found.clear(); }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// A sphere of radius r moving from o along d meets the shape at distance t, with
// the surface normal there; false for anything else (starting inside included).
bool SweepSphere(const btCollisionShape& shape, const btTransform& pose, const Vec3& o, const Vec3& d,
                 float r, float maxT, float& t, Vec3& normal) {
    const Vec3 center = FromBt(pose.getOrigin());
    const btMatrix3x3& basis = pose.getBasis();
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float radius = static_cast<const btSphereShape&>(shape).getRadius();
            // Growing the target by the moving radius turns the sweep into a ray test: a sphere of
            // radius 1 met by one of radius 0.5 is a ray against radius 1.5.
            if (!RaySphere(o, d, center, radius + r, maxT, t)) return false;
            normal = glm::normalize(o + d * t - center);
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // Bullet's half height leaves out the round caps, so a and b are the centres of the
            // two cap spheres.
            const Vec3 axis = FromBt(basis.getColumn(capsule.getUpAxis())) * capsule.getHalfHeight();
            const Vec3 a = center - axis, b = center + axis;
            if (!RayCapsule(o, d, a, b, capsule.getRadius() + r, maxT, t)) return false;
            const Vec3 at = o + d * t;
            const Vec3 ab = b - a;
            // Finds the point of the segment nearest to the sphere's centre at the moment of
            // contact; the normal runs from there to the centre. The floor of 1e-12 keeps the
            // division finite when a and b coincide.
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
            Vec3 away = at - glm::clamp(at, -half, half);
            // If the centre ends up on the box itself there is no direction away from it, and
            // normalizing a zero vector would give NaN, so the normal points against the motion
            // instead.
            if (glm::dot(away, away) < 1e-12f) away = -ld;
            normal = FromBt(basis * ToBt(glm::normalize(away)));
            return true;
        }
        default:
            return false;
    }
}

// Keeps the nearest accepted hit of a Bullet ray test. m_closestHitFraction shrinks with each
// accepted hit, and returning it tells Bullet how much of the ray is still of interest.
struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    Collider* collider = nullptr;
    btVector3 normal;
    RayCallback(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wants(ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsActor* actor = ActorOf(r.m_collisionObject);
        Collider* c =
            actor ? actor->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : nullptr;
        // A refused collider returns the unchanged fraction, so it does not shorten the ray and
        // cannot hide what lies behind it.
        if (!Accepts(actor, c, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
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
        return Wants(ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const PhysicsActor* actor = ActorOf(r.m_hitCollisionObject);
        Collider* c =
            actor ? actor->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : nullptr;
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

// Collects the colliders that a probe object really overlaps, for OverlapSphere.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Collider*> found;
    OverlapCallback(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wants(ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are merely close; a positive distance means there is
        // still a gap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe sphere is one of the two; the other is what it touches.
        const PhysicsActor* a0 = ActorOf(w0->getCollisionObject());
        const PhysicsActor* a1 = ActorOf(w1->getCollisionObject());
        // The probe carries no actor, so whichever side has one is the scene's object, and the
        // child index has to come from that same side.
        const PhysicsActor* actor = a0 ? a0 : a1;
        const int index = a0 ? index0 : index1;
        Collider* c = actor ? actor->ColliderAt(index) : nullptr;
        // One collider can yield several contact points, yet it is listed once.
        if (Accepts(actor, c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

}  // namespace

// Finds the nearest collider along a ray. The direction may have any length, since it is
// normalized here, and hit is written only when the result is true. Poses are not pushed, so a
// transform moved since the last Step or SyncTransforms may still be met at its old place.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (length < 1e-8f || !(maxDistance > 0.0f)) return false;
    SyncStructure();
    // An infinite reach would make the end point infinite or NaN, so it is cut to a large finite
    // length.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vec3 dir = direction / length;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback callback(mask, triggers);
    impl_->dynamics.rayTest(from, to, callback);
    if (!callback.collider) return false;
    hit.collider = callback.collider;
    hit.rigidbody = callback.collider->attachedRigidbody();
    // The fraction is measured along the whole ray: 0.25 of a reach of 20 is a distance of 5.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(callback.normal));
    return true;
}

// Runs in two stages: the broadphase lists objects whose bounds the sweep may touch, then
// SweepSphere tests each child shape exactly and the nearest hit wins.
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
        // A zero component would divide by zero, so the inverse becomes a very large number. The
        // ray walk through the broadphase reads these fields and m_lambda_max, so they are filled
        // in before it starts.
        candidates.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0.0f;
    }
    candidates.m_lambda_max = reach;
    const btVector3 grow(radius, radius, radius);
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
        if (!Wants(actor, mask, triggers)) continue;
        const btCollisionShape* root = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        const bool compound = root->isCompound();
        const int children = compound ? static_cast<const btCompoundShape*>(root)->getNumChildShapes() : 1;
        for (int i = 0; i < children; ++i) {
            // The child index is also the index into the actor's colliders, which is how a
            // compound's shape leads back to its collider.
            Collider* c = actor->ColliderAt(i);
            if (!Accepts(actor, c, mask, triggers)) continue;
            const btCollisionShape* shape = root;
            btTransform world = pose;
            if (compound) {
                const auto* cs = static_cast<const btCompoundShape*>(root);
                shape = cs->getChildShape(i);
                world = pose * cs->getChildTransform(i);
            }
            float t;
            Vec3 normal;
            // Passing best as the limit lets later shapes give up early. The strict comparison
            // keeps the first of two equal hits and leaves out a hit at exactly the full reach.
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
    // The sphere's centre stops at distance best; the touched point lies one radius from it,
    // against the normal. With radius 0.5, a centre at x = 3.5 and normal (-1, 0, 0), the point is
    // at x = 4.
    hit.point = origin + dir * best - bestNormal * radius;
    return true;
}

// Returns each overlapping collider once, in no particular order, and an empty list for a radius
// that is zero, negative or NaN.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    if (!(radius > 0.0f)) return {};
    SyncStructure();
    btSphereShape probe(radius);
    // A temporary object that is never added to the world; its user pointer stays null, which is
    // how the callback tells it from the scene's objects.
    btCollisionObject object;
    object.setCollisionShape(&probe);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(mask, triggers);
    impl_->dynamics.contactTest(&object, callback);
    return callback.found;
}

}  // namespace engine
