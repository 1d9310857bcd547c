// Contacts: after each step, the pairs that began touching and the colliders
// that entered triggers, handed to the components of the objects involved.
#include <map>

#include "engine/physics/PhysicsInternals.h"

namespace engine {

std::vector<Ref<SceneObject>> PhysicsWorld::Impl::Receivers(Collider& collider) {
    std::vector<Ref<SceneObject>> out{&collider.sceneObject()};
    if (collider.actor_ && collider.actor_->kind == PhysicsActor::Kind::Body &&
        collider.actor_->owner != &collider.sceneObject())
        out.emplace_back(collider.actor_->owner);
    else if (collider.actor_ && collider.actor_->triggerBody &&
             &collider.actor_->triggerBody->sceneObject() != &collider.sceneObject())
        out.emplace_back(&collider.actor_->triggerBody->sceneObject());
    return out;
}

namespace {

// Solid pairs count as touching a little before they interpenetrate: the solver
// keeps resting bodies a hair apart, and the first contact is reported in the
// step that stops the fall, while the approach speed is still known.
constexpr float kTouching = 0.02f;

struct PendingContact {
    Ref<Collider> a, b;  // solid pair, or (trigger, other)
    bool trigger = false;
    std::vector<ContactPoint> points;  // as seen from a
    Vec3 relativeVelocity{0.0f};       // a's minus b's
};

Vec3 VelocityOf(const PhysicsActor* actor) {
    if (!actor || actor->kind != PhysicsActor::Kind::Body) return Vec3(0.0f);
    return actor->velocityBeforeStep;
}

template <typename Call>
void Deliver(const std::vector<Ref<SceneObject>>& receivers, const Ref<Collider>& self,
             const Ref<Collider>& other, Call call) {
    for (const Ref<SceneObject>& receiver : receivers) {
        std::vector<Ref<Component>> components;
        if (SceneObject* o = receiver.get()) {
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

void PhysicsWorld::CollectAndDispatch() {
    Impl& im = *impl_;
    // Both sorted by creation: new contacts are delivered in that order.
    std::map<Impl::Pair, PendingContact, ByCreation> solid;
    std::set<Impl::Pair, ByCreation> triggers;
    const int manifolds = im.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        PhysicsActor* a = ActorOf(m->getBody0());
        PhysicsActor* b = ActorOf(m->getBody1());
        if (!a || !b) continue;
        const bool ta = a->kind == PhysicsActor::Kind::Trigger;
        const bool tb = b->kind == PhysicsActor::Kind::Trigger;
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > (ta || tb ? 0.0f : kTouching)) continue;
            Collider* ca = a->ColliderAt(pt.m_index0);
            Collider* cb = b->ColliderAt(pt.m_index1);
            if (!ca || !cb) continue;
            if (ta && tb) {
                // Either trigger may come first in a manifold; keep one order per pair.
                triggers.insert(ByCreation{}(cb, ca) ? Impl::Pair{cb, ca} : Impl::Pair{ca, cb});
                continue;
            }
            if (ta || tb) {
                triggers.insert(ta ? Impl::Pair{ca, cb} : Impl::Pair{cb, ca});
                continue;
            }
            const bool swap = ByCreation{}(cb, ca);  // the older collider is a
            const Impl::Pair key = swap ? Impl::Pair{cb, ca} : Impl::Pair{ca, cb};
            PendingContact& pending = solid[key];
            if (pending.points.empty()) {
                pending.a = key.first;
                pending.b = key.second;
                const Vec3 va = VelocityOf(a), vb = VelocityOf(b);
                pending.relativeVelocity = swap ? vb - va : va - vb;
            }
            ContactPoint cp;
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
    im.touching.clear();
    for (auto& [key, pending] : solid) im.touching.insert(key);
    im.inTrigger = std::set<Impl::Pair>(triggers.begin(), triggers.end());

    for (PendingContact& event : fresh) {
        Collider* a = event.a.get();
        Collider* b = event.b.get();
        if (!a || !b) continue;
        const auto receiversA = Impl::Receivers(*a);
        const auto receiversB = Impl::Receivers(*b);
        if (event.trigger) {
            Deliver(receiversA, event.a, event.b, [&](Component& c) { c.OnTriggerEnter(*event.b); });
            Deliver(receiversB, event.b, event.a, [&](Component& c) { c.OnTriggerEnter(*event.a); });
            continue;
        }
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
        const Collision forA = describe(*a, *b, event.points, event.relativeVelocity, false);
        const Collision forB = describe(*b, *a, event.points, event.relativeVelocity, true);
        Deliver(receiversA, event.a, event.b, [&](Component& c) { c.OnCollisionEnter(forA); });
        Deliver(receiversB, event.b, event.a, [&](Component& c) { c.OnCollisionEnter(forB); });
    }
}

}  // namespace engine
