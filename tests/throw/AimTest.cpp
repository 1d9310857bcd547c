/*
 * Checks the geometry that decides which throws get past obstacles to a target. One test measures
 * single points against a footprint with Overlap; the other hands footprints and a ball curve to
 * ClearDrags and looks at which drags remain. The blocks in both come from the Box helper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ThrowWorld.h"
#include "app/ThrowAim.h"
#include "game/pie/BallCurveLine.h"

namespace {

using app::Obstacle;
using engine::Vec3;

// Takes full sizes and stores halves. Yaw turns the axes about y: at 0 the width runs along x,
// while at 90 right becomes (0, 0, -1), so the width lies along z.
Obstacle Box(Vec3 center, float width, float depth, float yaw_degrees, float clearance = 0.35f) {
    const float a = glm::radians(yaw_degrees);
    Obstacle o;
    o.center = center;
    o.right = Vec3(std::cos(a), 0.0f, -std::sin(a));
    o.forward = Vec3(std::sin(a), 0.0f, std::cos(a));
    o.halfWidth = width * 0.5f;
    o.halfDepth = depth * 0.5f;
    o.clearance = clearance;
    return o;
}

struct OverlapCase {
    const char* what;
    Obstacle obstacle;
    Vec3 pie;
    bool touches;
};

TEST(AimObstacle, ThePieTouchesWithinTheClearanceOfTheFootprint) {
    Obstacle person;
    person.clearance = 0.55f;
    // The wall reaches 0.55 + 0.35 = 0.90 sideways, between the 0.85 and 0.95 tried. Its corners
    // are rounded: (0.75, 0.45) lies 0.28 from the corner and touches, (0.85, 0.55) lies 0.42 away
    // and does not.
    const OverlapCase cases[] = {
        {"beside a person", person, {0.5f, 1.0f, 0.0f}, true},
        {"clear of a person", person, {0.6f, 1.0f, 0.0f}, false},
        {"at a wall's side face", Box({0, 0, 0}, 1.1f, 0.5f, 0.0f), {0.85f, 1.0f, 0.0f}, true},
        {"clear of a wall's side", Box({0, 0, 0}, 1.1f, 0.5f, 0.0f), {0.95f, 1.0f, 0.0f}, false},
        {"at a wall's corner", Box({0, 0, 0}, 1.1f, 0.5f, 0.0f), {0.75f, 1.0f, 0.45f}, true},
        {"past a wall's corner", Box({0, 0, 0}, 1.1f, 0.5f, 0.0f), {0.85f, 1.0f, 0.55f}, false},
        {"at the end of a wall turned along the lane", Box({0, 0, 0}, 1.1f, 0.5f, 90.0f), {0.0f, 1.0f, 0.85f}, true},
        {"beside a wall turned along the lane", Box({0, 0, 0}, 1.1f, 0.5f, 90.0f), {0.65f, 1.0f, 0.0f}, false},
    };
    for (const OverlapCase& c : cases)
        EXPECT_EQ(c.obstacle.Overlap(c.pie) > 0.0f, c.touches) << c.what;
}

// The straight throw at a target 12 units ahead passes a deep block standing beside the line;
// turned so that its far end reaches into the line, it stops every throw near the straight one.
TEST(AimObstacle, ADeepBlockTurnedIntoTheLaneStopsTheThrowsItsMiddleWouldLetPass) {
    ThrowWorld w;
    engine::SceneObject* root = w.world.CreateObject("BallCurve");
    auto* curve = root->AddComponent<BallCurveLine>();
    curve->_w_curve.keys = {{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}};
    curve->_l_curve.keys = {{0.0f, 16.0f}, {1.0f, 16.0f}};
    curve->Setup({0, 1, 0}, engine::Quat(1, 0, 0, 0));
    const Vec3 target(0.0f, 1.0f, 12.0f);
    auto straight = [](const std::vector<float>& drags) {
        return std::find_if(drags.begin(), drags.end(), [](float x) { return std::fabs(x) < 0.005f; }) != drags.end();
    };

    // Unturned, the near face is at x = -0.7 and the clearance brings it to -0.35, short of the
    // line at 0. Turned by 30 degrees, the far corner reaches -0.9 + 0.75 + 0.17 = 0.02, across
    // it.
    EXPECT_TRUE(straight(app::ClearDrags(*curve, target, {Box({-0.9f, 0.8f, 6.0f}, 0.4f, 3.0f, 0.0f)})));
    EXPECT_FALSE(straight(app::ClearDrags(*curve, target, {Box({-0.9f, 0.8f, 6.0f}, 0.4f, 3.0f, 30.0f)})));
    EXPECT_FALSE(app::ClearDrags(*curve, target, {Box({-0.9f, 0.8f, 6.0f}, 0.4f, 3.0f, 30.0f)}).empty())
        << "a throw bent round it still gets there";
}

}  // namespace
