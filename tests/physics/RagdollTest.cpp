/*
 * Checks jointed ragdoll figures by running a World and a PhysicsWorld in fixed steps. Figure
 * builds a tree of kinematic bodies linked by cone and hinge joints, with a Ragdoll on the root
 * that switches the whole set between animated and physical. RagdollScene adds a floor, and its
 * Steps drives world phases and physics in a set order. The tests build figures, switch or push
 * them, step, then measure joint frames, positions and counts. The last test leaves Figure out and
 * presses one bare hinge against its limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"

using namespace engine;

namespace {

// Fifty steps make a simulated second, so the 150 and 400 step runs below last 3 and 8 seconds.
constexpr float kStep = 0.02f;

// Angle in degrees between two rotations' frame axes, and the twist about it.
float AxisAngle(const Quat& a, const Quat& b, const Vec3& axis) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp keeps parallel axes at 0 degrees. The result runs from 0 to 180 and has no sign.
    const float d = glm::clamp(glm::dot(a * axis, b * axis), -1.0f, 1.0f);
    return glm::degrees(std::acos(d));
}

// A small figure in the shape of the game's bodies: a torso, a head on a cone,
// two arms of a cone (shoulder) and a hinge (elbow), two legs the same way.
struct Figure {
    SceneObject* root = nullptr;
    Ragdoll* ragdoll = nullptr;
    std::vector<Joint*> joints;

    Rigidbody* Part(World& world, const char* name, SceneObject* parent, Vec3 local, float radius,
                    float length, float mass) {
        SceneObject* o = world.CreateObject(name, parent);
        o->transform().setLocalPosition(local);
        auto* c = o->AddComponent<CapsuleCollider>();
        c->setRadius(radius);
        c->setHeight(length);
        // Hangs the limb from its origin, which lies at the centre of the upper cap. For the upper
        // arm, radius 0.065 and length 0.2, the centre is at -0.035 and the capsule reaches from
        // +0.065 down to -0.135.
        c->setCenter({0, -length * 0.5f + radius, 0});
        auto* body = o->AddComponent<Rigidbody>();
        body->setMass(mass);
        body->setAngularDrag(0.5f);
        body->setIsKinematic(true);
        return body;
    }

    // The joint lives on the child's object and points at the parent's body. It is also kept in
    // joints, the list ExpectJoinedWithinLimits walks.
    template <typename J>
    J* Join(Rigidbody* child, Rigidbody* parent, Vec3 axis) {
        auto* j = child->sceneObject().AddComponent<J>();
        j->setConnectedBody(parent);
        j->setAxis(axis);
        joints.push_back(j);
        return j;
    }

    explicit Figure(World& world, Vec3 at) {
        root = world.CreateObject("Figure");
        root->transform().setPosition(at);
        SceneObject* torsoObject = world.CreateObject("Torso", root);
        torsoObject->transform().setLocalPosition({0, 0.4f, 0});
        auto* torsoShape = torsoObject->AddComponent<CapsuleCollider>();
        torsoShape->setRadius(0.19f);
        torsoShape->setHeight(0.52f);
        torsoShape->setCenter({0, 0.17f, 0});
        auto* torso = torsoObject->AddComponent<Rigidbody>();
        torso->setMass(3.0f);
        torso->setIsKinematic(true);

        SceneObject* headObject = world.CreateObject("Head", torsoObject);
        headObject->transform().setLocalPosition({0, 0.45f, 0});
        auto* headShape = headObject->AddComponent<SphereCollider>();
        headShape->setRadius(0.26f);
        headShape->setCenter({0, 0.24f, 0});
        auto* head = headObject->AddComponent<Rigidbody>();
        head->setIsKinematic(true);
        Join<ConeTwistJoint>(head, torso, {0, 1, 0})->SetLimits(30, 30, 40);

        for (float side : {-1.0f, 1.0f}) {
            const bool left = side < 0;
            Rigidbody* upper = Part(world, left ? "UpperArm_L" : "UpperArm_R", torsoObject,
                                    {0.28f * side, 0.34f, 0}, 0.065f, 0.2f, 0.3f);
            Join<ConeTwistJoint>(upper, torso, {0, -1, 0})->SetLimits(80, 80, 45);
            Rigidbody* lower = Part(world, left ? "LowerArm_L" : "LowerArm_R", &upper->sceneObject(),
                                    {0, -0.17f, 0}, 0.06f, 0.17f, 0.25f);
            Join<HingeJoint>(lower, upper, {1, 0, 0})->SetLimits(-120, 5);
            Rigidbody* thigh = Part(world, left ? "UpperLeg_L" : "UpperLeg_R", torsoObject,
                                    {0.11f * side, 0, 0}, 0.085f, 0.22f, 0.6f);
            Join<ConeTwistJoint>(thigh, torso, {0, -1, 0})->SetLimits(60, 40, 20);
            Rigidbody* shin = Part(world, left ? "LowerLeg_L" : "LowerLeg_R", &thigh->sceneObject(),
                                   {0, -0.2f, 0}, 0.08f, 0.2f, 0.5f);
            // The mirror of the elbow's range: about the same +x axis a forearm may turn to -120
            // degrees, forward, and a shin to +120, backward. The 5 degrees on the other side keep
            // either from folding the wrong way.
            Join<HingeJoint>(shin, thigh, {1, 0, 0})->SetLimits(-5, 120);
        }
        // By now the tree holds torso, head and four parts per side, so 10 bodies, and a joint for
        // each but the torso, so 9.
        ragdoll = root->AddComponent<Ragdoll>();
    }
};

struct RagdollScene : ::testing::Test {
    World world;
    // Built from world, so it must be declared after it; members are destroyed in reverse order,
    // which ends the physics before the world it was given.
    PhysicsWorld physics{world};

    void SetUp() override {
        SceneObject* floor = world.CreateObject("Floor");
        // A box 1 high centred at -0.5 has its top at y = 0, the height the figures' roots start
        // at.
        floor->transform().setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({40, 1, 40});
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.RunStartPhase();
            world.RunFixedUpdatePhase();
            physics.Step(world, kStep);
            world.RunUpdatePhase();
        }
    }
    // Every joint's two frames still meet and stay inside the limits (with the solver's give).
    void ExpectJoinedWithinLimits(const Figure& f) {
        for (Joint* j : f.joints) {
            SCOPED_TRACE(j->name());
            Joint::Frame a, b;
            ASSERT_TRUE(j->GetWorldFrames(a, b));
            EXPECT_LT(glm::distance(a.position, b.position), 0.03f);
            if (auto* hinge = dynamic_cast<HingeJoint*>(j)) {
                // Bending about the frame's z axis leaves z where it is, so the angle between both
                // z axes is pure sideways error.
                EXPECT_LT(AxisAngle(a.rotation, b.rotation, {0, 0, 1}), 10.0f)
                    << "a hinge bends about one axis";
                const float bend = AxisAngle(a.rotation, b.rotation, {1, 0, 0});
                // The angle is unsigned, so it is held against the wider limit: for an elbow of
                // -120 to 5 that is 120, plus 10 for the solver.
                EXPECT_LT(bend, std::max(std::abs(hinge->lowLimit()), std::abs(hinge->highLimit())) + 10.0f);
            } else if (auto* cone = dynamic_cast<ConeTwistJoint*>(j)) {
                // Twist turns about x and does not move x itself, so the angle between the x axes
                // is swing alone.
                const float swing = AxisAngle(a.rotation, b.rotation, {1, 0, 0});
                EXPECT_LT(swing, std::max(cone->swingLimit1(), cone->swingLimit2()) + 10.0f);
            }
        }
    }
};

}  // namespace

TEST_F(RagdollScene, AnimatedFigureHoldsItsPoseAndFollowsItsTransforms) {
    Figure f(world, {0, 0, 0});
    Steps(30);
    EXPECT_FALSE(f.ragdoll->isPhysical());
    EXPECT_EQ(f.ragdoll->parts().size(), 10u);
    EXPECT_EQ(physics.jointCount(), 9u);
    EXPECT_NEAR(world.Find("Figure/Torso/Head")->transform().position().y, 0.85f, 1e-4f);
    // Animation turns a joint; the kinematic part goes with it and is hit there.
    Transform& arm = world.Find("Figure/Torso/UpperArm_R")->transform();
    arm.setLocalEulerAngles({0, 0, 90});
    Steps(1);
    RaycastHit hit;
    // The turned arm lies along +x from about 0.215 to 0.415, so a ray down at 0.36 meets it.
    // Hanging, it would end at 0.345, and the turned forearm starts at 0.39, so neither the old
    // pose nor the forearm gives this hit.
    ASSERT_TRUE(physics.Raycast({0.36f, 2, 0}, {0, -1, 0}, 5.0f, hit));
    EXPECT_EQ(hit.collider->name(), "UpperArm_R");
}

TEST_F(RagdollScene, PushedFigureFallsAndStaysInOnePiece) {
    Figure f(world, {0, 0, 0});
    Steps(5);
    f.ragdoll->setPhysical(true);
    f.ragdoll->AddVelocity({0, 1, 4});
    EXPECT_TRUE(f.ragdoll->isPhysical());
    Steps(150);
    Transform& head = world.Find("Figure/Torso/Head")->transform();
    EXPECT_LT(head.position().y, 0.5f) << "the figure lies on the floor";
    EXPECT_GT(head.position().y, 0.1f) << "and not under it";
    EXPECT_GT(world.Find("Figure/Torso")->transform().position().z, 0.5f) << "pushed forward";
    ExpectJoinedWithinLimits(f);
    // Eventually everything settles and sleeps.
    Steps(400);
    for (const auto& part : f.ragdoll->parts())
        EXPECT_TRUE(part->isSleeping()) << part->name() << " v=" << glm::length(part->velocity())
                                        << " w=" << glm::length(part->angularVelocity());
}

TEST_F(RagdollScene, FiguresKnockEachOtherOverAndStandUpAgain) {
    Figure a(world, {0, 0, 0});
    Figure b(world, {0, 0, 1.2f});
    Steps(2);
    a.ragdoll->setPhysical(true);
    a.ragdoll->AddVelocity({0, 0, 6});
    // b is still animated: it stands like a wall and a dynamic figure piles against it.
    Steps(60);
    EXPECT_LT(a.root->Find("Torso")->transform().position().z, 1.2f);
    ExpectJoinedWithinLimits(a);
    // Back to animated: parts are kinematic again and keep their joints.
    a.ragdoll->setPhysical(false);
    Steps(5);
    for (const auto& part : a.ragdoll->parts()) EXPECT_TRUE(part->isKinematic());
    EXPECT_EQ(physics.jointCount(), 18u);
}

TEST_F(RagdollScene, DeactivatedFigureLeavesAndReturns) {
    Figure f(world, {0, 0, 0});
    Steps(2);
    f.root->SetActive(false);
    // Checked before any step: the joints leave as the figure is deactivated, and the one actor
    // left is the floor.
    EXPECT_EQ(physics.jointCount(), 0u);
    EXPECT_EQ(physics.actorCount(), 1u);
    Steps(2);
    f.root->SetActive(true);
    Steps(2);
    EXPECT_EQ(physics.jointCount(), 9u);
    f.ragdoll->setPhysical(true);
    Steps(100);
    ExpectJoinedWithinLimits(f);
}

TEST_F(RagdollScene, HingeStopsAtItsLimitsInBothDirections) {
    // Angles follow the scene's own rotations: a negative turn about +x swings a
    // hanging forearm forward (+z), which is how elbows bend in the motions.
    physics.setGravity({0, 0, 0});
    struct Case {
        float spin;    // rad/s about +x given to the forearm
        float expect;  // where it ends, degrees about +x
    };
    // Unchecked, 4 rad/s gives about 4.6 degrees a step, or some 458 in 100 steps, far more than
    // either limit allows.
    for (const Case& c : {Case{-4.0f, -100.0f}, Case{4.0f, 10.0f}}) {
        SceneObject* upper = world.CreateObject("Upper");
        upper->transform().setPosition({0, 2, 0});
        upper->AddComponent<SphereCollider>()->setRadius(0.05f);
        upper->AddComponent<Rigidbody>()->setIsKinematic(true);
        SceneObject* lower = world.CreateObject("Lower", upper);
        auto* shape = lower->AddComponent<CapsuleCollider>();
        shape->setRadius(0.05f);
        shape->setHeight(0.4f);
        shape->setCenter({0, -0.2f, 0});
        auto* body = lower->AddComponent<Rigidbody>();
        auto* hinge = lower->AddComponent<HingeJoint>();
        hinge->setConnectedBody(upper->GetComponent<Rigidbody>());
        hinge->setAxis({1, 0, 0});
        hinge->SetLimits(-100, 10);
        Steps(1);
        float furthest = 0.0f;
        for (int i = 0; i < 100; ++i) {
            body->setAngularVelocity({c.spin, 0, 0});  // keeps pressing against the limit
            Steps(1);
            const Vec3 down = lower->transform().rotation() * Vec3(0, -1, 0);
            // A turn by angle a about +x takes (0, -1, 0) to (0, -cos a, -sin a), so negating both
            // parts gives back a with its sign.
            const float angle = glm::degrees(std::atan2(-down.z, -down.y));  // about +x, 0 = hanging
            // Compares sizes but keeps the sign, so a forearm that swung the wrong way would not
            // match expect.
            if (std::abs(angle) > std::abs(furthest)) furthest = angle;
            EXPECT_NEAR(down.x, 0.0f, 0.05f);
        }
        EXPECT_NEAR(furthest, c.expect, 8.0f) << "spin " << c.spin;
        world.DestroyImmediate(upper);
    }
}
