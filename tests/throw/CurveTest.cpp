/*
 * Checks the path a thrown pie follows and the row of dots that previews it. MakeCurve builds a
 * curve whose width and return distance are straight lines, so the expected points can be worked
 * out by hand. A point depends on both the pose and the drag, so tests call Setup, then Evaluate
 * or ShowDots, before they read GetPosition or visibleDotCount.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ThrowWorld.h"
#include "game/pie/BallCurveLine.h"

namespace {

using engine::Vec3;

// A curve with straight-line authoring: the bend at the vertex is 2 x |drag|, the pie is
// back on the centre line at 16 units.
BallCurveLine* MakeCurve(ThrowWorld& w, int dots = 20) {
    engine::SceneObject* root = w.world.CreateObject("BallCurve");
    engine::SceneObject* content = w.world.CreateObject("Dots", root);
    auto* curve = root->AddComponent<BallCurveLine>();
    curve->_dot_content = content;
    for (int i = 0; i < dots; ++i) curve->_dots.emplace_back(w.world.CreateObject("Dot", content));
    // Both keys have slope 2, the same as the rise from 0 to 2, so the segment between them is
    // straight: a drag of 0.25 gives a width of 0.5.
    curve->_w_curve.keys = {{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}};
    curve->_l_curve.keys = {{0.0f, 16.0f}, {1.0f, 16.0f}};
    curve->_target_layer = engine::LayerBit(static_cast<int>(GameConstant::eLayer::Map));
    return curve;
}

struct BendCase {
    float x;
    float bend;  // sideways offset at the vertex (8 units out)
};

class CurveShape : public ::testing::TestWithParam<BendCase> {};

TEST_P(CurveShape, BendsToTheDragSideAndComesBackToTheCentreLine) {
    ThrowWorld w;
    BallCurveLine* curve = MakeCurve(w);
    curve->Setup({0, 1, 0}, engine::Quat(1, 0, 0, 0));
    curve->Evaluate(GetParam().x);
    Vec3 p, d;
    curve->GetPosition(0.0f, p, d);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f) << "leaves from the origin";
    EXPECT_NEAR(p.y, 1.0f, 1e-4f) << "flat in the curve's plane";
    curve->GetPosition(0.5f, p, d);
    EXPECT_NEAR(p.z, 8.0f, 1e-4f);
    EXPECT_NEAR(p.x, GetParam().bend, 1e-3f) << "the vertex is out to the drag's side";
    curve->GetPosition(1.0f, p, d);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f) << "back on the centre line at the return distance";
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
    // 1.25 is 20 units out. A parabola that is zero at 0 and at 16 gives 4 x 1.25 x (1 - 1.25) =
    // -1.25 times the bend, so offset times bend is negative, or 0 when there is no bend.
    curve->GetPosition(1.25f, p, d);
    EXPECT_LE(p.x * GetParam().bend, 1e-4f) << "beyond, the parabola goes over to the other side";
}

INSTANTIATE_TEST_SUITE_P(DragAmounts, CurveShape,
                         ::testing::Values(BendCase{0.0f, 0.0f}, BendCase{0.25f, 0.5f},
                                           BendCase{-0.5f, -1.0f}, BendCase{1.0f, 2.0f},
                                           BendCase{-1.0f, -2.0f}),
                         [](const auto& info) {
                             // gtest takes letters, digits and underscores in these names, so sign
                             // and decimal point are spelled out: -0.5 becomes minus_50.
                             const int hundredths = static_cast<int>(std::lround(info.param.x * 100));
                             return (hundredths < 0 ? "minus_" : "plus_") +
                                    std::to_string(std::abs(hundredths));
                         });

TEST(Curve, FollowsTheCurveNodesPoseAndDirectionOfTravel) {
    ThrowWorld w;
    BallCurveLine* curve = MakeCurve(w);
    // Turned a quarter to the right: forward is world +x.
    curve->Setup({5, 1, 40}, engine::EulerToQuat({0, 90, 0}));
    curve->Evaluate(0.0f);
    Vec3 p, d;
    curve->GetPosition(0.5f, p, d);
    // Half of the 16 units along world +x from x = 5 gives 13, while z stays at 40.
    EXPECT_NEAR(p.x, 13.0f, 1e-3f);
    EXPECT_NEAR(p.z, 40.0f, 1e-3f);
    EXPECT_NEAR(d.x, 1.0f, 1e-4f);
}

TEST(Curve, ACurveGivingNoReturnDistanceFliesStraightInsteadOfDividingByZero) {
    ThrowWorld w;
    BallCurveLine* curve = MakeCurve(w);
    curve->_l_curve.keys = {{0.0f, 0.0f}};
    curve->Setup({0, 1, 0}, engine::Quat(1, 0, 0, 0));
    // NaN and infinity are drags no curve can be read at; they too must end in a finite point on
    // the centre line.
    for (float x : {0.0f, 0.5f, -1.0f, NAN, INFINITY}) {
        curve->ShowDots(x, true);
        Vec3 p, d;
        curve->GetPosition(0.7f, p, d);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z) && std::isfinite(d.x)) << x;
        EXPECT_NEAR(p.x, 0.0f, 1e-4f) << x;
    }
}

struct DotCase {
    float wall_z;  // a wall across the path at this distance; 0: none
    int shown;
};

class DotCutOff : public ::testing::TestWithParam<DotCase> {};

TEST_P(DotCutOff, DotsStopWhereThePathFirstMeetsAnObstacle) {
    ThrowWorld w;
    BallCurveLine* curve = MakeCurve(w, 20);
    if (GetParam().wall_z > 0.0f)
        w.Box("Wall", {0, 1, GetParam().wall_z}, {20, 4, 0.2f}, static_cast<int>(GameConstant::eLayer::Map));
    w.Frame();
    curve->Setup({0, 1, 0}, engine::Quat(1, 0, 0, 0));
    curve->ShowDots(0.0f, true);
    // Dot i stands at 16 x 1.1 x (i + 1) / 20 = 0.88 (i + 1) and looks 0.8 ahead.
    EXPECT_EQ(curve->visibleDotCount(), GetParam().shown);
    curve->HideDots();
    EXPECT_EQ(curve->visibleDotCount(), 0);
}

// The wall is 0.2 thick, so the one at 5 begins at 4.9. The dot at 3.52 looks as far as 4.32 and
// misses it; the next, at 4.40, looks to 5.20, meets it and is the last one shown, which makes
// five. The wall at 40 lies beyond the last dot's look, 17.6 + 0.8 = 18.4.
INSTANTIATE_TEST_SUITE_P(Walls, DotCutOff,
                         ::testing::Values(DotCase{0.0f, 20}, DotCase{5.0f, 5}, DotCase{10.0f, 11},
                                           DotCase{40.0f, 20}),
                         [](const auto& info) {
                             return "wall_at_" + std::to_string(static_cast<int>(info.param.wall_z));
                         });

TEST(Curve, ADotsPreviewThatWasCutShowsAgainWhenTheAimClears) {
    ThrowWorld w;
    BallCurveLine* curve = MakeCurve(w, 20);
    // A post 1 unit to the right at 6 units out blocks only a throw bent to the right.
    w.Box("Post", {1.0f, 1, 6}, {0.4f, 4, 0.4f}, static_cast<int>(GameConstant::eLayer::Map));
    w.Frame();
    curve->Setup({0, 1, 0}, engine::Quat(1, 0, 0, 0));
    // A drag of 0.55 bends by 1.1 at the vertex. At 6 of the 16 units that is 4 x 0.375 x 0.625 x
    // 1.1 = 1.03, inside the post's 0.8 to 1.2; the opposite drag passes at -1.03.
    curve->ShowDots(0.55f, true);
    EXPECT_LT(curve->visibleDotCount(), 20);
    curve->ShowDots(-0.55f, true);
    EXPECT_EQ(curve->visibleDotCount(), 20);
}

}  // namespace
