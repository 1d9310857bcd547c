#include "app/ThrowAim.h"

#include <cmath>

#include "game/pie/BallCurveLine.h"

namespace app {
namespace {

using engine::Vec3;

constexpr float kReach = 0.3f;   // the pie passes this close to the aim point
constexpr float kClear = 0.55f;  // and no closer than this to anyone else first

// How near the path for drag x passes to the target (infinite when it meets someone else first).
float Miss(BallCurveLine& curve, float x, const Vec3& target, const std::vector<Vec3>& others) {
    curve.Evaluate(x);
    float miss = 1e9f;
    for (int k = 1; k <= 240; ++k) {
        Vec3 p, d;
        curve.GetPosition(static_cast<float>(k) / 200.0f, p, d);
        miss = std::fmin(miss, std::hypot(target.x - p.x, target.z - p.z));
        if (miss < kReach) break;
        for (const Vec3& o : others)
            if (std::hypot(o.x - p.x, o.z - p.z) < kClear) return 1e9f;
    }
    return miss;
}

}  // namespace

std::vector<float> ClearDrags(BallCurveLine& curve, const Vec3& target, const std::vector<Vec3>& others,
                              float limit) {
    std::vector<float> out;
    const int steps = static_cast<int>(std::lround(limit * 100.0f));
    for (int i = -steps; i <= steps; ++i) {
        const float x = static_cast<float>(i) * 0.01f;
        if (Miss(curve, x, target, others) <= kReach) out.push_back(x);
    }
    return out;
}

std::optional<float> AimAt(BallCurveLine& curve, const Vec3& target, const std::vector<Vec3>& others,
                           float preferred) {
    std::optional<float> best_x;
    float best_score = 1e9f;
    for (float x : ClearDrags(curve, target, others)) {
        const float score = Miss(curve, x, target, others) + 0.6f * std::fabs(x - preferred);
        if (score < best_score) {
            best_score = score;
            best_x = x;
        }
    }
    return best_x;
}

}  // namespace app
