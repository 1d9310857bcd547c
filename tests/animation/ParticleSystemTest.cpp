/*
 * Tests the particle system's emission, lifetimes, stopping, curves, seeding and camera-facing
 * quads. Splat builds a system that stays idle until Play, with one burst of 12 particles living
 * 0.5 to 1 s; the tests change a few fields, play it and step the world with Frame. Two states are
 * kept apart: a system emits during its cycle, but counts as playing until its last particle has
 * died.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/animation/ParticleSystem.h"

using namespace engine;

namespace {

void Frame(World& world, float dt) {
    world.time().BeginFrame(dt);
    world.RunStartPhase();
    world.RunUpdatePhase();
}

// Built inside a batch, the way templates build objects: fields first, then it wakes up.
ParticleSystem* Splat(World& world, const char* name = "Splat", SceneObject* parent = nullptr) {
    world.BeginBatch();
    SceneObject* object = world.CreateObject(name, parent);
    auto* system = object->AddComponent<ParticleSystem>();
    // Must be set before EndBatch wakes the object, or the system would start by itself.
    system->playOnAwake = false;
    system->bursts = {{0.0f, 12}};
    system->lifetime = {0.5f, 1.0f};
    system->speed = {2.0f, 4.0f};
    system->gravity = 1.0f;
    world.EndBatch();
    return system;
}

}  // namespace

TEST(ParticleSystem, BurstGoesOutOnPlayAndTheSystemEndsAfterTheLifetime) {
    World world;
    ParticleSystem* system = Splat(world);
    system->duration = 0.3f;
    EXPECT_FALSE(system->isPlaying());
    system->Play();
    EXPECT_EQ(system->particleCount(), 12u);  // on the frame of the hit
    EXPECT_TRUE(system->isPlaying());
    Frame(world, 0.1f);
    EXPECT_EQ(system->particleCount(), 12u);  // one burst only
    // The two sums are comparable only because no particle dies in between: the shortest life is
    // 0.5 s and the second sum is taken at 0.2 s.
    float lastY = 0.0f;
    for (const Particle& p : system->particles()) lastY += p.velocity.y;
    Frame(world, 0.1f);
    float nowY = 0.0f;
    for (const Particle& p : system->particles()) nowY += p.velocity.y;
    EXPECT_LT(nowY, lastY);  // gravity pulls down
    for (int i = 0; i < 2; ++i) Frame(world, 0.1f);
    EXPECT_FALSE(system->isEmitting());  // the 0.3 s cycle is over
    EXPECT_TRUE(system->isPlaying());    // but the particles are still out
    // Brings the time to 0.9 s, when only particles that drew a life of about 0.9 s or more
    // remain; the two frames after it pass the 1 s maximum.
    for (int i = 0; i < 5; ++i) Frame(world, 0.1f);
    EXPECT_TRUE(system->isPlaying());  // the longest-lived ones live 1 s
    for (int i = 0; i < 2; ++i) Frame(world, 0.1f);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FALSE(system->isPlaying());
}

TEST(ParticleSystem, StopEmittingLetsParticlesFinishAndClearEndsAtOnce) {
    World world;
    ParticleSystem* system = Splat(world);
    system->bursts.clear();
    system->rate = 50.0f;
    system->looping = true;
    system->lifetime = {0.4f, 0.4f};
    system->Play();
    for (int i = 0; i < 10; ++i) Frame(world, 0.1f);  // a looping system goes on and on
    EXPECT_TRUE(system->isEmitting());
    // At a steady rate the living count is rate times lifetime: 50 * 0.4 = 20, give or take 5.
    EXPECT_NEAR(static_cast<float>(system->particleCount()), 50.0f * 0.4f, 5.0f);
    system->Stop();
    EXPECT_TRUE(system->isPlaying());
    Frame(world, 0.2f);
    EXPECT_TRUE(system->isPlaying());
    // The youngest particles were born just before Stop, so 0.2 + 0.21 = 0.41 s outlasts their 0.4
    // s life.
    Frame(world, 0.21f);
    EXPECT_FALSE(system->isPlaying());

    system->Play();
    Frame(world, 0.1f);
    system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(system->isPlaying());
}

TEST(ParticleSystem, RateEmitsItsCountOverTheCycle) {
    World world;
    ParticleSystem* system = Splat(world);
    system->bursts = {{0.0f, 3}, {0.5f, 4}};
    system->rate = 20.0f;
    system->lifetime = {5.0f, 5.0f};
    system->Play();
    // Each frame is owed 20 / 7 = 2.86 particles, so the fraction has to carry over; dropping it
    // would give 2 * 7 = 14 instead of 20.
    for (int i = 0; i < 7; ++i) Frame(world, 1.0f / 7.0f);  // uneven frames over the 1 s cycle
    // Time past the cycle adds nothing, and with 5 s lives none has died, so the count is the
    // total emitted.
    Frame(world, 0.5f);
    EXPECT_EQ(system->particleCount(), 3u + 4u + 20u);
}

TEST(ParticleSystem, MaxParticlesCapsEmission) {
    World world;
    ParticleSystem* system = Splat(world);
    system->maxParticles = 5;
    system->Play();
    EXPECT_EQ(system->particleCount(), 5u);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto run = [](uint64_t seed) {
        World world;
        world.Seed(seed);
        ParticleSystem* system = Splat(world);
        system->colors = {Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1)};
        system->Play();
        Frame(world, 0.1f);
        std::vector<float> out;
        for (const Particle& p : system->particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
            out.push_back(p.lifetime);
            // Green is 1 in only one of the three colours, so the choice of colour is part of the
            // comparison.
            out.push_back(p.color.g);
        }
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(ParticleSystem, ChildrenPlayStopAndCountTowardsPlaying) {
    World world;
    ParticleSystem* root = Splat(world, "Effect");
    root->bursts.clear();
    root->duration = 0.1f;
    ParticleSystem* child = Splat(world, "Sparks", &root->sceneObject());
    child->lifetime = {2.0f, 2.0f};
    root->Play();
    EXPECT_TRUE(child->isEmitting());
    Frame(world, 0.5f);
    // Passing false leaves the children out; the root's own 0.1 s cycle ended without particles.
    EXPECT_FALSE(root->isPlaying(false));
    EXPECT_TRUE(root->isPlaying());  // the child's particles are still out
    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->isPlaying());
}

TEST(ParticleSystem, SizeAndColourFollowTheirCurvesOverLife) {
    World world;
    ParticleSystem* system = Splat(world);
    system->bursts = {{0.0f, 1}};
    system->lifetime = {1.0f, 1.0f};
    system->size = {0.2f, 0.2f};
    system->sizeOverLife.Add(0.0f, glm::vec1(1.0f));
    system->sizeOverLife.Add(1.0f, glm::vec1(0.0f));
    system->colorOverLife.Add(0.0f, Vec4(1.0f));
    system->colorOverLife.Add(1.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f));
    system->FinishCurves();
    system->Play();
    Frame(world, 0.25f);
    Frame(world, 0.25f);
    ASSERT_EQ(system->particleCount(), 1u);
    // Age 0.5 of a 1 s life is halfway along both curves: 0.2 * 0.5 = 0.1 for size and 0.5 for
    // alpha.
    EXPECT_NEAR(system->particles()[0].size, 0.1f, 1e-4f);
    EXPECT_NEAR(system->particles()[0].color.a, 0.5f, 1e-4f);
}

TEST(ParticleSystem, DeactivatingClearsAndPlayOnAwakeStartsOnActivation) {
    World world;
    ParticleSystem* system = Splat(world);
    // Set after the object woke up, so it takes effect only at the next activation; hence the Play
    // by hand.
    system->playOnAwake = true;
    system->Play();
    EXPECT_GT(system->particleCount(), 0u);
    system->sceneObject().SetActive(false);  // back to the pool
    EXPECT_FALSE(system->isPlaying());
    system->sceneObject().SetActive(true);
    Frame(world, 0.0f);
    // Exactly one burst: the old particles are gone, and a frame of zero length is enough for a
    // burst at time 0.
    EXPECT_EQ(system->particleCount(), 12u);
}

TEST(ParticleSystem, SystemBuiltInCodePlaysWithTheFieldsItWasGiven) {
    World world;
    SceneObject* object = world.CreateObject("Confetti");
    auto* system = object->AddComponent<ParticleSystem>();  // plays on awake by default
    system->bursts = {{0.0f, 9}};                           // set after it woke up
    system->lifetime = {2.0f, 2.0f};
    Frame(world, 0.1f);
    EXPECT_EQ(system->particleCount(), 9u);
    EXPECT_TRUE(system->isPlaying());
}

TEST(ParticleSystem, LocalSpaceParticlesFollowTheirObject) {
    World world;
    ParticleSystem* system = Splat(world);
    system->worldSpace = false;
    system->speed = {0.0f, 0.0f};
    system->gravity = 0.0f;
    system->Play();
    // With speed and gravity at zero, only this move after emission can bring the particles to x =
    // 5.
    system->transform().setPosition({5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(system->WorldPosition(system->particles()[0]).x, 5.0f, 1e-4f);
}

TEST(ParticleSystem, QuadsFaceTheCameraAtTheParticles) {
    World world;
    ParticleSystem* system = Splat(world);
    system->bursts = {{0.0f, 3}};
    system->size = {0.5f, 0.5f};
    system->Play();
    const Quat camera = EulerToQuat({20.0f, 35.0f, 0.0f});
    std::vector<ParticleQuad> quads;
    BuildParticleQuads(*system, camera, quads);
    ASSERT_EQ(quads.size(), 3u);
    for (size_t i = 0; i < quads.size(); ++i) {
        const Mat4& m = quads[i].model;
        // Quads come in particle order; column 3 of the matrix is the position and the length of
        // column 0 the size.
        EXPECT_NEAR(glm::distance(Vec3(m[3]), system->particles()[i].position), 0.0f, 1e-4f);
        // The quad's front (-z) points back at the camera.
        const Vec3 front = glm::normalize(Vec3(m * Vec4(0.0f, 0.0f, -1.0f, 0.0f)));
        EXPECT_NEAR(glm::dot(front, camera * Vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(Vec3(m[0])), 0.5f, 1e-4f);
    }
}
