/*
 * Runs the slow motion around a decisive throw and checks the time scale, the physics step, the
 * camera pose and the music cues along the way. A test builds a rig and a target, starts the slow
 * motion, steps frames, reports a hit or a miss and then steps on until the camera says it is
 * over. Some tests swap the shared game settings for flat curves, so that the expected values are
 * plain numbers; the fixture drops those settings after each test. The last tests cover the lookup
 * of cameras by name and the scaling of the view on narrow screens.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ThrowWorld.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "game/camera/SlowMotionBgm.h"
#include "game/camera/SlowMotionCamera.h"

namespace {

using engine::Vec3;

struct Rig {
    SlowMotionCamera* camera = nullptr;
    engine::SceneObject* target = nullptr;
};

// The rig at rest on the origin, and a target 12 units ahead.
Rig MakeRig(ThrowWorld& w) {
    // The camera hangs under the neck and the neck under the root. The tests read the neck's local
    // position, which equals its world position only because the root stays at the origin.
    engine::SceneObject* root = w.world.CreateObject("CameraRig");
    engine::SceneObject* neck = w.world.CreateObject("Neck", root);
    engine::SceneObject* cam = w.world.CreateObject("MainCamera", neck);
    cam->AddComponent<engine::Camera>();
    auto* rig = root->AddComponent<SlowMotionCamera>();
    rig->Reset();
    rig->_camera_look_localposition = {0, 0.4f, -9};
    // The three vectors are the neck's rest position, the neck's rest angles and the camera's
    // offset from the neck.
    rig->SetDefaultPosition({0, 0, 6.5f}, {25, 0, 0}, {0, 0, -25});
    rig->Look(nullptr, 0.0f);
    engine::SceneObject* target = w.world.CreateObject("Target");
    target->transform().setPosition({1, 0, 12});
    return {rig, target};
}

// Settings whose slow motion holds the time scale at `scale` and the camera fully zoomed
// until a hit, then returns to normal.
void UseFlatCurves(float scale) {
    // Works on a copy, because the settings are shared as const. With TwoConstants the maximum
    // applies until the hit and the minimum after it: for a scale of 0.2 time runs at 0.2 and then
    // at 1. On the camera curve 0 means fully zoomed and 1 means at rest.
    GameSettings s = GameConstant::SettingsOrDefault();
    s.PieHitSlowTimeCurve = {};
    s.PieHitSlowTimeCurve.mode = ValueCurve::eMode::TwoConstants;
    s.PieHitSlowTimeCurve.constantMin = 1.0f;
    s.PieHitSlowTimeCurve.constantMax = scale;
    s.PieHitSlowCamreraCurve = {};
    s.PieHitSlowCamreraCurve.mode = ValueCurve::eMode::TwoConstants;
    s.PieHitSlowCamreraCurve.constantMin = 1.0f;
    s.PieHitSlowCamreraCurve.constantMax = 0.0f;
    GameConstant::settings = std::make_shared<const GameSettings>(s);
}

struct Cues : SlowMotionBgm {
    int dramroll = 0, vetoven = 0, ended = 0;
    bool failed = false;
    void PlaySlowMotion_BGM_Dramroll() override { ++dramroll; }
    void PlaySlowMotionBGM_Vetoven() override { ++vetoven; }
    // Returns a finished routine, so the end of the slow motion has no music to wait for.
    Kelvo::Routine EndSloMotionBGM(bool is_failed) override {
        ++ended;
        failed = is_failed;
        return Kelvo::Done();
    }
};

class SlowMotion : public ::testing::Test {
protected:
    // The settings are static and outlive the test; without the reset the next test would run on
    // these flat curves instead of the shipped ones.
    void TearDown() override { GameConstant::settings.reset(); }
    ThrowWorld w;
};

TEST_F(SlowMotion, ScalesThePhysicsStepWithTheTimeScaleAndRestoresBothAtTheEnd) {
    Rig rig = MakeRig(w);
    UseFlatCurves(0.2f);
    Cues cues;
    rig.camera->_menu_level = &cues;
    w.Frame();
    rig.camera->StartSlowMotion(&rig.target->transform(), 15.0f);
    EXPECT_TRUE(rig.camera->IsInSlow());
    w.Frames(3);
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 0.2f);
    // The physics step shrinks with time: 0.005 * 0.2 = 0.001, so a slowed pie still moves
    // smoothly.
    EXPECT_NEAR(w.world.time().fixedDeltaTime(), 0.001f, 1e-6f);
    EXPECT_EQ(cues.dramroll, 1);
    // Fully zoomed: the neck over the target (1 past it), turned by the yaw.
    const Vec3 neck = rig.camera->GetNeckTransform()->localPosition();
    // The target stands at (1, 0, 12), so the neck goes to x 1 and z 12 + 1 = 13.
    EXPECT_NEAR(neck.x, 1.0f, 1e-3f);
    EXPECT_NEAR(neck.z, 13.0f, 1e-3f);
    EXPECT_NEAR(rig.camera->GetNeckTransform()->localEulerAngles().y, 15.0f, 1e-2f);
    // A second start changes nothing.
    rig.camera->StartSlowMotion(&rig.target->transform(), -30.0f);
    EXPECT_FLOAT_EQ(rig.camera->cameraYAngle(), 15.0f);

    rig.camera->CallHit(true);
    w.Frame();
    EXPECT_EQ(cues.vetoven, 1);
    // After the blend (0.25 s) the lower curves rule: normal speed, camera at rest.
    w.Frames(10);
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
    // The limit of 200 frames, about 6.7 s, keeps the test from hanging if the slow motion does
    // not end.
    for (int i = 0; i < 200 && rig.camera->IsInSlow(); ++i) w.Frame();
    EXPECT_FALSE(rig.camera->IsInSlow()) << "ends after the longest slow motion (5 s of real time)";
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(w.world.time().fixedDeltaTime(), 0.005f);
    EXPECT_EQ(rig.camera->GetNeckTransform()->localPosition(), Vec3(0, 0, 6.5f)) << "back at rest";
    EXPECT_EQ(cues.ended, 1);
    EXPECT_FALSE(cues.failed);
    ASSERT_TRUE(w.Last("slow_motion_end"));
    EXPECT_EQ(*w.Last("slow_motion_end")->Find("hit"), "true");
}

TEST_F(SlowMotion, TheCameraKeepsLookingAtWhereTheTargetWasHit) {
    Rig rig = MakeRig(w);
    UseFlatCurves(0.2f);
    // The blend leaves the camera zoomed for a moment after the hit.
    GameSettings s = *GameConstant::settings;
    // With 0 on both sides of the hit the camera stays fully zoomed, so the neck's position
    // depends only on the point it looks at.
    s.PieHitSlowCamreraCurve.constantMin = 0.0f;
    GameConstant::settings = std::make_shared<const GameSettings>(s);
    w.Frame();
    rig.camera->StartSlowMotion(&rig.target->transform(), 0.0f);
    w.Frames(2);
    rig.camera->CallHit(true);
    w.Frame();
    // A camera still following the target would move its neck to x -3 and z 21; the expected
    // values below are those of the place of the hit.
    rig.target->transform().setPosition({-3, 0, 20});
    w.Frames(2);
    const Vec3 neck = rig.camera->GetNeckTransform()->localPosition();
    EXPECT_NEAR(neck.x, 1.0f, 1e-3f);
    EXPECT_NEAR(neck.z, 13.0f, 1e-3f);
}

TEST_F(SlowMotion, AMissEndsItOnceTimeAndCameraAreBackAfterThreeSeconds) {
    Rig rig = MakeRig(w);
    // The shipped curves: the miss is reported at once, the end waits for the 3 s.
    Cues cues;
    rig.camera->_menu_level = &cues;
    w.Frame();
    rig.camera->StartSlowMotion(&rig.target->transform(), 0.0f);
    rig.camera->CallHit(false);
    int frames = 0;
    while (rig.camera->IsInSlow() && frames < 300) {
        w.Frame();
        ++frames;
    }
    // At 30 frames a second, 90 frames are 3 s and 150 frames are 5 s.
    EXPECT_GT(frames, 90) << "not before 3 s";
    EXPECT_LT(frames, 150) << "before the full 5 s: " << frames;
    EXPECT_TRUE(cues.failed);
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
}

// An earlier pie landing on the ground after the decisive hit: the finale still runs its
// whole length and ends as a hit, so its music plays on.
TEST_F(SlowMotion, AMissReportedAfterTheHitNeitherEndsItEarlyNorFailsIt) {
    Rig rig = MakeRig(w);
    Cues cues;
    rig.camera->_menu_level = &cues;
    w.Frame();
    rig.camera->StartSlowMotion(&rig.target->transform(), 0.0f);
    w.Frames(30);
    rig.camera->CallHit(true);
    w.Frames(5);
    rig.camera->CallHit(false);
    // Counts the 30 frames before the hit and the 5 after it, so that the total is measured from
    // the start.
    int frames = 35;
    while (rig.camera->IsInSlow() && frames < 300) {
        w.Frame();
        ++frames;
    }
    // Five seconds are 150 frames; 149 leaves room for rounding in the summed frame times.
    EXPECT_GE(frames, 149) << "the full 5 s";
    EXPECT_EQ(cues.ended, 1);
    EXPECT_FALSE(cues.failed);
    ASSERT_TRUE(w.Last("slow_motion_end"));
    EXPECT_EQ(*w.Last("slow_motion_end")->Find("hit"), "true");
}

TEST_F(SlowMotion, NormalSpeedComesBackWhenTheTargetGoesOrTheRigGoes) {
    {
        Rig rig = MakeRig(w);
        UseFlatCurves(0.1f);
        w.Frame();
        rig.camera->StartSlowMotion(&rig.target->transform(), 0.0f);
        w.Frames(2);
        ASSERT_LT(w.world.time().timeScale(), 0.5f);
        w.world.Destroy(rig.target);
        // Frame removes destroyed objects as its last step, so the second frame is the first one
        // to update without the target.
        w.Frames(2);
        EXPECT_FALSE(rig.camera->IsInSlow());
        EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(w.world.time().fixedDeltaTime(), 0.005f);
        w.world.Destroy(&rig.camera->sceneObject());
        w.Frame();
    }
    // The flat curves from the block above are still in force here, as they are only dropped in
    // TearDown.
    Rig rig = MakeRig(w);
    w.Frame();
    rig.camera->StartSlowMotion(&rig.target->transform(), 0.0f);
    w.Frames(2);
    ASSERT_LT(w.world.time().timeScale(), 0.5f);
    // Here the rig itself goes in the middle of the slow motion, so it must put back the time
    // scale and the physics step on its way out.
    w.world.Destroy(&rig.camera->sceneObject());
    w.Frames(2);
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(w.world.time().fixedDeltaTime(), 0.005f);
}

TEST_F(SlowMotion, TheWayToTheTitleStartsFromTheStagesRestPose) {
    engine::TemplatePtr rig_template = ThrowWorld::Load("Resource/Play/CameraRig.template.json");
    ASSERT_TRUE(rig_template);
    engine::SceneObject* root = rig_template->Instantiate(w.world);
    auto* rig = root->GetComponent<SlowMotionCamera>();
    ASSERT_TRUE(rig);
    w.Frame();
    rig->SetDefaultPosition({0, 2, 8}, {30, 5, 0}, {0, 0, -20});
    rig->ResetToTitle();
    rig->TitleToIngame();
    // Forty frames are about 1.3 s, enough for the move to finish on the pose given to
    // SetDefaultPosition.
    w.Frames(40);
    EXPECT_NEAR(rig->GetNeckTransform()->localPosition().z, 8.0f, 1e-3f);
    EXPECT_NEAR(rig->GetNeckTransform()->localEulerAngles().x, 30.0f, 1e-2f);
    EXPECT_NEAR(rig->GetDeltaTransform()->localPosition().z, -20.0f, 1e-3f);
    EXPECT_EQ(Kelvo::CameraHolder::Find("MainCamera"),
              rig->GetDeltaTransform()->sceneObject().GetComponent<engine::Camera>());
}

TEST(CameraRegistry, TheFirstCameraRegisteredUnderANameStays) {
    ThrowWorld w;
    engine::SceneObject* a = w.world.CreateObject("MainCamera");
    auto* first = a->AddComponent<engine::Camera>();
    a->AddComponent<Kelvo::CameraHolderChild>();
    engine::SceneObject* b = w.world.CreateObject("MainCamera");
    b->AddComponent<engine::Camera>();
    b->AddComponent<Kelvo::CameraHolderChild>();
    // Both objects carry the same name; the later registration must not replace the first.
    EXPECT_EQ(Kelvo::CameraHolder::Find("MainCamera"), first);
    EXPECT_EQ(Kelvo::CameraHolder::Find("Nobody"), nullptr);
    Kelvo::CameraHolder::instance()->SetActiveCamera("MainCamera", false);
    EXPECT_FALSE(a->activeSelf());
}

TEST(CameraScaler, KeepsTheComposedWidthOnNarrowerScreens) {
    const float portrait = 1080.0f / 1920.0f;
    EXPECT_FLOAT_EQ(Kelvo::CameraScaler::ScaledSize(false, 30.0f, 16.0f / 9.0f, 2.0f), 30.0f)
        << "wider: kept";
    const float fov = Kelvo::CameraScaler::ScaledSize(false, 60.0f, 16.0f / 9.0f, 4.0f / 3.0f);
    // The half width of the view is tan(fov / 2) * aspect, and dividing by 360 instead of 180
    // halves the angle while turning it into radians. For 60 degrees at 16:9 that is about 1.026,
    // which a 4:3 screen reaches with about 75 degrees.
    const float composed = std::tan(60.0f * 3.14159265f / 360.0f) * 16.0f / 9.0f;
    EXPECT_NEAR(std::tan(fov * 3.14159265f / 360.0f) * 4.0f / 3.0f, composed, 1e-4f)
        << "same horizontal view";
    // With true the size is scaled directly by the ratio of the aspects: half the width needs
    // twice the size, 5 to 10.
    EXPECT_FLOAT_EQ(Kelvo::CameraScaler::ScaledSize(true, 5.0f, portrait, portrait / 2.0f), 10.0f);
    // An aspect of 0 cannot be divided by, so the size comes back unchanged.
    EXPECT_FLOAT_EQ(Kelvo::CameraScaler::ScaledSize(false, 30.0f, portrait, 0.0f), 30.0f) << "no screen yet";
}

}  // namespace
