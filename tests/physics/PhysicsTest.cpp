/*
 * Checks the physics world by what it does to objects: motion and forces, trigger and collision
 * callbacks, layer filtering, ray and sphere queries, and the lifetime of bodies. Most tests use
 * the PhysicsScene fixture, whose Steps helper runs the script phases around each simulation step,
 * while Recorder components keep the callbacks for later assertions. Tests that only query call
 * SyncTransforms instead of stepping, so that colliders placed through their transforms are found
 * where they stand. Two tests build their own World, because creation order or the lifetime of the
 * physics world is what they examine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// A scene with a physics world, driven one fixed step at a time as the main loop does.
struct PhysicsScene : ::testing::Test {
    World world;
    // Declared after the world it is built from. Members are destroyed in reverse order, so the
    // simulation goes first, while the world still exists.
    PhysicsWorld physics{world};

    // Each count advances 0.02 s, so 50 steps make one second. Objects queued for destruction by a
    // callback are removed only at the end of the step, after the update phases have run.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.RunStartPhase();
            world.RunFixedUpdatePhase();
            physics.Step(world, kStep);
            world.RunUpdatePhase();
            world.RunLateUpdatePhase();
            world.FlushDestroyed();
        }
    }

    // The box is 1 m thick and centred at y = -0.5, so its top lies at y = 0 and a ball of radius
    // 0.5 rests with its centre at 0.5. It has no Rigidbody, which makes it static scenery.
    SceneObject* Floor(int layer = 0) {
        SceneObject* floor = world.CreateObject("Floor");
        floor->setLayer(layer);
        floor->transform().setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
        return floor;
    }

    // Returns the body rather than the object; tests reach the object through sceneObject() to add
    // recorders or change layers.
    Rigidbody* Ball(const std::string& name, Vec3 at, float radius = 0.5f, bool kinematic = false) {
        SceneObject* o = world.CreateObject(name);
        o->transform().setPosition(at);
        o->AddComponent<SphereCollider>()->setRadius(radius);
        auto* body = o->AddComponent<Rigidbody>();
        body->setIsKinematic(kinematic);
        return body;
    }
};

// Keeps names in order of arrival. The seen list runs parallel to collisions and holds a copy of
// each Collision, so its contacts can be inspected after the step that reported them.
struct Recorder : Component {
    std::vector<std::string> triggers;
    std::vector<std::string> collisions;
    std::vector<Collision> seen;
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.name()); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c.gameObject->name());
        seen.push_back(c);
    }
};

}  // namespace

TEST_F(PhysicsScene, DroppedSphereComesToRestOnTheFloor) {
    Floor();
    Rigidbody* ball = Ball("Ball", {0, 3, 0});
    // After 0.4 s the ball should still be falling. The later 300 steps add 6 s, enough for it to
    // land, settle and go to sleep.
    Steps(20);
    EXPECT_LT(ball->transform().position().y, 3.0f) << "gravity pulls the ball down";
    EXPECT_LT(ball->velocity().y, 0.0f);
    Steps(300);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 0.05f);
    EXPECT_TRUE(ball->isSleeping());
}

TEST_F(PhysicsScene, GravityOffKeepsTheVelocityAndOnAgainPullsDown) {
    Rigidbody* ball = Ball("Ball", {0, 5, 0});
    ball->setUseGravity(false);
    ball->setVelocity({1, 0, 0});
    // One second at 1 m/s should carry the ball 1 m along x with no change in height.
    Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 0.02f);
    ball->setUseGravity(true);
    // These steps last 0.2 s, in which a fall at 9.81 m/s² covers about 0.2 m, twice the drop
    // asked for below.
    Steps(10);
    EXPECT_LT(ball->transform().position().y, 4.9f);
}

TEST_F(PhysicsScene, VelocityChangesAndTorqueImpulses) {
    // Without gravity, the velocities read below come from the applied forces alone.
    physics.setGravity({0, 0, 0});
    Rigidbody* heavy = Ball("Heavy", {0, 0, 0});
    Rigidbody* light = Ball("Light", {5, 0, 0});
    heavy->setMass(10.0f);
    heavy->setAngularDrag(0.0f);
    // A velocity change ignores the mass; an impulse is divided by it.
    heavy->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    // The light ball keeps its default mass, and an impulse of 2 giving 2 m/s means that mass is
    // 1. Both velocities are read before any step, so these force modes must act at once.
    light->AddForce({0, 0, 2}, ForceMode::Impulse);
    EXPECT_NEAR(heavy->velocity().z, 2.0f, 1e-4f);
    EXPECT_NEAR(light->velocity().z, 2.0f, 1e-4f);
    heavy->AddForce({0, 0, 2}, ForceMode::Impulse);
    // The impulse adds 2 / 10 = 0.2 m/s to the 2 m/s already there.
    EXPECT_NEAR(heavy->velocity().z, 2.2f, 1e-4f);
    // A solid sphere of mass 10, radius 0.5 has inertia 1: a torque impulse of 3 spins it at 3 rad/s.
    heavy->AddTorque({0, 3, 0}, ForceMode::Impulse);
    EXPECT_NEAR(heavy->angularVelocity().y, 3.0f, 0.05f);
    const Quat before = heavy->transform().rotation();
    Steps(10);
    // Ten steps at 3 rad/s turn the ball by 0.6 rad, about 34 degrees, just over the limit. This
    // is why its angular drag was set to zero.
    EXPECT_GT(AngleBetween(before, heavy->transform().rotation()), 30.0f);
}

TEST_F(PhysicsScene, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    Floor();
    Rigidbody* pusher = Ball("Pusher", {-2, 0.5f, 0}, 0.5f, true);
    Rigidbody* box = Ball("Pushed", {0, 0.5f, 0});
    Steps(5);
    const float startX = box->transform().position().x;
    for (int i = 0; i < 60; ++i) {
        // Moving 0.05 m before each step amounts to a steady 2.5 m/s push. Over 60 steps the
        // pusher covers 3 m, from x = -2 to x = 1.
        pusher->transform().Translate({0.05f, 0, 0}, Space::World);
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f)
        << "the simulation never moves a kinematic body";
    EXPECT_GT(box->transform().position().x, startX + 1.5f);
    // Two touching balls of radius 0.5 have centres 1 m apart; the 0.9 allows for a slight overlap
    // while pushing.
    EXPECT_GT(box->transform().position().x, pusher->transform().position().x + 0.9f);
}

TEST_F(PhysicsScene, KinematicVelocityReadsBackWhatWasSet) {
    Rigidbody* pie = Ball("Pie", {0, 1, 0}, 0.2f, true);
    pie->setVelocity({0, 0, 1});
    Steps(3);
    EXPECT_EQ(pie->velocity(), Vec3(0, 0, 1));
    // The velocity given to a kinematic body is stored and can be read back, but it does not move
    // the body.
    EXPECT_EQ(pie->transform().position(), Vec3(0, 1, 0));
    // Released: dynamic, it starts from what it was given.
    pie->setIsKinematic(false);
    pie->setVelocity({0, 0, 10});
    Steps(5);
    // Five steps at 10 m/s cover about 1 m.
    EXPECT_GT(pie->transform().position().z, 0.9f);
}

TEST_F(PhysicsScene, DynamicBodyPlacedByHandStaysWhereItWasPut) {
    Rigidbody* ball = Ball("Ball", {0, 10, 0});
    ball->setUseGravity(false);
    Steps(2);
    // The first two steps have already put the ball into the simulation. The next one must take
    // over this new position instead of writing the old one back to the transform.
    ball->transform().setPosition({4, 2, 0});
    Steps(1);
    EXPECT_NEAR(glm::distance(ball->transform().position(), Vec3(4, 2, 0)), 0.0f, 1e-3f);
}

TEST_F(PhysicsScene, FastBodyWithContinuousDetectionDoesNotTunnelThroughAThinWall) {
    physics.setGravity({0, 0, 0});
    for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
        SceneObject* wall = world.CreateObject("Wall");
        wall->transform().setPosition({0, 0, 5});
        wall->AddComponent<BoxCollider>()->setSize({10, 10, 0.1f});
        Rigidbody* bullet = Ball("Bullet", {0, 0, 0}, 0.05f);
        bullet->setCollisionDetectionMode(mode);
        // At 200 m/s the bullet moves 4 m per step, so without continuous detection it is tested
        // at z = 4 and then at z = 8. The wall, from 4.95 to 5.05, falls between the two.
        bullet->setVelocity({0, 0, 200});
        Steps(5);
        if (mode == CollisionDetectionMode::Continuous) {
            EXPECT_LT(bullet->transform().position().z, 5.0f);
        } else {
            EXPECT_GT(bullet->transform().position().z, 5.0f) << "the fixture must tunnel without it";
        }
        // Wall and bullet both go, so the second mode starts with nothing left in the line of
        // flight.
        world.DestroyImmediate(wall);
        world.DestroyImmediate(&bullet->sceneObject());
    }
}

TEST_F(PhysicsScene, TriggerReportsEachEnteringColliderOnce) {
    SceneObject* zone = world.CreateObject("Zone");
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->setSize({2, 2, 2});
    trigger->setIsTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    physics.setGravity({0, 0, 0});
    Rigidbody* a = Ball("A", {-3, 0, 0}, 0.25f);
    // The offset of 0.8 in z keeps the balls apart when A passes B, since their radii add up to
    // only 0.5. In 2 s A travels from x = -3 to 3, while B goes from 3 to 1 and is still
    // overlapping the edge of the zone.
    Rigidbody* b = Ball("B", {3, 0, 0.8f}, 0.25f);
    auto* aLog = a->sceneObject().AddComponent<Recorder>();
    a->setVelocity({3, 0, 0});
    b->setVelocity({-1, 0, 0});
    Steps(100);  // a crosses the zone and leaves; b enters and stays
    EXPECT_EQ(zoneLog->triggers, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(aLog->triggers, (std::vector<std::string>{"Zone"}));
    EXPECT_TRUE(zoneLog->collisions.empty()) << "triggers never collide";
    EXPECT_GT(a->transform().position().x, 1.5f) << "a trigger does not stop what passes through it";
    // Coming back is a new entry.
    a->setVelocity({-4, 0, 0});
    // One second at -4 m/s takes A from about x = 3 back to -1, into the zone again. B never left,
    // so it is not reported a second time.
    Steps(50);
    EXPECT_EQ(zoneLog->triggers, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(PhysicsScene, KinematicTriggerFindsStaticScenery) {
    Floor(10);
    // Neither side of this pair is dynamic: a kinematic trigger meets a collider without a
    // Rigidbody, and the entry must still be reported.
    Rigidbody* pie = Ball("Pie", {0, 2, 0}, 0.3f, true);
    pie->sceneObject().GetComponent<SphereCollider>()->setIsTrigger(true);
    auto* log = pie->sceneObject().AddComponent<Recorder>();
    Steps(2);
    EXPECT_TRUE(log->triggers.empty());
    // With a radius of 0.3 the pie now reaches down to y = -0.2, below the top of the floor. At
    // its first height of 2 it was well clear.
    pie->transform().setPosition({0, 0.1f, 0});
    Steps(2);
    EXPECT_EQ(log->triggers, (std::vector<std::string>{"Floor"}));
}

TEST_F(PhysicsScene, CollisionEnterCarriesTheOtherBodyAndItsContacts) {
    SceneObject* floor = Floor();
    auto* floorLog = floor->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Ball", {0, 1.5f, 0});
    auto* ballLog = ball->sceneObject().AddComponent<Recorder>();
    Steps(100);
    ASSERT_EQ(ballLog->collisions, (std::vector<std::string>{"Floor"}))
        << "entered once, however long it rests";
    ASSERT_EQ(floorLog->collisions, (std::vector<std::string>{"Ball"}));
    const Collision& seenByBall = ballLog->seen[0];
    // The floor has a collider but no Rigidbody, so the ball is given none for the other side.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_GE(seenByBall.contactCount(), 1);
    const ContactPoint& contact = seenByBall.GetContact(0);
    EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
    EXPECT_GT(contact.normal.y, 0.9f) << "the floor pushes the ball up";
    // The value is the speed of approach, not the near-zero speed after landing. A fall of 1 m
    // ends at roughly 4.4 m/s, so the limit of 1 leaves ample room.
    EXPECT_LT(seenByBall.relativeVelocity.y, -1.0f);
    const Collision& seenByFloor = floorLog->seen[0];
    EXPECT_EQ(seenByFloor.rigidbody, ball);
    // Each side gets the contact from its own point of view: the normal points towards the
    // receiver, so the floor sees the ball's normal reversed.
    EXPECT_LT(seenByFloor.GetContact(0).normal.y, -0.9f);
    EXPECT_EQ(seenByFloor.GetContact(0).otherCollider, ball->sceneObject().GetComponent<Collider>());
}

// Hears every contact hook of its object, in one list shared by the whole scene.
struct SharedLog : Component {
    // Not owned. It must be set before the first contact, because the hooks use it without a null
    // check.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { log->push_back(name() + " < " + other.name()); }
    void OnCollisionEnter(const Collision& c) override {
        log->push_back(name() + " < " + c.gameObject->name());
    }
};

TEST_F(PhysicsScene, NewContactsArriveInTheOrderTheCollidersWereMade) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "entering a trigger" : "landing on a floor");
        // Each pass has its own world, so creation order starts afresh and nothing carries over
        // from the other kind of contact.
        World scene;
        PhysicsWorld sim(scene);
        std::vector<std::string> log;
        SceneObject* ground = scene.CreateObject("Ground");
        ground->transform().setPosition({0, trigger ? -1.0f : -0.5f, 0});
        auto* box = ground->AddComponent<BoxCollider>();
        box->setSize({40, 1, 4});
        box->setIsTrigger(trigger);
        ground->AddComponent<SharedLog>()->log = &log;
        auto ball = [&](const std::string& name, float x) {
            SceneObject* o = scene.CreateObject(name);
            o->transform().setPosition({x, 0.7f, 0});
            o->AddComponent<SphereCollider>()->setRadius(0.5f);
            o->AddComponent<Rigidbody>();
            o->AddComponent<SharedLog>()->log = &log;
        };
        // Eight balls, then the first four go and four more come: the newcomers tend to take
        // the memory just freed, so their addresses no longer follow the order they were made.
        for (int i = 0; i < 8; ++i) ball("Old" + std::to_string(i), -16.0f + 4.0f * static_cast<float>(i));
        for (int i = 0; i < 4; ++i) scene.DestroyImmediate(scene.Find("Old" + std::to_string(i)));
        // The new balls land at x = 2, 6, 10 and 14, between the remaining old ones at 0, 4, 8 and
        // 12. Order along x therefore differs from order of creation, and with 2 m between centres
        // no two balls touch.
        for (int i = 0; i < 4; ++i) ball("New" + std::to_string(i), 2.0f + 4.0f * static_cast<float>(i));
        // Eight balls with two hooks per contact make 16 entries. The limit of 60 steps ends the
        // loop even if some never arrive.
        for (int step = 0; step < 60 && log.size() < 16; ++step) {
            scene.RunStartPhase();
            sim.Step(scene, kStep);
            scene.FlushDestroyed();
        }
        // All eight arrive in the same step: pair by pair in the order the balls were made, and in
        // each pair the older collider (the ground) hears first.
        std::vector<std::string> expected;
        for (const char* name : {"Old4", "Old5", "Old6", "Old7", "New0", "New1", "New2", "New3"}) {
            expected.push_back(std::string("Ground < ") + name);
            expected.push_back(std::string(name) + " < Ground");
        }
        EXPECT_EQ(log, expected);
    }
}

TEST_F(PhysicsScene, LayerMatrixLetsIgnoredLayersPassThrough) {
    Floor(10);
    Rigidbody* ghost = Ball("Ghost", {0, 2, 0});
    ghost->sceneObject().setLayer(25);
    Rigidbody* solid = Ball("Solid", {2, 2, 0});
    solid->sceneObject().setLayer(24);
    physics.IgnoreLayerCollision(10, 25);
    // The pair was set as (10, 25) and is read as (25, 10), so the rule must hold in both
    // directions.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(25, 10));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(10, 24));
    Steps(60);
    EXPECT_LT(ghost->transform().position().y, -1.0f);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
    // Moving an object to another layer takes effect at the next step.
    solid->sceneObject().setLayer(25);
    // The solid ball is already resting on the floor, so the new layer must end an existing
    // contact, not just prevent future ones.
    Steps(30);
    EXPECT_LT(solid->transform().position().y, 0.0f);
}

TEST_F(PhysicsScene, RaycastReportsColliderPointNormalAndDistance) {
    SceneObject* wall = world.CreateObject("Wall");
    wall->transform().setPosition({0, 0, 10});
    wall->AddComponent<BoxCollider>()->setSize({4, 4, 2});
    // No step runs in this test, so the wall's transform has to be passed to the simulation by
    // hand before the first query.
    physics.SyncTransforms();
    RaycastHit hit;
    // The direction has length 2, yet the distance is still expected as 9, so it is measured in
    // world units and not in multiples of the vector. The wall is centred at z = 10 and 2 m deep,
    // which puts its near face at 9.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, hit));
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 8.5f, hit)) << "out of reach";
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, hit));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit)) << "no direction, no hit";
}

TEST_F(PhysicsScene, SphereCastAgainstALayerMaskIgnoresOtherLayers) {
    // Three targets on one line: the nearest on an unmasked layer, a trigger, then the one we look for.
    struct Target {
        const char* name;
        float z;
        int layer;
        bool trigger;
    };
    // All three stand 0.6 off the axis with radius 0.5. A sphere of radius 0.3 reaches them, since
    // 0.3 + 0.5 is more than 0.6, while a plain ray misses each by 0.1.
    const Target targets[] = {{"Near", 3, 11, false}, {"Zone", 5, 24, true}, {"Far", 8, 24, false}};
    for (const Target& t : targets) {
        SceneObject* o = world.CreateObject(t.name);
        o->setLayer(t.layer);
        o->transform().setPosition({0.6f, 0, t.z});  // off the axis: only a fat cast reaches it
        auto* c = o->AddComponent<SphereCollider>();
        c->setRadius(0.5f);
        c->setIsTrigger(t.trigger);
    }
    physics.SyncTransforms();
    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
        const char* expected;
    };
    // The mask and the trigger setting filter independently. On layer 24 the trigger Zone is
    // nearer than Far, so it wins when triggers count and is passed over when they are ignored. A
    // mask that matches no target must give no hit.
    const Case cases[] = {
        {kAllLayers, QueryTriggers::Ignore, "Near"},
        {LayerBit(24), QueryTriggers::Ignore, "Far"},
        {LayerBit(24), QueryTriggers::Collide, "Zone"},
        {LayerBit(11) | LayerBit(24), QueryTriggers::Ignore, "Near"},
        {LayerBit(10), QueryTriggers::Collide, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = physics.SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 20.0f, hit, c.mask, c.triggers);
        SCOPED_TRACE(c.expected ? c.expected : "none");
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_GT(hit.distance, 0.0f);
        // The cast touches the near side of its target, so the point lies before the target's
        // centre. Near, at z = 3, is met when the moving sphere's centre has come to about 2.47.
        EXPECT_LT(hit.point.z, world.Find(c.expected)->transform().position().z);
    }
    RaycastHit thin;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, thin)) << "a ray passes beside them all";
}

TEST_F(PhysicsScene, QueriesSkipDisabledCollidersAndFollowMovedOnes) {
    SceneObject* post = world.CreateObject("Post");
    post->transform().setPosition({0, 0, 5});
    auto* collider = post->AddComponent<SphereCollider>();
    physics.SyncTransforms();
    RaycastHit hit;
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
    collider->setEnabled(false);
    // Switching the collider off must take effect in the very next query, with no SyncTransforms
    // in between.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
    collider->setEnabled(true);
    post->transform().setPosition({3, 0, 5});
    physics.SyncTransforms();
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
    // The moved collider is found at its new place, and exactly once.
    EXPECT_EQ(physics.OverlapSphere({3, 0, 5}, 0.1f), std::vector<Collider*>{collider});
}

TEST_F(PhysicsScene, CompoundBodyReportsTheChildColliderThatWasHit) {
    SceneObject* root = world.CreateObject("Figure");
    root->AddComponent<Rigidbody>()->setIsKinematic(true);
    root->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    SceneObject* head = world.CreateObject("Head", root);
    head->transform().setLocalPosition({0, 2, 0});
    head->AddComponent<SphereCollider>()->setRadius(0.4f);
    physics.SyncTransforms();
    RaycastHit hit;
    // The head has no Rigidbody of its own, so its collider belongs to the body on the root. The
    // hit names the child's collider but the root's body. At y = 2 the ray passes well above the
    // root's box, which ends at 0.5.
    ASSERT_TRUE(physics.Raycast({0, 2, -5}, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.collider, head->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
    ASSERT_TRUE(physics.Raycast({0, 0, -5}, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.collider->name(), "Figure");
}

namespace {
// Switches its own object off the moment it is hit, and re-parents or destroys
// what it touched, the worst a game callback does.
struct Vanisher : Component {
    enum class Mode { DeactivateSelf, DestroyOther, ReparentSelf } mode;
    int calls = 0;
    explicit Vanisher(Mode m) : mode(m) {}
    void OnCollisionEnter(const Collision& c) override {
        ++calls;
        if (mode == Mode::DeactivateSelf) sceneObject().SetActive(false);
        // Destroy only queues the object, which goes when Steps flushes at the end of the step.
        // SetActive and SetParent, by contrast, act on the object from within the callback.
        if (mode == Mode::DestroyOther) world().Destroy(c.gameObject);
        if (mode == Mode::ReparentSelf) sceneObject().SetParent(c.gameObject);
    }
};
}  // namespace

TEST_F(PhysicsScene, ContactCallbacksThatRemoveObjectsDoNotBreakTheStep) {
    for (auto mode :
         {Vanisher::Mode::DeactivateSelf, Vanisher::Mode::DestroyOther, Vanisher::Mode::ReparentSelf}) {
        SceneObject* floor = Floor();
        floor->AddComponent<Recorder>();
        std::vector<Rigidbody*> balls;
        std::vector<Vanisher*> vanishers;
        for (int i = 0; i < 4; ++i) {
            // Centres 0.9 apart with radius 0.5 make neighbours overlap by 0.1, so the balls hit
            // each other as well as the floor and several contacts can arrive in one step.
            Rigidbody* ball = Ball("Ball" + std::to_string(i), {i * 0.9f, 0.6f, 0});
            // With a second collider on the same body, a removed object can take part in more than
            // one contact pair of that step.
            auto* second = ball->sceneObject().AddComponent<SphereCollider>();
            second->setCenter({0, 0.3f, 0});
            second->setRadius(0.3f);
            vanishers.push_back(ball->sceneObject().AddComponent<Vanisher>(mode));
            balls.push_back(ball);
        }
        Steps(30);
        // In DestroyOther mode balls may have destroyed one another, so the stored pointers may no
        // longer be valid and are not read.
        if (mode != Vanisher::Mode::DestroyOther) {
            for (Vanisher* v : vanishers) EXPECT_GE(v->calls, 1);
        }
        if (mode == Vanisher::Mode::DeactivateSelf) {
            for (Rigidbody* b : balls) EXPECT_FALSE(b->sceneObject().activeInHierarchy());
        }
        // The world keeps stepping and answering queries afterwards.
        Rigidbody* late = Ball("Late", {0, 3, 3});
        Steps(100);
        RaycastHit hit;
        // The floor may be among the destroyed objects in DestroyOther mode, which would leave the
        // late ball nothing to rest on.
        if (mode != Vanisher::Mode::DestroyOther) {
            EXPECT_TRUE(physics.Raycast({0, 5, 3}, {0, -1, 0}, 10.0f, hit));
            EXPECT_NEAR(late->transform().position().y, 0.5f, 0.05f);
        }
        while (!world.roots().empty()) world.DestroyImmediate(world.roots().back());
        // Removing all roots must take every actor out of the simulation; the next mode then
        // starts from an empty scene.
        EXPECT_EQ(physics.actorCount(), 0u);
    }
}

TEST_F(PhysicsScene, DestroyedBodyLeavesTheSimulation) {
    Floor();
    Rigidbody* ball = Ball("Ball", {0, 3, 0});
    Steps(2);
    // The static floor counts as an actor just like the ball.
    EXPECT_EQ(physics.actorCount(), 2u);
    world.Destroy(&ball->sceneObject());
    // Destroy alone leaves the ball queued; the flush is what removes its actor.
    world.FlushDestroyed();
    EXPECT_EQ(physics.actorCount(), 1u);
    // Nothing is asserted after these steps: they only have to run without the removed ball.
    Steps(5);
}

TEST(PhysicsWorldLifetime, ComponentsMadeBeforeThePhysicsWorldAreFoundAndOutliveIt) {
    World world;
    SceneObject* o = world.CreateObject("Ball");
    o->AddComponent<SphereCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    {
        // The components existed before this physics world, so it has to pick them up itself. The
        // inner scope destroys it while the world and its components live on.
        PhysicsWorld physics(world);
        EXPECT_EQ(PhysicsWorld::Of(world), &physics);
        physics.Step(world, kStep);
        EXPECT_EQ(physics.actorCount(), 1u);
        EXPECT_LT(body->velocity().y, 0.0f);
    }
    EXPECT_EQ(PhysicsWorld::Of(world), nullptr);
    body->setVelocity({1, 2, 3});
    // With no simulation left, the body must still hold its velocity itself and return exactly
    // what was set.
    EXPECT_EQ(body->velocity(), Vec3(1, 2, 3));
}
