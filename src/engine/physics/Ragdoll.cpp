/*
 * Switches a figure's bodies between kinematic and simulated as a group, working from a list of
 * parts that is gathered on Awake and changes only when Refresh runs again.
 */
#include "engine/physics/Ragdoll.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Ragdoll::Awake() {
    Refresh();
}

void Ragdoll::Refresh() {
    std::vector<Rigidbody*> found;
    sceneObject().GetComponentsInChildren<Rigidbody>(found, true);
    parts_.assign(found.begin(), found.end());
    // The first body found decides the state for the whole figure; with no bodies it counts as not
    // physical.
    physical_ = !found.empty() && !found.front()->isKinematic();
}

void Ragdoll::setPhysical(bool physical) {
    physical_ = physical;
    for (const Ref<Rigidbody>& part : parts_) {
        Rigidbody* body = part.get();
        if (!body) continue;
        // The mode changes first: going kinematic saves the current velocity in the body, which
        // the zeros below then overwrite.
        body->setIsKinematic(!physical);
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
    }
}

void Ragdoll::AddVelocity(const Vec3& velocity) {
    for (const Ref<Rigidbody>& part : parts_)
        if (Rigidbody* body = part.get()) body->AddForce(velocity, ForceMode::VelocityChange);
}

std::vector<Collider*> Ragdoll::colliders() const {
    std::vector<Collider*> out;
    for (const Ref<Rigidbody>& part : parts_)
        if (Rigidbody* body = part.get())
            if (auto* c = body->sceneObject().GetComponent<Collider>()) out.push_back(c);
    return out;
}

}  // namespace engine
