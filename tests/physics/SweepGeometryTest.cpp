/*
 * Checks how far a ray travels before it enters a sphere, a capsule or a rounded box, then that
 * sphere casts through a PhysicsWorld agree. Sweeping a sphere against a shape is the same as
 * sending a ray at that shape grown by the sphere's radius, so both tests expect the same kind of
 * numbers. Each test walks a table of cases in which a negative distance stands for no hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SweepGeometry.h"

using namespace engine;

TEST(SweepGeometry, EntryDistancesOfRaysIntoGrownShapes) {
    using Sweep = std::function<bool(float maxT, float& t)>;
    const Vec3 z{0, 0, 1};
    const Vec3 half{1, 1, 1};
    struct Case {
        const char* what;
        Sweep sweep;
        float distance;  // below 0: no entry
    };
    const Case cases[] = {
        // A sphere of radius 1 at the origin.
        {"sphere, head on",
         [&](float m, float& t) {
             return sweep::RaySphere({0, 0, -5}, z, {}, 1, m, t);
         },
         4},
        {"sphere, off centre",
         [&](float m, float& t) {
             // 0.6 off centre leaves a half chord of sqrt(1 - 0.36) = 0.8, so the entry is at 5 -
             // 0.8 = 4.2.
             return sweep::RaySphere({0.6f, 0, -5}, z, {}, 1, m, t);
         },
         4.2f},
        {"sphere, passing by",
         [&](float m, float& t) {
             return sweep::RaySphere({1.1f, 0, -5}, z, {}, 1, m, t);
         },
         -1},
        {"sphere, moving away",
         [&](float m, float& t) {
             return sweep::RaySphere({0, 0, 5}, z, {}, 1, m, t);
         },
         -1},
        {"sphere, from inside",
         [&](float m, float& t) {
             // A start inside the shape counts as no entry, not as a hit at 0.
             return sweep::RaySphere({0, 0, 0.5f}, z, {}, 1, m, t);
         },
         -1},
        // The segment (0, -0.5, 0)-(0, 0.5, 0) grown by 0.75.
        {"capsule side",
         [&](float m, float& t) {
             return sweep::RayCapsule({0.5f, 0, -5}, z, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.75f, m, t);
         },
         5.0f - std::sqrt(0.5625f - 0.25f)},
        {"capsule cap",
         [&](float m, float& t) {
             // The ray runs 0.7 above the segment's end, so it meets the cap sqrt(0.5625 - 0.49),
             // about 0.27, before z = 0, at t = 4.73.
             return sweep::RayCapsule({0, 1.2f, -5}, z, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.75f, m, t);
         },
         5.0f - std::sqrt(0.5625f - 0.49f)},
        {"capsule above the cap",
         [&](float m, float& t) {
             return sweep::RayCapsule({0, 1.3f, -5}, z, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.75f, m, t);
         },
         -1},
        {"capsule of no length is a sphere",
         [&](float m, float& t) {
             return sweep::RayCapsule({0.6f, 0, -5}, z, {}, {}, 1, m, t);
         },
         4.2f},
        {"capsule, from inside",
         [&](float m, float& t) {
             return sweep::RayCapsule({0, 0.4f, 0.5f}, z, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.75f, m, t);
         },
         -1},
        // The box of half extents 1 grown by 0.5, rounded at its edges and corners.
        {"box face",
         [&](float m, float& t) {
             return sweep::RayRoundedBox({0, 0, -5}, z, half, 0.5f, m, t);
         },
         3.5f},
        {"box edge",
         [&](float m, float& t) {
             // 0.3 beyond the face in x, on a rounding of 0.5: the edge is met sqrt(0.25 - 0.09) =
             // 0.4 before z = -1, so at 5 - 1 - 0.4 = 3.6.
             return sweep::RayRoundedBox({1.3f, 0, -5}, z, half, 0.5f, m, t);
         },
         3.6f},
        {"box corner",
         [&](float m, float& t) {
             return sweep::RayRoundedBox({1.3f, 1.3f, -5}, z, half, 0.5f, m, t);
         },
         4.0f - std::sqrt(0.25f - 0.18f)},
        {"box, beside the rounding",
         [&](float m, float& t) {
             // This would hit a sharp box of half extent 1.5, but 0.45 out both ways gives 0.405
             // against a squared radius of 0.25, so the rounded corner is missed.
             return sweep::RayRoundedBox({1.45f, 1.45f, -5}, z, half, 0.5f, m, t);
         },
         -1},
        {"box, parallel outside",
         [&](float m, float& t) {
             return sweep::RayRoundedBox({1.6f, 0, -5}, z, half, 0.5f, m, t);
         },
         -1},
        {"box, from inside",
         [&](float m, float& t) {
             return sweep::RayRoundedBox({0, 0, 1.2f}, z, half, 0.5f, m, t);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value no entry can have, so a sweep that reports a hit without writing t fails the
        // check below.
        float t = -7.0f;
        const bool entered = c.sweep(10.0f, t);
        ASSERT_EQ(entered, c.distance >= 0.0f);
        if (!entered) continue;
        EXPECT_NEAR(t, c.distance, 1e-4f);
        // Just short of the entry is out of reach; just past it is still found.
        float again = 0.0f;
        EXPECT_FALSE(c.sweep(c.distance - 0.01f, again));
        EXPECT_TRUE(c.sweep(c.distance + 0.01f, again));
    }
}

// Through the physics world: a sphere cast finds the shapes where the geometry above says.
TEST(SphereCast, MeetsFacesEdgesCornersAndCapsuleCapsWhereTheyAre) {
    World world;
    PhysicsWorld physics(world);
    // A sphere of radius 0.5 (0.25 for the capsule) swept along +z from z = -5.
    SceneObject* box = world.CreateObject("Box");
    box->AddComponent<BoxCollider>()->setSize({2, 2, 2});
    SceneObject* turned = world.CreateObject("Turned");
    // The shapes stand 10 apart in x, so a cast meets just the one it is aimed at.
    turned->transform().setPosition({10, 0, 0});
    // Turns an edge towards the sweep, which puts it sqrt(2) in front of the centre instead of 1.
    turned->transform().setEulerAngles({0, 45, 0});
    turned->AddComponent<BoxCollider>()->setSize({2, 2, 2});
    SceneObject* pill = world.CreateObject("Pill");
    pill->transform().setPosition({20, 0, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    // The height includes both caps, so the inner segment runs from -0.5 to 0.5; with the cast's
    // 0.25 the radius grows to 0.75, the capsule of the first test.
    capsule->setHeight(2.0f);
    // No Step runs in this test, so the sync comes after every shape is placed and before the
    // first cast.
    physics.SyncTransforms();
    struct Case {
        const char* what;
        Vec3 from;
        float radius;
        float distance;  // below 0: a miss
    };
    const Case cases[] = {
        {"face", {0, 0, -5}, 0.5f, 3.5f},
        {"edge", {1.3f, 0, -5}, 0.5f, 5.0f - 1.0f - 0.4f},
        {"corner", {1.3f, 1.3f, -5}, 0.5f, 5.0f - 1.0f - std::sqrt(0.25f - 0.18f)},
        {"beside", {1.6f, 0, -5}, 0.5f, -1},
        {"turned edge first", {10, 0, -5}, 0.5f, 5.0f - std::sqrt(2.0f) - 0.5f},
        {"capsule side", {20.5f, 0, -5}, 0.25f, 5.0f - std::sqrt(0.5625f - 0.25f)},
        {"capsule cap", {20, 1.2f, -5}, 0.25f, 5.0f - std::sqrt(0.5625f - 0.49f)},
        {"capsule beside", {20.8f, 0, -5}, 0.25f, -1},
        {"starting inside", {0, 0, 0.5f}, 0.5f, -1},
    };
    // Long casts and short ones (started 1 m before the contact) take different ways to find candidates.
    for (const bool shortCast : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shortCast ? ", short" : ", long"));
            const bool inside = c.from.z > -1.0f;
            // The edge case has distance 3.6, so its short cast starts 2.6 further on, expects 1
            // and may reach 2. Misses start 3.5 further on, at z = -1.5. The inside case stays
            // put, since the same shift would carry it out of the box.
            const float skip = !shortCast || inside ? 0.0f : (c.distance >= 0.0f ? c.distance - 1.0f : 3.5f);
            const Vec3 from = c.from + Vec3(0, 0, skip);
            const float expected = c.distance - skip;
            RaycastHit hit;
            const bool found = physics.SphereCast(from, c.radius, {0, 0, 1}, shortCast ? 2.0f : 10.0f, hit);
            ASSERT_EQ(found, c.distance >= 0.0f);
            if (!found) continue;
            EXPECT_NEAR(hit.distance, expected, 2e-3f);
            // The contact lies on the moved sphere's surface, along the normal.
            const Vec3 center = from + Vec3(0, 0, hit.distance);
            EXPECT_NEAR(glm::distance(hit.point, center), c.radius, 2e-3f);
            EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-3f);
            // The normal points back against the +z sweep.
            EXPECT_LT(hit.normal.z, 0.0f);
        }
    }
}
