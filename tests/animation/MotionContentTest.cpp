/*
 * Checks the shipped motion files and animator controller against the skeleton they drive.
 * Character builds a bare body of named joints, loads the controller onto it and captures the log;
 * tests then set triggers or cross-fade to a motion, advance the animator by hand and read joint
 * yaws or positions. Position checks need the body built with proportions, since otherwise the
 * joints are not set apart. The last test repeats the essentials on the real body templates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "game/GameComponents.h"

using namespace engine;

namespace {

const std::string kMotions = std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Resource/Motions/";
const char* const kJoints[] = {"Torso",      "Head",       "UpperArm_L", "LowerArm_L",
                               "Hand_L",     "UpperArm_R", "LowerArm_R", "Hand_R",
                               "UpperLeg_L", "LowerLeg_L", "UpperLeg_R", "LowerLeg_R"};
// Every motion a character can be asked for, by the name its trigger carries.
const char* const kMotionNames[] = {"ThrowWait", "Throw",     "Dance00",  "Dance01",   "Idle",
                                    "Talk00",    "LookRight", "LookLeft", "Run00",     "Walk00",
                                    "Pass",      "PassWait",  "Sorry",    "LookAround"};

// The body as the character templates build it.
struct Character {
    World world;
    SceneObject* root;
    Animator* animator;
    std::string log;

    // With proportions, the joints sit where a chibi body has them (hips at 0.45,
    // a big head), so poses can be read as positions.
    explicit Character(bool proportions = false) {
        Log::Capture(&log);
        root = world.CreateObject("Skin_01");
        SceneObject* torso = world.CreateObject("Torso", root);
        world.CreateObject("Head", torso);
        for (const char* side : {"_L", "_R"}) {
            SceneObject* upper = world.CreateObject(std::string("UpperArm") + side, torso);
            SceneObject* lower = world.CreateObject(std::string("LowerArm") + side, upper);
            world.CreateObject(std::string("Hand") + side, lower);
            world.CreateObject(std::string("LowerLeg") + side,
                               world.CreateObject(std::string("UpperLeg") + side, torso));
        }
        if (proportions) Proportion();
        animator = root->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load(kMotions + "Character.animator.json"));
    }
    // Runs before the log member is destroyed, so the logger lets go of the string while it still
    // exists.
    ~Character() { Log::Capture(nullptr); }

    void Proportion() {
        auto at = [this](const std::string& path, Vec3 p) {
            root->Find(path)->transform().setLocalPosition(p);
        };
        at("Torso", {0.0f, 0.45f, 0.0f});
        at("Torso/Head", {0.0f, 0.4f, 0.0f});
        // Left is negative x. Offsets are relative to the parent joint: a resting hand is at y =
        // 0.45 + 0.32 - 0.13 - 0.12 = 0.52, below the head at 0.85.
        for (float side : {-1.0f, 1.0f}) {
            const std::string s = side < 0 ? "_L" : "_R";
            at("Torso/UpperArm" + s, {0.2f * side, 0.32f, 0.0f});
            at("Torso/UpperArm" + s + "/LowerArm" + s, {0.0f, -0.13f, 0.0f});
            at("Torso/UpperArm" + s + "/LowerArm" + s + "/Hand" + s, {0.0f, -0.12f, 0.0f});
            at("Torso/UpperLeg" + s, {0.09f * side, 0.0f, 0.0f});
            at("Torso/UpperLeg" + s + "/LowerLeg" + s, {0.0f, -0.22f, 0.0f});
        }
    }
    // A cross-fade of zero length leaves no mix with the previous motion, so the pose read back
    // belongs to this one.
    void Pose(const char* motion, float time) {
        animator->CrossFade(motion, 0.0f);
        animator->Advance(time);
    }
    Vec3 At(const std::string& path) const { return root->Find(path)->transform().position(); }
    Vec3 Hand(const std::string& s) const { return At("Torso/UpperArm" + s + "/LowerArm" + s + "/Hand" + s); }
    Vec3 Shoulder(const std::string& s) const { return At("Torso/UpperArm" + s); }
    // The sole: the end of the shin.
    Vec3 Foot(const std::string& s) const {
        // The point is taken in the shin's own space, 0.2 below the knee, so it swings with the
        // leg. At rest it is at y = 0.45 - 0.22 - 0.2 = 0.03.
        return root->Find("Torso/UpperLeg" + s + "/LowerLeg" + s)
            ->transform()
            .TransformPoint({0.0f, -0.2f, 0.0f});
    }
    // Folds angles above 180 into negative ones, so 350 reads as -10 and left and right can be
    // compared with plain less-than and greater-than. The joint must be a direct child of Torso.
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
            // Targets are compared as bare joint names, without a path; one unknown name, such as
            // a misspelt joint, fails the motion.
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
        // The short step puts each trigger 0.05 s after the last, while the earlier motion is
        // still under way, so interrupted motions are covered as well.
        body.animator->Advance(0.05f);
    }
    // Anything logged while loading the controller or answering triggers fails here, even if
    // SetTrigger returned true.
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
        // Each action starts from its own wait pose: Throw from ThrowWait, Pass from PassWait. The
        // std::string makes this a comparison of text rather than of pointers.
        body.animator->SetTrigger(c.after == std::string("Idle") ? "ThrowWait" : "PassWait");
        body.animator->Advance(0.5f);
        body.animator->SetTrigger(c.motion);
        float elapsed = 0.0f;
        // Stops at the frame of the release, so elapsed tells when it happened; the 1 s limit ends
        // the loop if the event does not come.
        while (released == 0 && elapsed < 1.0f) {
            body.animator->Advance(1.0f / 30.0f);
            elapsed += 1.0f / 30.0f;
        }
        EXPECT_EQ(released, 1) << c.motion;
        EXPECT_LT(elapsed, 0.4f) << c.motion << " releases early in the swing";
        // Another 2 s lets the motion end and hand over to its resting state, and would expose a
        // second release.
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
    // Baseline taken before the additive layer's weight is set.
    const float dancing = body.Yaw("Head");
    body.animator->SetLayerWeight(2, 0.6f);
    // A step of zero rebuilds the pose without moving time, so the change in yaw comes from the
    // weight alone.
    body.animator->Advance(0.0f);
    EXPECT_GT(body.Yaw("Head"), dancing + 20.0f);  // a positive yaw looks to the right
    body.animator->SetTrigger("LookLeft");
    body.animator->Advance(0.2f);
    EXPECT_LT(body.Yaw("Head"), dancing - 20.0f);
    EXPECT_EQ(body.animator->GetCurrentStateName(0), "Dance00");  // the glance leaves the body dancing
}

// The sign conventions of the motions, checked where the body parts end up
// (facing +z, +x to the right, y up).
TEST(MotionContent, PosesReadAsIntended) {
    Character body(true);
    const Vec3 restFootL = body.Foot("_L");
    const Vec3 restFootR = body.Foot("_R");

    body.Pose("ThrowWait", 0.0f);
    EXPECT_GT(body.Hand("_R").y, body.At("Torso/Head").y) << "pie held up beside the head";
    EXPECT_GT(body.Hand("_L").z, body.Shoulder("_L").z + 0.1f) << "free arm points down the lane";

    body.Pose("Throw", 0.24f);  // the release
    EXPECT_GT(body.Hand("_R").z, body.Shoulder("_R").z + 0.1f) << "pie leaves the hand in front";
    EXPECT_GT(body.Hand("_R").y, body.Shoulder("_R").y - 0.05f) << "and high";

    body.Pose("PassWait", 0.0f);
    EXPECT_GT(body.Hand("_R").z, 0.1f) << "pie held out in front";

    body.Pose("Dance00", 0.0f);
    EXPECT_GT(body.Hand("_L").y, body.At("Torso/Head").y);
    EXPECT_GT(body.Hand("_R").y, body.At("Torso/Head").y);

    body.Pose("Sorry", 0.0f);
    EXPECT_GT(body.At("Torso/Head").z, 0.1f) << "bows forward";

    body.Pose("Run00", 0.0f);
    EXPECT_GT(body.Foot("_L").z, body.Foot("_R").z + 0.2f) << "left foot out in front";
    EXPECT_GT(body.Hand("_R").z, body.Hand("_L").z) << "arms swing against the legs";

    // Motions that stand still keep the feet planted while they play (the torso's
    // turns are taken out of the legs), and near where they stand at rest.
    for (const char* motion : {"Idle", "ThrowWait", "Talk00", "Sorry", "Dance00", "PassWait", "LookAround"}) {
        body.Pose(motion, 0.0f);
        const Vec3 startL = body.Foot("_L");
        const Vec3 startR = body.Foot("_R");
        for (float t : {0.15f, 0.3f, 0.61f, 0.9f, 1.3f}) {
            body.Pose(motion, t);
            // The first two are drift since the motion's own start, held to 0.04; the last two are
            // distance from the rest stance, which may be up to 0.15.
            const Vec3 moved[] = {body.Foot("_L") - startL, body.Foot("_R") - startR,
                                  body.Foot("_L") - restFootL, body.Foot("_R") - restFootR};
            // Only x and z count, so a foot may lift. A drift of 0.03 and 0.02 gives 0.036 and
            // passes; 0.03 on both gives 0.042 and fails.
            EXPECT_LT(std::hypot(moved[0].x, moved[0].z), 0.04f) << motion << " at " << t;
            EXPECT_LT(std::hypot(moved[1].x, moved[1].z), 0.04f) << motion << " at " << t;
            EXPECT_LT(std::hypot(moved[2].x, moved[2].z), 0.15f) << motion << " at " << t;
            EXPECT_LT(std::hypot(moved[3].x, moved[3].z), 0.15f) << motion << " at " << t;
        }
    }
}

// The shipped bodies play the shipped motions: every joint of the machine is
// found on them and a throw releases.
TEST(MotionContent, ShippedBodiesPlayTheMotions) {
    // Bodies carry the game's character components too.
    RegisterGameComponents();
    const std::string resource = std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Resource/";
    for (const char* skin : {"Skin_01", "Skin_99"}) {
        std::ifstream in(resource + skin + ".template.json");
        // The skip leaves the whole test, so if the first body is missing the second is not tried
        // either.
        if (!in) GTEST_SKIP() << "no body templates yet";
        std::stringstream text;
        text << in.rdbuf();
        auto prototype = Template::Parse(text.str(), skin);
        ASSERT_TRUE(prototype) << skin;
        World world;
        // Set before Instantiate, because the Animator loads its controller from here as the body
        // is built.
        world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
        std::string log;
        Log::Capture(&log);
        SceneObject* body = prototype->Instantiate(world);
        auto* animator = body->GetComponent<Animator>();
        ASSERT_TRUE(animator) << skin;
        ASSERT_TRUE(animator->controller()) << skin;
        EXPECT_EQ(animator->rig().joints().size(), std::size(kJoints)) << skin;
        // A joint with a null object was not found on the body, so the count alone is not enough.
        for (const Rig::Joint& joint : animator->rig().joints()) EXPECT_TRUE(joint.object) << joint.name;
        int released = 0;
        animator->OnEvent("OnThrowTiming", [&] { ++released; });
        animator->SetTrigger("Throw");
        // Thirty steps cover 1 s, well past the 0.4 s by which a throw is expected to release.
        for (int i = 0; i < 30; ++i) animator->Advance(1.0f / 30.0f);
        EXPECT_EQ(released, 1) << skin;
        Log::Capture(nullptr);
        EXPECT_EQ(log, "") << skin;
    }
}
