#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"

using namespace engine;

namespace {

const std::string kMotions = std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Resource/Motions/";
const char* const kJoints[] = {"Torso",      "Head",       "UpperArm_L", "LowerArm_L", "Hand_L",     "UpperArm_R",
                               "LowerArm_R", "Hand_R",     "UpperLeg_L", "LowerLeg_L", "UpperLeg_R", "LowerLeg_R"};
// Every motion a character can be asked for, by the name its trigger carries.
const char* const kMotionNames[] = {"ThrowWait", "Throw",  "Dance00", "Dance01", "Idle",     "Talk00", "LookRight",
                                    "LookLeft",  "Run00",  "Walk00",  "Pass",    "PassWait", "Sorry",  "LookAround"};

// The body as the character templates build it.
struct Character {
    World world;
    SceneObject* root;
    Animator* animator;
    std::string log;

    Character() {
        Log::Capture(&log);
        root = world.CreateObject("Skin_01");
        SceneObject* torso = world.CreateObject("Torso", root);
        world.CreateObject("Head", torso);
        for (const char* side : {"_L", "_R"}) {
            SceneObject* upper = world.CreateObject(std::string("UpperArm") + side, torso);
            SceneObject* lower = world.CreateObject(std::string("LowerArm") + side, upper);
            world.CreateObject(std::string("Hand") + side, lower);
            world.CreateObject(std::string("LowerLeg") + side, world.CreateObject(std::string("UpperLeg") + side, torso));
        }
        animator = root->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load(kMotions + "Character.animator.json"));
    }
    ~Character() { Log::Capture(nullptr); }
    float Yaw(const char* joint) const {
        const float y = root->Find(std::string("Torso/") + joint)->transform().localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};

}  // namespace

TEST(MotionContent, EveryMotionLoadsAndDrivesOnlyThisSkeleton) {
    for (const char* name : kMotionNames) {
        auto clip = AnimationClip::Load(kMotions + name + ".json");
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length, 0.1f) << name;
        for (const ClipTrack& track : clip->tracks) {
            bool known = false;
            for (const char* joint : kJoints) known = known || track.target == joint;
            EXPECT_TRUE(known) << name << " animates " << track.target;
        }
    }
}

TEST(MotionContent, EveryMotionTriggerIsAnsweredWithoutComplaint) {
    Character body;
    ASSERT_TRUE(body.animator->controller());
    EXPECT_EQ(body.animator->layerCount(), 3);
    EXPECT_EQ(body.animator->GetLayerIndex("UpperBodyOverride"), 1);
    EXPECT_EQ(body.animator->GetLayerIndex("UpperBodyAdditive"), 2);
    for (const char* name : kMotionNames) {
        EXPECT_TRUE(body.animator->SetTrigger(name)) << name;
        body.animator->Advance(0.05f);
    }
    EXPECT_EQ(body.log, "");
    // Every joint of the body is driven by the machine.
    EXPECT_EQ(body.animator->rig().joints().size(), std::size(kJoints));
}

TEST(MotionContent, ThrowAndPassReleaseOnceThenSettle) {
    struct Case {
        const char* motion;
        const char* after;
    };
    for (const Case& c : {Case{"Throw", "Idle"}, Case{"Pass", "PassWait"}}) {
        Character body;
        int released = 0;
        body.animator->OnEvent("OnThrowTiming", [&] { ++released; });
        body.animator->SetTrigger(c.after == std::string("Idle") ? "ThrowWait" : "PassWait");
        body.animator->Advance(0.5f);
        body.animator->SetTrigger(c.motion);
        float elapsed = 0.0f;
        while (released == 0 && elapsed < 1.0f) {
            body.animator->Advance(1.0f / 30.0f);
            elapsed += 1.0f / 30.0f;
        }
        EXPECT_EQ(released, 1) << c.motion;
        EXPECT_LT(elapsed, 0.4f) << c.motion << " releases early in the swing";
        for (int i = 0; i < 60; ++i) body.animator->Advance(1.0f / 30.0f);
        EXPECT_EQ(released, 1) << c.motion;
        EXPECT_EQ(body.animator->GetCurrentStateName(), c.after) << c.motion;
    }
}

TEST(MotionContent, GlancesAndTalkWorkThroughTheUpperBodyLayers) {
    Character body;
    body.animator->SetTrigger("Dance00");
    body.animator->SetTrigger("LookRight");
    body.animator->Advance(0.5f);
    const float dancing = body.Yaw("Head");
    body.animator->SetLayerWeight(2, 0.6f);
    body.animator->Advance(0.0f);
    EXPECT_GT(body.Yaw("Head"), dancing + 20.0f);  // a positive yaw looks to the right
    body.animator->SetTrigger("LookLeft");
    body.animator->Advance(0.2f);
    EXPECT_LT(body.Yaw("Head"), dancing - 20.0f);
    EXPECT_EQ(body.animator->GetCurrentStateName(0), "Dance00");  // the glance leaves the body dancing
}
