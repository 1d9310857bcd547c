/*
 * Pins down the rotation conventions and the parent and child rules of transforms. The first three
 * tests call the free functions EulerToQuat, QuatToEuler and LookRotation; the others build a
 * small object tree in a World of their own, change it, and check poses, parents, child order or
 * enabled state. Rotations are judged by where they send an axis or by the angle between them,
 * since several Euler triples can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/World.h"

using namespace engine;

namespace {

// Compares each component with an absolute tolerance. A failure is reported at the lines in here,
// so tests that loop over a table add a SCOPED_TRACE to tell which case it was.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(Transform, EulerAnglesFollowTheWorldConventions) {
    struct Case {
        const char* what;
        Vec3 euler;
        Vec3 forward;  // where +z ends up
        Vec3 up;       // where +y ends up
    };
    // The last case settles the order. Pitch 90 sends +z to -y, which yaw leaves alone, and sends
    // +y to +z, which yaw 90 then turns to +x. With yaw first, +z would go to +x and pitch would
    // not move it.
    const Case cases[] = {
        {"none", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"positive yaw turns right", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {"positive pitch looks down", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"positive roll tips up to the left", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {"roll applies before pitch before yaw", {90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Quat q = EulerToQuat(c.euler);
        ExpectNear(q * kForward, c.forward);
        ExpectNear(q * kUp, c.up);
    }
}

TEST(Transform, EulerRoundTripsInTheZeroTo360Range) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 45, 5}, {-30, -60, -90}, {80, 270, 180}};
    for (const Vec3& a : angles) {
        const Vec3 back = QuatToEuler(EulerToQuat(a));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The numbers may differ from the input, as -30 cannot come back as -30, so only the
        // rotation they stand for is compared.
        EXPECT_LT(AngleBetween(EulerToQuat(back), EulerToQuat(a)), 0.01f);
    }
}

TEST(Transform, LookRotationPointsForwardAndKeepsUp) {
    // The direction is not of unit length; only where it points matters.
    const Quat q = LookRotation({1, 0, 1});
    ExpectNear(q * kForward, glm::normalize(Vec3(1, 0, 1)));
    ExpectNear(q * kUp, {0, 1, 0});
    // Straight up has no unique roll but must still point the right way.
    ExpectNear(LookRotation({0, 1, 0}) * kForward, {0, 1, 0});
}

TEST(Transform, HierarchyComposesPositionRotationAndScale) {
    World world;
    SceneObject* parent = world.CreateObject("parent");
    SceneObject* child = world.CreateObject("child", parent);
    parent->transform().setLocalPosition({1, 2, 3});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    // The child's (0,0,1) is scaled to (0,0,2), turned by the yaw of 90 to (2,0,0), then moved by
    // (1,2,3) to (3,2,3).
    ExpectNear(child->transform().position(), {3, 2, 3});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    ExpectNear(parent->transform().InverseTransformPoint(child->transform().position()), {0, 0, 1});

    // setPosition takes a world position, so the parent's offset, yaw and scale have to be undone
    // to find the local one.
    child->transform().setPosition({0, 0, 0});
    ExpectNear(child->transform().position(), {0, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    World world;
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    b->transform().setLocalPosition({5, 0, 0});
    b->transform().setLocalEulerAngles({0, 180, 0});
    SceneObject* item = world.CreateObject("item", a);
    item->transform().setLocalPosition({1, 1, 1});

    // With true the world pose stays and the local one is worked out anew: b's offset and half
    // turn must not show.
    item->SetParent(b, true);
    ExpectNear(item->transform().position(), {1, 1, 1});
    // The quaternion takes w first, so this is the identity.
    EXPECT_LT(AngleBetween(item->transform().rotation(), Quat(1, 0, 0, 0)), 0.01f);
    EXPECT_EQ(item->parent(), b);
    EXPECT_EQ(a->transform().childCount(), 0u);

    item->SetParent(a, true);
    item->transform().setLocalPosition({1, 1, 1});
    item->SetParent(b, false);
    ExpectNear(item->transform().localPosition(), {1, 1, 1});
    // The local (1,1,1) is turned by b's yaw of 180 to (-1,1,-1), then moved by 5 along x.
    ExpectNear(item->transform().position(), {4, 1, -1});

    item->SetParent(nullptr);
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_EQ(world.roots().back(), item);
}

TEST(Transform, CannotBecomeItsOwnDescendant) {
    World world;
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b", a);
    // The request is ignored and the tree stays as it was; accepting it would make a cycle with no
    // root.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST(Transform, ReparentingUnderAnInactiveObjectDisablesComponents) {
    World world;
    struct Flag : Component {
        bool on = false;
        void OnEnable() override { on = true; }
        void OnDisable() override { on = false; }
    };
    SceneObject* hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    SceneObject* item = world.CreateObject("item");
    auto* flag = item->AddComponent<Flag>();
    // OnEnable has run by the time AddComponent returns, with no frame in between.
    EXPECT_TRUE(flag->on);
    // The item's own active flag is not touched; its components follow the state of the whole
    // chain above it.
    item->SetParent(hidden);
    EXPECT_FALSE(flag->on);
    item->SetParent(nullptr);
    EXPECT_TRUE(flag->on);
}

TEST(Transform, FindAndSiblingOrder) {
    World world;
    SceneObject* root = world.CreateObject("root");
    SceneObject* first = world.CreateObject("first", root);
    SceneObject* second = world.CreateObject("second", root);
    world.CreateObject("leaf", second);
    EXPECT_EQ(root->Find("second/leaf")->name(), "leaf");
    EXPECT_EQ(root->Find("second/none"), nullptr);
    // Moving second to the front pushes first from index 0 to 1.
    second->transform().setSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &second->transform());
    EXPECT_EQ(first->transform().siblingIndex(), 1u);
}
