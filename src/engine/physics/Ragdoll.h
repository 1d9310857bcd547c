#pragma once
// A figure of jointed parts: animated (every part kinematic, following the
// figure's transforms) or physical (every part dynamic, falling under its
// joints). Sits on the figure's root and finds its parts below it.
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Ragdoll : public Component {
public:
    const char* typeName() const override { return "Ragdoll"; }

    void Awake() override;

    bool isPhysical() const { return physical_; }
    // Switches every part; velocities start from zero either way.
    void setPhysical(bool physical);
    // Gives every part the same velocity change (a push that knocks the figure over).
    void AddVelocity(const Vec3& velocity);

    // Parts in hierarchy order (the torso first for the bodies we make).
    const std::vector<Ref<Rigidbody>>& parts() const { return parts_; }
    std::vector<Collider*> colliders() const;
    // Looks for parts again (after parts were added or removed).
    void Refresh();

private:
    std::vector<Ref<Rigidbody>> parts_;
    bool physical_ = false;
};

}  // namespace engine
