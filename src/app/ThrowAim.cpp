#include "app/ThrowAim.h"

#include <algorithm>
#include <cmath>

#include "data/GameConstant.h"
#include "engine/physics/Collider.h"
#include "game/character/SubCharacter.h"
#include "game/level/StageController.h"
#include "game/pie/BallCurveLine.h"

namespace app {
namespace {

using engine::Vec3;

// The level tools (tools/level_geometry.py) draw and check the levels with the same numbers,
// so a stage they pass is one this aim can win.
constexpr float kReach = 0.3f;               // the pie passes this close to the aim point
constexpr float kTargetClear = 0.55f;        // and no closer than this to another target's middle first
constexpr float kBystanderClear = 1.3f;      // nor to a bystander's, whose hands swing a metre out as they talk
constexpr float kBystanderWideClear = 1.5f;  // their arms flung all the way out, where there is room
constexpr float kPieRadius = 0.25f;          // the pie's hit sphere
constexpr float kSceneryMargin = 0.1f;       // room kept between the pie and a wall's face

// How near the path for drag x passes to the target (infinite when it touches an obstacle first).
float Miss(BallCurveLine& curve, float x, const Vec3& target, const std::vector<Obstacle>& obstacles) {
    curve.Evaluate(x);
    float miss = 1e9f;
    for (int k = 1; k <= 240; ++k) {
        Vec3 p, d;
        curve.GetPosition(static_cast<float>(k) / 200.0f, p, d);
        miss = std::fmin(miss, std::hypot(target.x - p.x, target.z - p.z));
        if (miss < kReach) break;
        for (const Obstacle& o : obstacles)
            if (o.Overlap(p) > 0.0f) return 1e9f;
    }
    return miss;
}

}  // namespace

float Obstacle::Overlap(const Vec3& p) const {
    const Vec3 d = p - center;
    const float along_right = std::fabs(d.x * right.x + d.z * right.z);
    const float along_forward = std::fabs(d.x * forward.x + d.z * forward.z);
    const float gap = std::hypot(std::fmax(0.0f, along_right - halfWidth), std::fmax(0.0f, along_forward - halfDepth));
    return clearance - gap;
}

std::vector<Obstacle> StageObstacles(StageController& stage, const SubCharacter* aim, bool wide) {
    std::vector<Obstacle> out;
    for (const auto& c : stage.characters())
        if (SubCharacter* sub = c.get(); sub && sub != aim && !sub->IsDied()) {
            Obstacle person;
            person.center = sub->transform().position();
            person.clearance = sub->isTarget() ? kTargetClear : wide ? kBystanderWideClear : kBystanderClear;
            out.push_back(person);
        }
    // Walls, rocks and breakables by their colliders' footprints, turned as they stand.
    std::vector<engine::Collider*> colliders;
    stage.sceneObject().GetComponentsInChildren<engine::Collider>(colliders);
    for (engine::Collider* c : colliders) {
        if (c->sceneObject().layer() != static_cast<int>(GameConstant::eLayer::MapObject)) continue;
        const engine::Transform& t = c->transform();
        const Vec3 scale = glm::abs(t.lossyScale());
        Obstacle o;
        o.center = t.TransformPoint(c->center());
        o.right = t.right();
        o.forward = t.forward();
        o.clearance = kPieRadius + kSceneryMargin;
        if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
            o.halfWidth = box->size().x * scale.x * 0.5f;
            o.halfDepth = box->size().z * scale.z * 0.5f;
        } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(c)) {
            o.clearance += sphere->radius() * std::max({scale.x, scale.y, scale.z});
        } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c)) {
            o.clearance += capsule->radius() * std::max(scale.x, scale.z);
        }
        out.push_back(o);
    }
    return out;
}

std::vector<float> ClearDrags(BallCurveLine& curve, const Vec3& target, const std::vector<Obstacle>& obstacles,
                              float limit) {
    std::vector<float> out;
    const int steps = static_cast<int>(std::lround(limit * 100.0f));
    for (int i = -steps; i <= steps; ++i) {
        const float x = static_cast<float>(i) * 0.01f;
        if (Miss(curve, x, target, obstacles) <= kReach) out.push_back(x);
    }
    return out;
}

std::optional<float> AimAt(BallCurveLine& curve, const Vec3& target, const std::vector<Obstacle>& obstacles,
                           float preferred) {
    std::optional<float> best_x;
    float best_score = 1e9f;
    for (float x : ClearDrags(curve, target, obstacles)) {
        const float score = Miss(curve, x, target, obstacles) + 0.6f * std::fabs(x - preferred);
        if (score < best_score) {
            best_score = score;
            best_x = x;
        }
    }
    return best_x;
}

}  // namespace app
