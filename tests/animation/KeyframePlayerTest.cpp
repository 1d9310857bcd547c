/*
 * Tests how KeyframePlayer plays a short clip on a scene object, frame by frame. Slide builds the
 * clip, Frame moves the clock and runs one start and update pass, and the tests then read the
 * transforms and the playing flag. Between them they cover automatic play, looping, events,
 * stopping and replay.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/animation/KeyframePlayer.h"

using namespace engine;

namespace {

// Moves the object 2 units along x over 1 s and spins a child.
std::shared_ptr<const AnimationClip> Slide(bool loop) {
    return AnimationClip::Parse(std::string(R"({"length": 1, "loop": )") + (loop ? "true" : "false") + R"(,
        "interpolation": "linear",
        "keys": [{"t": 0, "pos": {"": [0, 0, 0]}, "rot": {"Arrow": [0, 0, 0]}},
                 {"t": 1, "pos": {"": [2, 0, 0]}, "rot": {"Arrow": [0, 90, 0]}}],
        "events": [{"t": 0.5, "name": "Half"}]})",
                                "slide.json");
}

void Frame(World& world, float dt) {
    world.time().BeginFrame(dt);
    world.RunStartPhase();
    world.RunUpdatePhase();
}

}  // namespace

TEST(KeyframePlayer, PlaysOnceAndHoldsTheLastPose) {
    World world;
    SceneObject* object = world.CreateObject("Mover");
    object->transform().setLocalPosition({1.0f, 0.0f, 0.0f});  // placed by the level
    SceneObject* arrow = world.CreateObject("Arrow", object);
    auto* player = object->AddComponent<KeyframePlayer>();
    player->setClip(Slide(false));
    Frame(world, 0.0f);  // its first frame: plays automatically
    EXPECT_TRUE(player->isPlaying());
    Frame(world, 0.25f);
    EXPECT_NEAR(object->transform().localPosition().x, 1.5f, 1e-4f);  // offsets from where it was placed
    for (int i = 0; i < 4; ++i) Frame(world, 0.25f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(object->transform().localPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(arrow->transform().localEulerAngles().y, 90.0f, 0.01f);

    object->SetActive(false);  // back to the pool and out again: plays from the start
    object->SetActive(true);
    // The offset starts again from the placed x of 1, not from the held 3, and this first frame
    // shows time 0 even though dt is 0.1.
    Frame(world, 0.1f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(object->transform().localPosition().x, 1.0f, 1e-4f);
}

TEST(KeyframePlayer, LoopsUntilStoppedAndStopKeepsThePose) {
    World world;
    SceneObject* object = world.CreateObject("Mover");
    auto* player = object->AddComponent<KeyframePlayer>();
    player->playAutomatically = false;
    player->setClip(Slide(false));
    // Makes the player loop although the clip was parsed with loop set to false.
    player->wrapMode = KeyframeWrap::Loop;
    int halves = 0;
    player->OnEvent("Half", [&] { ++halves; });
    Frame(world, 0.0f);
    EXPECT_FALSE(player->isPlaying());
    player->Play();
    // Half fires at 0.5, 1.5 and 2.5 s, so three times, and the last frame lands at 0.5 s of the
    // third pass: x = 2 * 0.5 = 1.
    for (int i = 0; i < 10; ++i) Frame(world, 0.25f);  // 2.5 loops
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(halves, 3);
    EXPECT_NEAR(object->transform().localPosition().x, 1.0f, 1e-4f);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    Frame(world, 0.3f);
    EXPECT_NEAR(object->transform().localPosition().x, 1.0f, 1e-4f);
    player->Play();  // from the start again
    // Play poses the object at once; no frame runs between the call and this check.
    EXPECT_NEAR(object->transform().localPosition().x, 0.0f, 1e-4f);
}
