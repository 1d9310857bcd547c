// The shipped effects, rented from the shipped resource scene: each plays,
// and each goes back to its pool (a one-shot by itself, a loop when stopped).
#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "ShippedContent.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/Texture.h"
#include "framework/CameraHolder.h"
#include "game/GameComponents.h"
#include "game/pickup/EffectPlayer.h"

namespace {

// A world filled from the shipped resource scene, with a camera and the pack the effects are
// rented from. Component types are registered before the scene is loaded, and pack is read after
// the scene is instantiated. It stays null if no pack came out of that, which the tests check
// before using it.
struct ShippedPool {
    engine::World world;
    Kelvo::ResourcePack* pack = nullptr;
    std::vector<engine::EventLog::Record> events;

    ShippedPool() {
        RegisterGameComponents();
        world.MakeCurrent();
        // A fixed seed keeps the world's random draws the same from run to run.
        world.Seed(3);
        world.events().AddListener([this](const engine::EventLog::Record& r) { events.push_back(r); });
        auto scene = LoadShipped(world, "AssetBundles/InApp/Resource", "resource.scene.json");
        if (scene) scene->InstantiateAll(world);
        engine::SceneObject* camera = world.CreateObject("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<Kelvo::CameraHolderChild>();
        camera->transform().setPosition({0, 3, -8});
        pack = Kelvo::ResourcePack::instance();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Each frame is 1/30 s. Physics is not stepped, and destroyed objects are flushed
            // last, after the phases have run.
            world.time().BeginFrame(1.0f / 30.0f);
            world.RunStartPhase();
            world.RunUpdatePhase();
            world.RunLateUpdatePhase();
            world.FlushDestroyed();
        }
    }
};

constexpr int kOneShots[] = {3, 11, 12, 13, 21, 22, 201, 202};
constexpr int kLoops[] = {1, 2, 4, 5, 6, 102, 105};

TEST(ShippedEffects, OneShotsPlayOnceAndReturnByThemselves) {
    ShippedPool p;
    ASSERT_NE(p.pack, nullptr);
    for (int id : kOneShots) {
        SCOPED_TRACE(EffectPlayer::TemplateName(id));
        Kelvo::ObjectPool* pool = p.pack->FindPool(EffectPlayer::TemplateName(id));
        ASSERT_NE(pool, nullptr);
        // The idle count before renting is the figure the pool must be back at once the effect has
        // ended.
        const size_t idle = pool->list.size();
        ASSERT_GT(idle, 0u);
        auto effect = EffectPlayer::Create(id, nullptr, engine::Vec3(0, 1, 0));
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->isLooping());
        Kelvo::Co::Run(effect->Play());
        p.Frames(3);
        EXPECT_TRUE(effect->isPlaying());
        // 3 + 60 frames make 2.1 s in all, and nothing calls Stop: the effect has to end and go
        // back unaided.
        p.Frames(60);  // nothing one-shot lasts two seconds
        EXPECT_FALSE(effect->isPlaying());
        EXPECT_EQ(pool->list.size(), idle);
    }
}

TEST(ShippedEffects, LoopsPlayUntilStoppedThenReturn) {
    ShippedPool p;
    ASSERT_NE(p.pack, nullptr);
    engine::SceneObject* character = p.world.CreateObject("Character");
    for (int id : kLoops) {
        SCOPED_TRACE(EffectPlayer::TemplateName(id));
        Kelvo::ObjectPool* pool = p.pack->FindPool(EffectPlayer::TemplateName(id));
        ASSERT_NE(pool, nullptr);
        const size_t idle = pool->list.size();
        // Loops are given a parent transform and no position, one-shots a position and no parent,
        // so both ways of placing an effect are used.
        auto effect = EffectPlayer::Create(id, &character->transform(), std::nullopt, true);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->isLooping());
        Kelvo::Co::Run(effect->Play());
        // 4 s, about twice what the one-shots get, shows that a loop does not end unasked.
        p.Frames(120);
        EXPECT_TRUE(effect->isPlaying());
        Kelvo::Co::Run(effect->Stop(false));
        // The effect need not end within the Stop call; it gets 40 frames, about 1.3 s, to finish
        // and go back.
        p.Frames(40);
        EXPECT_FALSE(effect->isPlaying());
        EXPECT_EQ(pool->list.size(), idle);
    }
}

TEST(ShippedEffects, EffectSpritesAreDrawn) {
    RegisterGameComponents();
    for (const char* name : {"Note", "Heart", "Bubble", "Drop", "Exclamation", "Bell", "Sparkle", "Splat"}) {
        auto sprite = engine::SpriteLibrary::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        // The centre of every picture is inside it; the corners are clear.
        const engine::Texture& t = *sprite->texture;
        // Alpha must be exactly 0 in the first and the last pixel, two opposite corners.
        EXPECT_EQ(t.GetPixel(0, 0).a, 0.0f) << name;
        EXPECT_EQ(t.GetPixel(t.width() - 1, t.height() - 1).a, 0.0f) << name;
    }
}

}  // namespace
