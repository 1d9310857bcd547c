#pragma once
// Choosing a throw by trying drag amounts on the pie's curve: the level
// viewer and the autoplay aim with it.
#include <optional>
#include <vector>

#include "engine/Math.h"

class BallCurveLine;

namespace app {

// Every drag amount in [-limit, limit] (steps of 0.01) whose path passes within
// reach of `target` without passing close to anyone in `others` first.
std::vector<float> ClearDrags(BallCurveLine& curve, const engine::Vec3& target,
                              const std::vector<engine::Vec3>& others, float limit = 1.5f);

// Among those, the one nearest to the target, leaning towards `preferred`.
std::optional<float> AimAt(BallCurveLine& curve, const engine::Vec3& target, const std::vector<engine::Vec3>& others,
                           float preferred);

}  // namespace app
