#pragma once
// Choosing a throw by trying drag amounts on the pie's curve: the level
// viewer and the autoplay aim with it.
#include <optional>
#include <vector>

#include "engine/Math.h"

class BallCurveLine;
class StageController;
class SubCharacter;

namespace app {

// Something on the stage a pie must not touch on its way, seen from above: a
// rectangle (half extents along its own right and forward axes; zero for a
// point) that the pie's middle keeps `clearance` away from.
struct Obstacle {
    engine::Vec3 center{0.0f};
    engine::Vec3 right{1.0f, 0.0f, 0.0f};
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    float halfWidth = 0.0f;
    float halfDepth = 0.0f;
    float clearance = 0.0f;

    // How far the pie's middle at `p` is inside the clearance (> 0: it touches).
    float Overlap(const engine::Vec3& p) const;
};

// Everyone still standing on the stage but `aim`, and the scenery's colliders as they stand.
// `wide`: bystanders are given the room their arms take when flung out.
std::vector<Obstacle> StageObstacles(StageController& stage, const SubCharacter* aim, bool wide = false);

// Every drag amount in [-limit, limit] (steps of 0.01) whose path passes within
// reach of `target` without touching any obstacle first.
std::vector<float> ClearDrags(BallCurveLine& curve, const engine::Vec3& target,
                              const std::vector<Obstacle>& obstacles, float limit = 1.5f);

// Among those, the one nearest to the target, leaning towards `preferred`.
std::optional<float> AimAt(BallCurveLine& curve, const engine::Vec3& target,
                           const std::vector<Obstacle>& obstacles, float preferred);

}  // namespace app
