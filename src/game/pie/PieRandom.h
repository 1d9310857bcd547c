#pragma once
// Random draws of the throw from the run's random numbers, so a seeded run repeats.
#include "engine/Math.h"
#include "engine/World.h"

namespace PieRandom {
// Uniform inside the unit ball (rejection sampling; a handful of draws on average).
inline engine::Vec3 InsideUnitSphere(engine::World& world) {
    for (int i = 0; i < 32; ++i) {
        const engine::Vec3 p{world.RandomRange(-1.0f, 1.0f), world.RandomRange(-1.0f, 1.0f),
                             world.RandomRange(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return engine::Vec3(0.0f);
}
}  // namespace PieRandom
