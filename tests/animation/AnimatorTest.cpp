/*
 * Drives an Animator over a small joint hierarchy and checks the joint angles, state names,
 * weights and events that come out. Most tests build a Body, give it the controller assembled from
 * in-memory JSON, fire triggers or cross-fades, and then step time by hand with Advance, which
 * writes the pose to the joints. The clips hold constant rotations, so an expected angle depends
 * on the weights alone and not on the moment within a clip. The remaining tests feed in broken or
 * missing data, or let the world's update phase do the stepping.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"

using namespace engine;

namespace {

// A two-joint body: enough to see which layer moved what.
struct Body {
    World world;
    SceneObject* root;
    SceneObject* torso;
    SceneObject* head;
    SceneObject* leg;
    Animator* animator;

    Body() {
        root = world.CreateObject("Skin_01");
        torso = world.CreateObject("Torso", root);
        head = world.CreateObject("Head", torso);
        leg = world.CreateObject("UpperLeg_L", torso);
        // The offset gives the rest pose a position that can be checked later: the clips rotate
        // the head and must leave it at 0.5.
        head->transform().setLocalPosition({0.0f, 0.5f, 0.0f});
        animator = root->AddComponent<Animator>();
    }

    float HeadYaw() const { return Yaw(head); }
    float LegPitch() const { return Pitch(leg); }
    static float Yaw(const SceneObject* o) { return Signed(o->transform().localEulerAngles().y); }
    static float Pitch(const SceneObject* o) { return Signed(o->transform().localEulerAngles().x); }
    // Brings angles above 180 to their negative equivalent, so a head at 310 degrees compares as
    // the -50 written in the Talk clip.
    static float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
};

// Clip with one constant rotation (Euler degrees) per joint.
std::string Pose(float length, bool loop, const std::string& rot, const std::string& extra = "") {
    // The same rotation is keyed at both ends, so sampling between them gives that rotation at any
    // time. The extra text lands after the keys array and must bring its own leading comma.
    return R"({"length": )" + std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") +
           R"(, "keys": [{"t": 0, "rot": )" + rot + "}, {\"t\": " + std::to_string(length) + R"(, "rot": )" +
           rot + "}]" + extra + "}";
}

std::shared_ptr<const AnimationClip> Clip(const std::string& json) {
    auto clip = AnimationClip::Parse(json, "test");
    // ASSERT cannot be used in a function that returns a value, so a failed parse is recorded here
    // and the null clip still goes back to the caller.
    EXPECT_TRUE(clip) << json;
    return clip;
}

// Base layer: Idle (loop, head 0) and Throw (one shot 1 s, head yaw 90, release at 0.5),
// Dance (loop, leg pitch 40); override layer "Talk" on the head only; additive "Look" on the head.
std::shared_ptr<AnimatorController> Controller() {
    const std::map<std::string, std::string> clips = {
        {"Idle", Pose(1.0f, true, R"({"Head": [0, 0, 0], "UpperLeg_L": [0, 0, 0]})")},
        {"Throw",
         Pose(1.0f, false, R"({"Head": [0, 90, 0]})", R"(, "events": [{"t": 0.5, "name": "Release"}])")},
        {"Dance", Pose(2.0f, true, R"({"UpperLeg_L": [40, 0, 0], "Head": [0, 10, 0]})")},
        {"Talk", Pose(1.0f, true, R"({"Head": [0, -50, 0], "UpperLeg_L": [80, 0, 0]})")},
        {"Look", Pose(1.0f, true, R"({"Head": [0, 30, 0]})")},
    };
    // Layer indices follow this order: 0 Base, 1 Override, 2 Additive. The upper two start at
    // weight 0 in a state without a clip, so tests that leave them alone see the base layer only.
    // Fades of 0 on the triggered states make a pose complete at once; Idle gives none of its own.
    const char* json = R"({
      "fade": 0.2,
      "layers": [
        {"name": "Base", "default": "Idle", "states": [
          {"name": "Idle", "clip": "Idle", "trigger": "Idle"},
          {"name": "Throw", "clip": "Throw", "trigger": "Throw", "fade": 0, "next": "Idle", "nextFade": 0},
          {"name": "Dance", "clip": "Dance", "trigger": "Dance", "fade": 0}]},
        {"name": "Override", "weight": 0, "mask": ["Head"], "default": "Empty", "states": [
          {"name": "Empty"}, {"name": "Talk", "clip": "Talk", "trigger": "Talk", "fade": 0}]},
        {"name": "Additive", "blend": "additive", "weight": 0, "mask": ["Head"], "default": "Empty", "states": [
          {"name": "Empty"}, {"name": "Look", "clip": "Look", "trigger": "Look", "fade": 0}]}
      ]})";
    // The lookup refers to the local map, so it is usable only while this function runs.
    auto controller = AnimatorController::Parse(json, "test", [&](std::string_view name) {
        auto it = clips.find(std::string(name));
        return it == clips.end() ? nullptr : Clip(it->second);
    });
    EXPECT_TRUE(controller);
    return controller;
}

}  // namespace

TEST(Animator, TriggerEntersStateAndReturnsAtClipEnd) {
    Body body;
    body.animator->setController(Controller());
    // The default state is entered by setting the controller, before any time passes.
    EXPECT_EQ(body.animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(body.animator->SetTrigger("Throw"));
    EXPECT_TRUE(body.animator->IsPlaying("Throw"));
    body.animator->Advance(0.5f);
    EXPECT_NEAR(body.HeadYaw(), 90.0f, 0.01f);
    // This reaches 0.99 s, just inside the 1 s clip; the next step reaches 1.01 s and follows
    // "next" to Idle. With nextFade 0 the head is back at 0 in that same step.
    body.animator->Advance(0.49f);
    EXPECT_TRUE(body.animator->IsPlaying("Throw"));
    body.animator->Advance(0.02f);
    EXPECT_EQ(body.animator->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(body.animator->IsPlaying("Throw"));
    EXPECT_NEAR(body.HeadYaw(), 0.0f, 0.01f);
}

TEST(Animator, LoopingStateKeepsPlayingAndOneShotRestarts) {
    Body body;
    body.animator->setController(Controller());
    body.animator->SetTrigger("Dance");
    body.animator->Advance(3.0f);  // past its 2 s length: a loop never ends
    EXPECT_TRUE(body.animator->IsPlaying("Dance"));
    body.animator->SetTrigger("Dance");  // already dancing: carries on
    // Normalized time counts whole loops: 3 s of a 2 s clip is 1.5. A restart would have shown 0.
    EXPECT_NEAR(body.animator->GetNormalizedTime(), 1.5f, 1e-4f);

    body.animator->SetTrigger("Throw");
    body.animator->Advance(0.8f);
    body.animator->SetTrigger("Throw");  // a second throw starts over
    EXPECT_NEAR(body.animator->GetNormalizedTime(), 0.0f, 1e-4f);
    // Without the restart the two steps would add up to 1.6 s, past the end of the clip, and Throw
    // would be over.
    body.animator->Advance(0.8f);
    EXPECT_TRUE(body.animator->IsPlaying("Throw"));
}

TEST(Animator, CrossFadeWeightsEaseOverTheFade) {
    Body body;
    body.animator->setController(Controller());
    body.animator->SetTrigger("Dance");
    body.animator->Advance(0.1f);
    ASSERT_TRUE(body.animator->CrossFade("Idle", 0.4f));
    EXPECT_TRUE(body.animator->IsInTransition());
    struct Case {
        float at;
        float idle;
    };
    // Eased (smoothstep): slow at both ends, half way at half time.
    const Case cases[] = {{0.1f, 0.15625f}, {0.2f, 0.5f}, {0.3f, 0.84375f}};
    float last = 0.0f;
    for (const Case& c : cases) {
        // The table holds times since the fade began, while Advance takes a step, hence the
        // difference.
        body.animator->Advance(c.at - last);
        last = c.at;
        // At 0.1 s of 0.4 the linear share is x = 0.25, and 3x² - 2x³ gives 0.15625 for Idle.
        // Dance keeps 0.84375, which puts the leg at 33.75 of its 40 degrees.
        EXPECT_NEAR(body.animator->GetStateWeight("Idle"), c.idle, 1e-4f) << c.at;
        EXPECT_NEAR(body.animator->GetStateWeight("Dance"), 1.0f - c.idle, 1e-4f) << c.at;
        EXPECT_NEAR(body.LegPitch(), 40.0f * (1.0f - c.idle), 0.05f) << c.at;
    }
    // The total is now 0.41 s, past the 0.4 s fade, so the state left behind must drop to exactly
    // zero weight.
    body.animator->Advance(0.11f);
    EXPECT_FALSE(body.animator->IsInTransition());
    EXPECT_FLOAT_EQ(body.animator->GetStateWeight("Idle"), 1.0f);
    EXPECT_FLOAT_EQ(body.animator->GetStateWeight("Dance"), 0.0f);
}

TEST(Animator, InterruptedFadeStartsFromTheWeightsReached) {
    Body body;
    body.animator->setController(Controller());
    body.animator->SetTrigger("Dance");
    body.animator->CrossFade("Idle", 0.4f);
    body.animator->Advance(0.2f);  // half way: leg at 20
    const float before = body.LegPitch();
    body.animator->CrossFade("Throw", 0.4f);
    // A zero step writes the pose of the new fade without moving it on, which exposes a jump at
    // its first instant.
    body.animator->Advance(0.0f);
    EXPECT_NEAR(body.LegPitch(), before, 0.05f);  // no jump when the new fade begins
    // Throw has no weight yet, so the two states of the interrupted fade still share all of it.
    EXPECT_NEAR(body.animator->GetStateWeight("Dance") + body.animator->GetStateWeight("Idle"), 1.0f, 1e-4f);
}

TEST(Animator, OverrideAndAdditiveLayersWeighTheirJointsOnly) {
    Body body;
    body.animator->setController(Controller());
    body.animator->SetTrigger("Dance");  // base: head yaw 10, leg 40
    body.animator->SetTrigger("Talk");   // override: head -50 (its leg key is outside the mask)
    body.animator->SetTrigger("Look");   // additive: head +30
    struct Case {
        float override;
        float additive;
        float headYaw;
    };
    // Override blends from the base towards its own pose: at 0.4 the head goes from 10 to 10 - 24
    // = -14. Additive adds a share of its rotation: at 0.6 it gives 10 + 18 = 28. With both full,
    // -50 + 30 = -20.
    const Case cases[] = {
        {0.0f, 0.0f, 10.0f},  {0.4f, 0.0f, 10.0f + 0.4f * (-50.0f - 10.0f)},
        {1.0f, 0.0f, -50.0f}, {0.0f, 0.6f, 10.0f + 0.6f * 30.0f},
        {1.0f, 1.0f, -20.0f},  // additive goes on top of the override
    };
    for (const Case& c : cases) {
        body.animator->SetLayerWeight(1, c.override);
        body.animator->SetLayerWeight(2, c.additive);
        // The joints change only when a pose is written, so new weights need a step before the
        // angles are read.
        body.animator->Advance(0.01f);
        EXPECT_NEAR(body.HeadYaw(), c.headYaw, 0.05f) << c.override << " " << c.additive;
        // Talk keys the leg at 80, so a leaking mask would show here.
        EXPECT_NEAR(body.LegPitch(), 40.0f, 0.05f);
    }
    EXPECT_FLOAT_EQ(body.animator->GetLayerWeight(2), 1.0f);
    // Weights above 1 are clamped.
    body.animator->SetLayerWeight(1, 7.0f);
    EXPECT_FLOAT_EQ(body.animator->GetLayerWeight(1), 1.0f);
}

TEST(Animator, ReleaseEventFiresOnceAtItsTime) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        int fired;
    };
    // The event sits at 0.5 s. A step must catch it when it lands past it, and a step that ends
    // exactly on it must not let the following one fire it again.
    const Case cases[] = {
        {"small frames", {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, 1},
        {"one frame jumps over it", {0.9f}, 1},
        {"frame jumps over it and the clip end", {3.0f}, 1},
        {"stops exactly on it", {0.25f, 0.25f, 0.1f}, 1},
        {"not reached yet", {0.2f, 0.2f}, 0},
    };
    for (const Case& c : cases) {
        Body body;
        body.animator->setController(Controller());
        int fired = 0;
        float headAtRelease = 0.0f;
        body.animator->OnEvent("Release", [&] {
            ++fired;
            // Reading the joint inside the handler shows what a real listener would see at the
            // moment of release.
            headAtRelease = body.HeadYaw();
        });
        body.animator->SetTrigger("Throw");
        for (float dt : c.frames) body.animator->Advance(dt);
        EXPECT_EQ(fired, c.fired) << c.name;
        // The angle is compared only in the rows that take several steps; in the 3.0 row the
        // single step also runs past the end of the clip.
        if (fired && c.frames.size() > 1) {
            EXPECT_NEAR(headAtRelease, 90.0f, 0.01f) << "pose is written first";
        }
    }
}

TEST(Animator, EventOfALeftStateNeverFires) {
    Body body;
    body.animator->setController(Controller());
    int fired = 0;
    body.animator->OnEvent("Release", [&] { ++fired; });
    body.animator->SetTrigger("Throw");
    body.animator->Advance(0.3f);
    body.animator->CrossFade("Idle", 0.5f);  // Throw fades out, its time still runs past 0.5
    // Throw's own time goes from 0.3 to 0.7 s here, crossing the release while it is only fading
    // out.
    body.animator->Advance(0.4f);
    EXPECT_EQ(fired, 0);

    // A handler that changes the state voids the rest of that frame's events of the old one.
    const int id = body.animator->OnEvent("Release", [&] { body.animator->SetTrigger("Dance"); });
    // Entering Throw again starts its time at 0, so the 0.6 s step crosses the release. The
    // counting handler registered earlier still runs, and then the second one switches to Dance.
    body.animator->SetTrigger("Throw");
    body.animator->Advance(0.6f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(body.animator->GetCurrentStateName(), "Dance");
    body.animator->RemoveEventHandler(id);
}

TEST(Animator, UnknownTriggerIsRefusedAndLoggedOnce) {
    Body body;
    body.animator->setController(Controller());
    std::string log;
    Log::Capture(&log);
    EXPECT_FALSE(body.animator->SetTrigger("Fly"));
    EXPECT_FALSE(body.animator->SetTrigger("Fly"));
    // Capture holds a pointer to the local string, so it is detached before the string goes away.
    Log::Capture(nullptr);
    EXPECT_EQ(body.animator->GetCurrentStateName(), "Idle");
    EXPECT_NE(log.find("\"Fly\""), std::string::npos);
    // First and last occurrence being the same place proves the name was logged once for two
    // refusals.
    EXPECT_EQ(log.find("Fly"), log.rfind("Fly"));
}

TEST(Animator, DisabledAnimatorLeavesJointsButTakesTriggers) {
    Body body;
    body.animator->setController(Controller());
    body.world.RunStartPhase();
    body.animator->setEnabled(false);  // a ragdoll
    // A disabled animator still accepts the trigger, and the state is kept for when it is enabled.
    body.animator->SetTrigger("Throw");
    body.world.time().BeginFrame(0.5f);
    body.world.RunUpdatePhase();
    // The head is turned by hand between two updates. If the disabled animator still wrote poses,
    // the second update would replace the 33 degrees.
    body.head->transform().setLocalEulerAngles({0.0f, 33.0f, 0.0f});
    body.world.RunUpdatePhase();
    EXPECT_NEAR(body.HeadYaw(), 33.0f, 0.01f);
    body.animator->setEnabled(true);  // stands up in the motion it was given
    body.world.time().BeginFrame(0.1f);
    body.world.RunUpdatePhase();
    EXPECT_TRUE(body.animator->IsPlaying("Throw"));
    EXPECT_NEAR(body.HeadYaw(), 90.0f, 0.01f);
}

TEST(Animator, RotationsApplyOnTopOfTheRestPose) {
    Body body;
    body.head->transform().setLocalEulerAngles({0.0f, 0.0f, 20.0f});  // built tilted
    body.animator->setController(Controller());
    body.animator->SetTrigger("Throw");
    body.animator->Advance(0.1f);
    // The order matters: the clip's rotation is applied in the joint's rest frame, so the rest
    // rotation stands on the left.
    const Quat expected = EulerToQuat({0.0f, 0.0f, 20.0f}) * EulerToQuat({0.0f, 90.0f, 0.0f});
    EXPECT_LT(AngleBetween(body.head->transform().localRotation(), expected), 0.05f);
    EXPECT_FLOAT_EQ(body.head->transform().localPosition().y, 0.5f);
    // A new controller keeps the rest pose the body was built with.
    body.animator->setController(Controller());
    body.animator->Advance(0.1f);
    // Idle keys the head at 0, leaving just the tilt. Had the second controller taken the current
    // pose as its rest, the 90 degree yaw of Throw would still be there.
    EXPECT_LT(AngleBetween(body.head->transform().localRotation(), EulerToQuat({0.0f, 0.0f, 20.0f})), 0.05f);
}

TEST(Animator, BrokenControllersAreRefusedWithALogLine) {
    const char* cases[] = {
        "not json",
        "{}",
        R"({"layers": []})",
        R"({"layers": [{"name": "Base"}]})",
        R"({"layers": [{"states": [{"clip": "Idle"}]}]})",
        R"({"layers": [{"states": []}]})",
    };
    for (const char* json : cases) {
        std::string log;
        Log::Capture(&log);
        // No clip lookup is given, so the refusal has to come from the JSON itself: unparsable
        // text, missing or empty layers, missing or empty states, or a state without a name.
        EXPECT_FALSE(AnimatorController::Parse(json, "broken.json", nullptr)) << json;
        Log::Capture(nullptr);
        EXPECT_NE(log.find("broken.json"), std::string::npos) << json;
    }
}

TEST(Animator, MissingClipLeavesAnEmptyStateAndAMissingFileLeavesTheBodyAlone) {
    std::string log;
    Log::Capture(&log);
    auto controller = AnimatorController::Parse(
        R"({"layers": [{"states": [{"name": "Idle", "clip": "Nope", "trigger": "Idle"}]}]})", "c.json",
        [](std::string_view) { return nullptr; });
    // A clip that cannot be found costs only its motion; the controller is still usable and the
    // log names the clip.
    ASSERT_TRUE(controller);
    EXPECT_NE(log.find("Nope"), std::string::npos);

    Body body;
    // With no controller set, the animator goes by this path. The failed load must leave the
    // trigger refused and the step harmless, with the path named in the log.
    body.animator->controllerPath = "/nonexistent/Character.animator.json";
    EXPECT_FALSE(body.animator->SetTrigger("Idle"));
    body.animator->Advance(0.1f);
    Log::Capture(nullptr);
    EXPECT_NE(log.find("/nonexistent/Character.animator.json"), std::string::npos);
}
