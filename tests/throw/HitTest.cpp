/*
 * Plays out throws and deaths in a simulated world and checks what they do to characters, crates,
 * the stage, the camera, sounds and effects. The Hits fixture holds the world and one stage;
 * Character adds people to it, Throw rents a pie and starts its flight, and the tests step frames
 * until a condition or a bound is met. Results are read from the objects themselves and from the
 * world's event list, which Heard and Effects filter. Characters get their bodies during the first
 * frames, so a test steps a few before it asks for one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ThrowWorld.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "framework/SoundManager.h"
#include "framework/SoundMoments.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/character/CharacterChainHit.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/character/SubCharacter.h"
#include "game/level/StageController.h"
#include "game/pickup/BreakableObject.h"
#include "game/pie/BallController.h"
#include "game/pie/BallCurveLine.h"
#include "game/pie/BallSkin.h"

namespace {

using engine::Vec3;
using eLayer = GameConstant::eLayer;

// The node stays where the character was placed, while the body comes off it at death. That is why
// both are kept: the node still tells where the character stood.
struct Cast {
    engine::SceneObject* node;
    SubCharacter* sub;
};

// gtest builds a new fixture for each test, so no event, character or time scale carries over from
// one to the next. The raw pointers own nothing; the fixture deletes none of the objects they
// refer to.
class Hits : public ::testing::Test {
protected:
    Hits() {
        w.AddPlayPools();
        // The tests look for these three in the event list under the ids 3, 11 and 12.
        for (const char* effect : {"Eff003", "Eff011", "Eff012"})
            w.AddPool(std::string("Resource/Effects/") + effect + ".template.json");
        // The stage has to exist before Character is called, because characters are created as its
        // children.
        stage_object = w.world.CreateObject("Stage_01");
        stage = stage_object->AddComponent<StageController>();
        stage->_transform = w.world.CreateObject("Root", stage_object);
    }

    Cast Character(const char* name, Vec3 at, bool target = true) {
        engine::SceneObject* node = w.world.CreateObject(name, stage_object);
        node->transform().setPosition(at);
        // Half a turn points the character along -z, towards the origin where the throws start. A
        // push from the pie therefore sends it over backwards.
        node->transform().setEulerAngles({0, 180, 0});
        auto* sub = node->AddComponent<SubCharacter>();
        sub->_is_ignore = !target;
        sub->_constant_skin_id = 1;
        sub->_default_motion = GameConstant::eCharacterMotion::Idle;
        return {node, sub};
    }

    // The game camera's rig, registered as "MainCamera" for the pies to find.
    SlowMotionCamera* Rig() {
        engine::SceneObject* root = w.world.CreateObject("CameraRig");
        engine::SceneObject* neck = w.world.CreateObject("Neck", root);
        engine::SceneObject* cam = w.world.CreateObject("MainCamera", neck);
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<Kelvo::CameraHolderChild>();
        auto* rig = root->AddComponent<SlowMotionCamera>();
        // Reset comes last, when the nodes, the camera and the holder are all in place.
        rig->Reset();
        return rig;
    }

    // A pie thrown from 1 unit over the origin straight ahead (or bent by x); the
    // routine that waits for it to land.
    Kelvo::Routine Throw(float x = 0.0f, bool slow = false) {
        // Each throw overwrites pie, curve and hand, so after a second throw the fixture's pie is
        // the new one and the first can no longer be reached through it.
        pie = w.pack->Rent<BallController>("BallController");
        auto* skin = w.pack->Rent<BallSkin>("BallSkin_01");
        curve = w.pack->Rent<BallCurveLine>("BallCurve");
        EXPECT_TRUE(pie && skin && curve);
        hand = w.world.CreateObject("Hand");
        hand->transform().setPosition({0.3f, 1, 0});
        pie->sceneObject().SetActive(true);
        // Setup is a routine of its own and gets up to 5 frames to finish before the curve is
        // posed and handed to the pie. The routine returned at the end is already started, but it
        // goes on only while the caller steps frames.
        Kelvo::Routine setup = Kelvo::Co::Run(pie->Setup(&hand->transform(), skin));
        w.RunUntilDone(setup, 5);
        curve->Setup({0, 1, 0}, engine::Quat(1, 0, 0, 0));
        curve->ShowDots(x, false);
        return Kelvo::Co::Run(pie->Throw(curve, slow));
    }

    // The sound manager on the null device with the shipped table of moments, every effect
    // it names registered as a short silent clip.
    void HearSounds() {
        // The null device is selected before the sound manager is fetched, so the tests need no
        // sound hardware.
        engine::AudioDevice::UseNull();
        Kelvo::SoundManager* sound = Kelvo::SoundManager::instance();
        auto* table = sound->sceneObject().AddComponent<Kelvo::SoundMoments>();
        std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Sound/sound_moments.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        ASSERT_TRUE(table->ReadTable(text.str(), error)) << error;
        for (const std::string& moment : table->MomentNames())
            for (int id : *table->Ids(moment)) {
                auto clip = std::make_shared<engine::AudioClip>();
                clip->name = "SE_" + std::to_string(id);
                clip->frequency = 1000;
                clip->channels = 1;
                // 300 samples at 1000 per second on one channel make 0.3 s of silence.
                clip->samples.assign(300, 0);
                sound->AddSound(clip);
            }
    }
    // The moments sounded so far, in order.
    std::vector<std::string> Heard() const {
        // The list covers the whole life of the world, not just the time since the last throw, so
        // a test that compares it must account for earlier sounds as well.
        std::vector<std::string> moments;
        for (const auto& r : w.events)
            if (r.event == "se_play") moments.push_back(*r.Find("moment"));
        return moments;
    }

    // Ids of the effects started so far, in order.
    std::vector<std::string> Effects() const {
        std::vector<std::string> ids;
        for (const auto& r : w.events)
            if (r.event == "effect") ids.push_back(*r.Find("id"));
        return ids;
    }

    // Declared ahead of the pointers, so it is built first and destroyed last.
    ThrowWorld w;
    engine::SceneObject* stage_object = nullptr;
    StageController* stage = nullptr;
    BallController* pie = nullptr;
    BallCurveLine* curve = nullptr;
    engine::SceneObject* hand = nullptr;
};

TEST_F(Hits, ATargetHitByAPieDiesAtOnceAndTheStageIsClearedBeforeTheFlightEnds) {
    w.Ground();
    Cast target = Character("Target", {0, 0, 8});
    HearSounds();
    w.Frames(3);
    ASSERT_TRUE(target.sub->GetRagController()) << "wears a body from the pool";
    EXPECT_TRUE(target.sub->arrow()) << "a target carries the arrow";
    EXPECT_FALSE(stage->IsCleared());
    Kelvo::Routine flight = Throw();
    // Stopping on the frame of the hit is what lets the checks below mean "at once". The bound of
    // 120 frames, 4 s at 30 frames a second, ends the loop when a throw misses.
    for (int i = 0; i < 120 && !pie->isHited(); ++i) w.Frame();
    ASSERT_TRUE(pie->isHited());
    EXPECT_TRUE(target.sub->IsDied());
    EXPECT_TRUE(stage->IsCleared()) << "counted as dead from the moment of the hit";
    EXPECT_TRUE(Kelvo::Co::IsRun(flight)) << "the throw still waits its 0.5 s";
    EXPECT_TRUE(target.sub->GetRagController()->IsDied());
    EXPECT_EQ(target.sub->GetRagController()->sceneObject().parent(), nullptr)
        << "the body falls free of its node";
    EXPECT_EQ(target.sub->GetRagController()->sceneObject().layer(),
              static_cast<int>(eLayer::SubCharacterRagDoll));
    EXPECT_FALSE(target.sub->arrow());
    // Asserted first because the next line dereferences the result, which needs the event to
    // exist.
    ASSERT_TRUE(w.Last("pie_hit"));
    EXPECT_EQ(*w.Last("pie_hit")->Find("target"), "true");
    ASSERT_TRUE(w.Last("character_died"));
    EXPECT_EQ(*w.Last("character_died")->Find("cause"), "pie");
    // The whole list is compared, so an extra, repeated or misplaced sound fails as well as a
    // missing one.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"throw", "splat", "ragdoll_land"}));
    EXPECT_TRUE(w.RunUntilDone(flight, 60));
    // The push knocks it over backwards.
    w.Frames(30);
    // The 30 extra frames give the body another second to come down; its first part must then lie
    // below half a unit.
    EXPECT_LT(target.sub->GetRagController()->ragdollBodies().front()->transform().position().y, 0.5f);
}

TEST_F(Hits, ABystanderHitOnTheLastThrowIsAMissForTheCamera) {
    w.Ground();
    SlowMotionCamera* rig = Rig();
    // The bystander stands in the straight path at x = 0, while the one target is 3 units to the
    // side and farther away, out of this pie's reach.
    Cast bystander = Character("Bystander", {0, 0, 8}, false);
    Cast target = Character("Target", {3, 0, 12});
    w.Frames(3);
    EXPECT_FALSE(bystander.sub->arrow()) << "bystanders never carry the arrow";
    // Bystanders are left out of this count, so with two characters standing the stage is still
    // down to its last target and the throw is a decisive one.
    EXPECT_TRUE(stage->IsLastTarget());
    Kelvo::Routine flight = Throw(0.0f, true);
    for (int i = 0; i < 120 && !pie->isHited(); ++i) w.Frame();
    EXPECT_TRUE(bystander.sub->IsDied());
    EXPECT_FALSE(target.sub->IsDied());
    EXPECT_FALSE(stage->IsCleared()) << "a bystander never counts";
    EXPECT_TRUE(rig->isMissed());
    EXPECT_FALSE(rig->IsInSlow()) << "only targets start the slow motion";
    EXPECT_EQ(Effects(), std::vector<std::string>{"12"}) << "the normal splat";
    w.RunUntilDone(flight, 60);
}

TEST_F(Hits, TheLookAheadStartsTheSlowMotionBeforeTheDecisiveHit) {
    w.Ground();
    SlowMotionCamera* rig = Rig();
    Character("Target", {0, 0, 8});
    w.Frames(3);
    Kelvo::Routine flight = Throw(0.0f, true);
    bool slow_before_hit = false;
    // The bound is 400 frames here, not 120, because a slowed clock takes more frames to cover the
    // same flight.
    for (int i = 0; i < 400 && !pie->isHited(); ++i) {
        w.Frame();
        // Both states are read after the frame has run. Slow motion that began in the same frame
        // as the hit would not count, so the flag proves it came at least one frame earlier.
        if (rig->IsInSlow() && !pie->isHited()) slow_before_hit = true;
    }
    EXPECT_TRUE(slow_before_hit);
    EXPECT_TRUE(rig->isHit());
    EXPECT_EQ(Effects(), std::vector<std::string>{"11"}) << "the decisive hit gets the special splat";
    ASSERT_TRUE(w.Last("slow_motion_start"));
    EXPECT_EQ(std::stof(*w.Last("slow_motion_start")->Find("yaw")), 30.0f)
        << "x = 0 turns 30 degrees (the sign of 0 is +)";
    while (rig->IsInSlow()) w.Frame();
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
    w.RunUntilDone(flight, 60);
}

TEST_F(Hits, GroundAndScenerySplatThePieAndBreakablesFallApart) {
    w.Ground();
    // A stack of three loose crates across the path.
    engine::SceneObject* stack = w.world.CreateObject("Crates");
    stack->setLayer(static_cast<int>(eLayer::MapObject));
    std::vector<engine::Rigidbody*> crates;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* crate = w.world.CreateObject("Crate", stack);
        crate->setLayer(static_cast<int>(eLayer::MapObject));
        crate->transform().setPosition({0, 0.5f + static_cast<float>(i), 6});
        auto* body = crate->AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by gravity or pushes, so the stack stands still until it
        // is hit. The same flag later shows whether a crate was let go.
        body->setIsKinematic(true);
        crate->AddComponent<engine::BoxCollider>();
        crates.push_back(body);
    }
    // Added when the three crates are already children of the stack.
    stack->AddComponent<BreakableObject>();
    w.Frame();
    Kelvo::Routine flight = Throw();
    for (int i = 0; i < 120 && !pie->isHited(); ++i) w.Frame();
    ASSERT_TRUE(pie->isHited());
    EXPECT_EQ(*w.Last("pie_hit")->Find("layer"), std::to_string(static_cast<int>(eLayer::MapObject)));
    w.Frames(4);
    for (engine::Rigidbody* crate : crates)
        EXPECT_FALSE(crate->isKinematic()) << "released within its frames";
    EXPECT_TRUE(w.RunUntilDone(flight, 60));

    // With the crates gone, the next pie flies on, falls and lands on the ground.
    for (engine::Rigidbody* crate : crates) w.world.Destroy(&crate->sceneObject());
    // The pointers in crates must not be used from here on, since their nodes have just been
    // destroyed.
    w.Frame();
    Kelvo::Routine second = Throw(0.3f);
    EXPECT_TRUE(w.RunUntilDone(second, 300));
    // Throw has replaced pie, and Last now finds the second pie's event: layer Map, where the
    // first one reported MapObject.
    EXPECT_EQ(*w.Last("pie_hit")->Find("layer"), std::to_string(static_cast<int>(eLayer::Map)));
}

TEST_F(Hits, APieThatMeetsNothingIsLostAndItsThrowStillEnds) {
    // No ground, no wall: it would fall for ever.
    Kelvo::Routine flight = Throw(0.4f);
    // 400 frames are about 13 s. The throw has to finish without a hit too, or whatever waits for
    // it would hang.
    EXPECT_TRUE(w.RunUntilDone(flight, 400)) << "ends within its bound";
    EXPECT_EQ(w.Count("pie_lost"), 1);
    EXPECT_TRUE(pie->isLost());
}

TEST_F(Hits, AFallenRagdollCanBeHitAgainAndIsPushedAgain) {
    w.Ground();
    Cast target = Character("Target", {0, 0, 8});
    w.Frames(3);
    auto* body = target.sub->GetRagController();
    // Switching the ragdoll on kills the character without a pie. The 40 frames after it, over a
    // second, let the body fall before it is hit for the second time.
    body->SetRagdollEnable(true);
    w.Frames(40);
    ASSERT_TRUE(target.sub->IsDied());
    ASSERT_EQ(body->sceneObject().parent(), nullptr) << "fallen off its node";
    const int deaths = w.Count("character_died");
    Kelvo::Routine flight = Throw();
    w.Frames(2);
    // The pie meets a part of the body lying on the ground.
    std::vector<engine::Collider*> parts;
    body->sceneObject().GetComponentsInChildren(parts, true);
    ASSERT_FALSE(parts.empty());
    ASSERT_EQ(parts.front()->sceneObject().layer(), static_cast<int>(eLayer::SubCharacterRagDoll));
    // The trigger is called by hand with a chosen part, so the result does not depend on where the
    // flight would lead. No frame runs between this call and the velocity checks below, which is
    // why they see the parts at rest, before the push has acted.
    pie->OnTriggerEnter(*parts.front());
    EXPECT_TRUE(pie->isHited()) << "a fallen body still takes the cream";
    // The two counts differ on purpose: deathCount goes up with each run of the callback, while
    // the event marks the change from alive to dead and so happens once.
    EXPECT_EQ(target.sub->deathCount(), 2) << "the death callback runs again";
    EXPECT_EQ(w.Count("character_died"), deaths) << "but it is reported dead once";
    for (const auto& part : body->ragdollBodies())
        EXPECT_EQ(part->velocity(), Vec3(0.0f)) << "zeroed before the push";
    w.Frames(2);
    // The speeds of the first body and of the part that was hit are added, so the push shows
    // whichever of the two takes it.
    EXPECT_GT(glm::length(body->ragdollBodies().front()->velocity()) +
                  glm::length(parts.front()->attachedRigidbody()->velocity()),
              1.0f)
        << "and pushed again";
    w.RunUntilDone(flight, 200);
}

TEST_F(Hits, ANeighbourDiesWhenAFallingPartStrikesItFastEnough) {
    Cast falling = Character("Falling", {0, 0, 8});
    Cast slow = Character("Slow", {1, 0, 8});
    Cast fast = Character("Fast", {-1, 0, 8});
    HearSounds();
    w.Frames(3);
    auto* body = falling.sub->GetRagController();
    body->SetRagdollEnable(true);
    EXPECT_EQ(Heard(), std::vector<std::string>{"ragdoll_land"});
    std::vector<CharacterChainHit*> hitters;
    body->sceneObject().GetComponentsInChildren(hitters, true);
    ASSERT_FALSE(hitters.empty());
    // The test pairs the first hitter with the first ragdoll body: strike sets the speed on that
    // part and then calls that hitter.
    CharacterChainHit* hitter = hitters.front();
    engine::Rigidbody* part = body->ragdollBodies().front().get();
    // Stands in for the physics engine: it gives the part a speed along x, fills a collision with
    // the other character's first collider and one default contact, and delivers it directly. No
    // frame runs, so the speed is exactly the one passed in.
    auto strike = [&](SubCharacter* other, float speed) {
        engine::Collider* head = nullptr;
        std::vector<engine::Collider*> colliders;
        other->GetRagController()->sceneObject().GetComponentsInChildren(colliders, true);
        head = colliders.front();
        part->setVelocity({speed, 0, 0});
        engine::Collision c;
        c.collider = head;
        c.gameObject = &head->sceneObject();
        c.rigidbody = head->attachedRigidbody();
        c.contacts.push_back({});
        hitter->OnCollisionEnter(c);
    };
    // The speed is squared before it is compared: 1.9 gives 3.61 and falls short of 4, while 2.0
    // gives exactly 4 and kills, so the threshold itself counts as a hit.
    strike(slow.sub, 1.9f);
    EXPECT_FALSE(slow.sub->IsDied()) << "1.9 per second squared is below the threshold of 4";
    strike(fast.sub, 2.0f);
    EXPECT_TRUE(fast.sub->IsDied());
    EXPECT_EQ(*w.Last("character_died")->Find("cause"), "chain");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"ragdoll_land", "chain_pop"})) << "the slow strike is silent";
    // Half a second later the part is harmless.
    w.Frames(16);
    EXPECT_FALSE(hitter->enabled());
    engine::Collision late;
    std::vector<engine::Collider*> colliders;
    slow.sub->GetRagController()->sceneObject().GetComponentsInChildren(colliders, true);
    late.gameObject = &colliders.front()->sceneObject();
    part->setVelocity({5, 0, 0});
    // A direct call does not pass through the engine, so the test looks at the enabled flag
    // itself. With the hitter switched off nothing is delivered, and even a part moving at 5
    // leaves the character alive.
    if (hitter->enabled()) hitter->OnCollisionEnter(late);
    EXPECT_FALSE(slow.sub->IsDied());
}

TEST_F(Hits, AFallingCharacterTopplesTheOneBehindIt) {
    w.Ground();
    Cast front = Character("Front", {0, 0, 8});
    // Only 0.6 units behind the front one, which the pie pushes away from the thrower and so
    // against this one.
    Cast back = Character("Back", {0, 0, 8.6f});
    w.Frames(3);
    Kelvo::Routine flight = Throw();
    for (int i = 0; i < 150 && !back.sub->IsDied(); ++i) w.Frame();
    EXPECT_TRUE(front.sub->IsDied());
    EXPECT_TRUE(back.sub->IsDied()) << "knocked over by the falling one";
    w.RunUntilDone(flight, 60);
}

struct AlarmCase {
    Vec3 offset;
    bool alarmed;
};

// Hits already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Alarm : public Hits, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(Alarm, CharactersWithinTheHorizontalRangeTurnToADeath) {
    Cast dying = Character("Dying", {0, 0, 8});
    Cast watcher = Character("Watcher", Vec3(0, 0, 8) + GetParam().offset, false);
    w.Frames(3);
    auto* body = watcher.sub->GetRagController();
    const engine::Quat before = body->transform().rotation();
    dying.sub->GetRagController()->SetRagdollEnable(true);
    w.Frames(10);  // 0.33 s: the turn takes 0.3 s
    // In degrees. The watcher starts out facing -z, so a death straight to its side takes a turn
    // of 90 and the raised case, 1.2 aside and 0.9 in depth, one of about 53. Both are above the
    // 45 asked for below.
    const float turned = engine::AngleBetween(before, body->transform().rotation());
    const auto effects = Effects();
    const bool exclaimed = std::find(effects.begin(), effects.end(), "3") != effects.end();
    EXPECT_EQ(exclaimed, GetParam().alarmed) << "the exclamation mark";
    if (GetParam().alarmed) {
        EXPECT_GT(turned, 45.0f) << "faces the death";
        // Taken from the nodes, because the dying body has left its own. Height is dropped, as the
        // turn is about the vertical axis; a dot product above 0.95 means within about 18 degrees.
        const Vec3 to = dying.node->transform().position() - watcher.node->transform().position();
        const Vec3 facing = body->transform().forward();
        EXPECT_GT(glm::dot(glm::normalize(Vec3(to.x, 0, to.z)), facing), 0.95f);
    } else {
        EXPECT_LT(turned, 1.0f);
    }
    EXPECT_FALSE(watcher.sub->IsDied());
}

// The third case shows that height is ignored: 1.2 and 0.9 make 1.5 along the ground, within
// range, though with the 3 units of height the distance is about 3.35, more than the 2.5 that
// leaves the second watcher calm.
INSTANTIATE_TEST_SUITE_P(Distances, Alarm,
                         ::testing::Values(AlarmCase{{1.5f, 0, 0}, true}, AlarmCase{{2.5f, 0, 0}, false},
                                           AlarmCase{{1.2f, 3.0f, 0.9f}, true}),
                         [](const auto& info) {
                             // The index keeps the names distinct, since two cases are alarmed:
                             // alarmed_0, calm_1, alarmed_2.
                             return std::string(info.param.alarmed ? "alarmed_" : "calm_") +
                                    std::to_string(info.index);
                         });

TEST_F(Hits, AStageOfBystandersIsClearedFromTheStart) {
    Character("B1", {0, 0, 8}, false);
    Character("B2", {2, 0, 8}, false);
    w.Frames(2);
    EXPECT_TRUE(stage->IsCleared());
    // True with no target at all, so it means at most one target left, not exactly one.
    EXPECT_TRUE(stage->IsLastTarget());
    EXPECT_TRUE(stage->IsClearedAtBonus()) << "no coins";
    Character("T", {-2, 0, 8});
    // Characters are gathered once, on the stage's first frame; this one came later.
    EXPECT_TRUE(stage->IsCleared());
}

TEST_F(Hits, OneTargetAmongBystandersIsTheLastTargetButNotCleared) {
    Character("T", {0, 0, 8});
    for (int i = 0; i < 3; ++i) Character("B", {2.0f + static_cast<float>(i), 0, 8}, false);
    w.Frames(2);
    EXPECT_TRUE(stage->IsLastTarget());
    EXPECT_FALSE(stage->IsCleared());
    // Four characters are standing, but the alive count takes in targets and leaves bystanders
    // out.
    EXPECT_EQ(stage->GetAliveNum(), 1);
}

TEST_F(Hits, ShowingAShownStageDoesNotRestartItsCharactersAndHidingStopsThem) {
    Cast t = Character("T", {0, 0, 8});
    w.Frames(2);
    auto* body = t.sub->GetRagController();
    // A motion other than the character's default one, well under way.
    const char* talk = GameConstant::MotionName(GameConstant::eCharacterMotion::Talk00);
    body->PlayMotion(GameConstant::eCharacterMotion::Talk00, true);
    w.Frames(20);
    engine::Animator* animator = body->_animator.get();
    ASSERT_TRUE(animator);
    ASSERT_TRUE(animator->IsPlaying(talk));
    // The blend into the new motion has to be over before the time is sampled; then a transition
    // seen after Show can come only from Show.
    ASSERT_FALSE(animator->IsInTransition());
    const float under_way = animator->GetNormalizedTime();
    stage->Show(true);
    w.Frames(5);
    EXPECT_EQ(t.sub->GetRagController(), body);
    EXPECT_TRUE(animator->IsPlaying(talk)) << "now " << animator->GetCurrentStateName();
    EXPECT_FALSE(animator->IsInTransition()) << "the motion was asked to change";
    // A restarted motion would have run for at most 5 frames and show a smaller time than the one
    // sampled after 20.
    EXPECT_GT(animator->GetNormalizedTime(), under_way) << "the motion went back to its start";
    stage->Show(false);
    EXPECT_FALSE(stage_object->activeSelf());
    // The body's own flag is checked, so it has to be switched off itself and not just vanish
    // along with its parent.
    EXPECT_FALSE(body->sceneObject().activeSelf());
}

}  // namespace

namespace {

TEST_F(Hits, AnyHitWhileTheGameIsSlowedGetsTheSpecialSplat) {
    w.Ground();
    Character("Target", {0, 0, 8});
    w.Frames(3);
    Kelvo::Routine flight = Throw();
    // The clock is slowed from outside, after a throw that did not ask for slow motion and with no
    // camera rig in the world. The splat therefore has to be chosen by the time scale alone.
    w.world.time().setTimeScale(0.5f);
    for (int i = 0; i < 400 && !pie->isHited(); ++i) w.Frame();
    EXPECT_EQ(Effects(), std::vector<std::string>{"11"})
        << "slowed below 0.9, without slow motion of its own";
    // Back to full speed, so the rest of the flight fits into the 60 frames.
    w.world.time().setTimeScale(1.0f);
    w.RunUntilDone(flight, 60);
}

}  // namespace
