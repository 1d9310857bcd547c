/*
 * Drives effect players through their life: Create takes an instance out of the pool registered
 * under the effect's template name, Play activates it and runs as a coroutine, and the end of the
 * effect hands the instance back. Scene objects are built by hand as small particle or tween
 * effects and put in the pool before Create is called. Time moves only through the world's frames,
 * thirty to a second, so the frame counts are chosen against particle lives and tween durations.
 * Pool contents, the active flag, the parent and the logged events show which stage was reached.
 */
#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "engine/animation/ParticleSystem.h"
#include "framework/Tweens.h"
#include "game/pickup/EffectPlayer.h"

namespace {

using Kelvo::Co;

// A one-shot burst (or a looping stream) of particles living `life` seconds.
engine::SceneObject* ParticleEffect(PickupWorld& w, const std::string& name, bool looping,
                                    float life = 0.2f) {
    engine::SceneObject* root = w.world.CreateObject(name);
    // The particle system sits on a child, so the player has to look below the instance's root to
    // find it.
    engine::SceneObject* spark = w.world.CreateObject("Spark", root);
    auto* p = spark->AddComponent<engine::ParticleSystem>();
    // Nothing may emit before Play, otherwise the tests could not tell the player's work from an
    // automatic start.
    p->playOnAwake = false;
    p->looping = looping;
    p->duration = 0.3f;
    p->lifetime = {life, life};
    if (looping)
        p->rate = 20.0f;
    else
        p->bursts = {{0.0f, 8}};
    return root;
}

engine::SceneObject* TweenEffect(PickupWorld& w, const std::string& name, float duration) {
    engine::SceneObject* root = w.world.CreateObject(name);
    auto* t = root->AddComponent<Kelvo::Tween_Scale>();
    t->_duration = duration;
    // Left disabled so that the tween does not run its course before the effect is played.
    t->setEnabled(false);
    return root;
}

// The id is padded with zeros up to three digits: 1 gains two, 12 gains one and 105 none. Pools
// are registered under these names, so a change of padding would make Create miss them.
TEST(EffectPlayer, NamesTemplatesWithThreeDigits) {
    EXPECT_EQ(EffectPlayer::TemplateName(1), "Eff001");
    EXPECT_EQ(EffectPlayer::TemplateName(12), "Eff012");
    EXPECT_EQ(EffectPlayer::TemplateName(105), "Eff105");
}

TEST(EffectPlayer, AMissingTemplateCreatesNothing) {
    PickupWorld w;
    EXPECT_EQ(EffectPlayer::Create(eEffect::O_NormalHit), nullptr);
    // An instance with nothing to play is no effect either.
    Kelvo::ObjectPool& pool = w.AddPool("Eff013", {w.world.CreateObject("Eff013")});
    // The pool exists this time, but its object has neither particles nor a tween, so Create must
    // give nullptr without using up the instance.
    EXPECT_EQ(EffectPlayer::Create(eEffect::O_SmallHit), nullptr);
    EXPECT_EQ(pool.list.size(), 1u);  // and it stays in the pool
}

TEST(EffectPlayer, AOneShotPlaysOnceAndGoesBackToThePool) {
    PickupWorld w;
    engine::SceneObject* copy = ParticleEffect(w, "Eff012", false);
    Kelvo::ObjectPool& pool = w.AddPool("Eff012", {copy});
    auto effect = EffectPlayer::Create(eEffect::O_NormalHit, nullptr, engine::Vec3(1, 2, 3));
    ASSERT_NE(effect, nullptr);
    // Create itself takes the instance, before Play, so an effect that is created but not yet
    // played already occupies a pool slot.
    EXPECT_TRUE(pool.list.empty());
    EXPECT_EQ(copy->transform().position(), engine::Vec3(1, 2, 3));
    EXPECT_FALSE(effect->isLooping());
    Co::Run(effect->Play());
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_TRUE(effect->isPlaying());
    ASSERT_EQ(w.Count("effect"), 1);
    // The event carries the plain number as text, not the padded form used in the template name.
    EXPECT_EQ(*w.Last("effect")->Find("id"), "12");
    w.Frames(30);  // one second: the burst's particles live 0.2 s
    EXPECT_FALSE(effect->isPlaying());
    // Once the instance is back in the pool the player no longer owns anything to play; another
    // effect needs a new Create.
    EXPECT_FALSE(effect->isPlayable());
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_EQ(pool.list.size(), 1u);
    EXPECT_EQ(pool.list.front().get(), copy);
    EXPECT_EQ(copy->parent(), w.poolParent);
}

// A second Play of a playing effect (a shown character shown again) leaves it
// playing; it used to hand the instance back under the first.
TEST(EffectPlayer, PlayingAPlayingEffectAgainDoesNothing) {
    PickupWorld w;
    engine::SceneObject* copy = ParticleEffect(w, "Eff001", true);
    Kelvo::ObjectPool& pool = w.AddPool("Eff001", {copy});
    auto effect = EffectPlayer::Create(eEffect::L_Music);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isLooping());
    Co::Run(effect->Play());
    w.Frames(3);
    Co::Run(effect->Play());
    w.Frames(30);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_TRUE(pool.list.empty());
    // Loops are logged as effect_loop and one-shots as effect. A count of one after two Play calls
    // shows that the second call returned before logging or starting anything.
    EXPECT_EQ(w.Count("effect_loop"), 1);
    EXPECT_EQ(w.Count("effect"), 0);
}

TEST(EffectPlayer, StoppingALoopLetsItsParticlesFinishFirst) {
    PickupWorld w;
    engine::SceneObject* copy = ParticleEffect(w, "Eff004", true, 0.5f);
    Kelvo::ObjectPool& pool = w.AddPool("Eff004", {copy});
    auto effect = EffectPlayer::Create(eEffect::L_Heart);
    Co::Run(effect->Play());
    w.Frames(20);
    engine::ParticleSystem* particles = effect->particle();
    ASSERT_GT(particles->particleCount(), 0u);
    // Stop(false) ends emission at once but keeps running as a coroutine until the last particle
    // has died, which is why its routine is kept and checked below.
    Kelvo::Routine stop = Co::Run(effect->Stop(false));
    w.Frames(5);  // 0.17 s: the last ones are still in the air
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_GT(particles->particleCount(), 0u);
    EXPECT_TRUE(copy->activeSelf());
    // That makes 25 frames, about 0.83 s since the stop, well past the 0.5 s life of the last
    // particles, so the instance must have gone back.
    w.Frames(20);
    EXPECT_FALSE(Co::IsRun(stop));
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(pool.list.size(), 1u);
}

TEST(EffectPlayer, StoppingAtOnceClearsTheParticles) {
    PickupWorld w;
    engine::SceneObject* copy = ParticleEffect(w, "Eff005", true, 0.5f);
    w.AddPool("Eff005", {copy});
    auto effect = EffectPlayer::Create(eEffect::L_Sweat_Right);
    Co::Run(effect->Play());
    w.Frames(10);
    engine::ParticleSystem* particles = effect->particle();
    Co::Run(effect->Stop(true));
    // Checked before any frame passes: the particles must vanish within the call, not on the next
    // update. The following frames only give the player time to hand the instance back.
    EXPECT_EQ(particles->particleCount(), 0u);
    w.Frames(3);
    EXPECT_FALSE(effect->isPlayable());
    EXPECT_FALSE(copy->activeSelf());
}

TEST(EffectPlayer, UnparentedFollowsItsTargetsPositionButNotItsTurn) {
    PickupWorld w;
    engine::SceneObject* copy = ParticleEffect(w, "Eff002", true);
    w.AddPool("Eff002", {copy});
    engine::SceneObject* head = w.world.CreateObject("Head");
    head->transform().setPosition({2, 0, 0});
    auto effect = EffectPlayer::Create(eEffect::L_Talk_Right, &head->transform(), engine::Vec3(0, 1, 0));
    ASSERT_NE(effect, nullptr);
    // Without the last argument of Create the target is only followed, so the copy stays at the
    // root of the scene. Its position is target plus offset: (2, 0, 0) + (0, 1, 0) = (2, 1, 0).
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), engine::Vec3(2, 1, 0));
    Co::Run(effect->Play());
    w.Frame();
    head->transform().setPosition({5, 0, -1});
    head->transform().setEulerAngles({0, 90, 0});
    w.Frame();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(copy->transform().position(), engine::Vec3(5, 1, -1));
    const engine::Quat turn = copy->transform().rotation();
    // A w of 1 or -1 both mean no rotation, hence the absolute value. The head's 90 degree turn
    // must not reach the copy.
    EXPECT_NEAR(std::abs(turn.w), 1.0f, 1e-5f);
}

TEST(EffectPlayer, AChildRidesWithItsParent) {
    PickupWorld w;
    engine::SceneObject* copy = TweenEffect(w, "Eff003", 0.5f);
    w.AddPool("Eff003", {copy});
    engine::SceneObject* character = w.world.CreateObject("Character");
    character->transform().setPosition({1, 0, 1});
    character->transform().setLocalScale({2, 2, 2});
    auto effect =
        EffectPlayer::Create(eEffect::O_Exclamation, &character->transform(), engine::Vec3(0, 1, 0), true);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(copy->parent(), character);
    EXPECT_EQ(copy->transform().localScale(), engine::Vec3(1, 1, 1));
    // As a child, the offset is in the parent's space and is scaled with it: y = 0 + 1 * 2 = 2.
    // The copy's own local scale stays 1.
    EXPECT_EQ(copy->transform().position(), engine::Vec3(1, 2, 1));
    EXPECT_EQ(effect->tweens().size(), 1u);
    Co::Run(effect->Play());
    w.Frames(5);
    EXPECT_TRUE(effect->isPlaying());
    // 25 frames in all, about 0.83 s, outlast the 0.5 s tween; the first five, 0.17 s, did not.
    w.Frames(20);
    EXPECT_FALSE(effect->isPlaying());
    // The instance must leave the character on its return, or it would be destroyed along with the
    // character later.
    EXPECT_EQ(copy->parent(), w.poolParent);
}

TEST(EffectPlayer, AnEffectWhoseInstanceIsDestroyedEndsQuietly) {
    PickupWorld w;
    engine::SceneObject* character = w.world.CreateObject("Character");
    w.AddPool("Eff006", {ParticleEffect(w, "Eff006", true)});
    // The player is held by a shared pointer and so outlives the scene object it plays. It has to
    // notice the loss by itself while its coroutine is still running.
    auto effect = EffectPlayer::Create(eEffect::L_PhoneBell, &character->transform(), std::nullopt, true);
    Co::Run(effect->Play());
    w.Frames(2);
    w.world.Destroy(character);  // the stage goes with the effect under it
    w.Frames(3);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(effect->isPlayable());
}

TEST(EffectPlayer, ManyCopiesPlayAtOnce) {
    PickupWorld w;
    std::vector<engine::SceneObject*> copies;
    for (int i = 0; i < 3; ++i) copies.push_back(ParticleEffect(w, "Eff011", false));
    Kelvo::ObjectPool& pool = w.AddPool("Eff011", copies);
    std::vector<std::shared_ptr<EffectPlayer>> effects;
    for (int i = 0; i < 3; ++i) {
        effects.push_back(EffectPlayer::Create(eEffect::O_SpecialHit));
        ASSERT_NE(effects.back(), nullptr);
        Co::Run(effects.back()->Play());
    }
    // Each Create took one of the three copies, and an empty pool yields nullptr instead of a
    // further copy.
    EXPECT_EQ(EffectPlayer::Create(eEffect::O_SpecialHit), nullptr);  // the pool is empty for now
    w.Frames(30);
    EXPECT_EQ(pool.list.size(), 3u);
}

}  // namespace
