#pragma once
// The push a pie (or a falling neighbour) gives the body part it strikes:
// one frame later, a velocity change along `velocity`, as strong as the
// player's throw power allows and weakened by the square of the time scale.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "framework/Routine.h"

namespace engine {
class Rigidbody;
}

namespace ImpactPush {
// lerp(PieHitImpactMin, PieHitImpactMax, clamp((power - 100) / 1000, 0, 1)) for the
// saved throw-power level, times the square of the time scale.
float Factor(float time_scale);
Kelvo::Routine AddForceDelayed(engine::Vec3 velocity, engine::Ref<engine::Rigidbody> other_rigidbody);
}  // namespace ImpactPush
