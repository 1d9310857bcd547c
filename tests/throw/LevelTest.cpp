/*
 * Checks how level templates are named and chosen, how a level lays out its stages, and how the
 * camera rig travels between them. MakeLevel and MakeRig build bare hierarchies with the fields
 * filled in by hand, so no level asset is loaded. Stages are numbered from 1, and a stage's
 * position in the world follows from its number. The MoveStage tests start the move as a routine
 * and step frames, reading which stages are active and where the rig's nodes are.
 */
#include <gtest/gtest.h>

#include "ThrowWorld.h"
#include "data/GameConstant.h"
#include "data/MasterData.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/character/SubCharacter.h"
#include "game/level/FloorController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelLoader.h"
#include "game/level/StageController.h"

namespace {

using engine::Vec3;

TEST(LevelChoice, NormalLevelsAreNamedByTheirNumberAndBonusLevelsByTheLastMatchingRow) {
    EXPECT_EQ(LevelLoader::TemplateName(7, false, nullptr), "Level_007");
    EXPECT_EQ(LevelLoader::TemplateName(12, false, nullptr), "Level_012");
    MasterData_BonusLevelData table;
    EXPECT_EQ(LevelLoader::TemplateName(4, true, &table), "Bonus_001") << "no matching row";
    EXPECT_EQ(LevelLoader::TemplateName(4, true, nullptr), "Bonus_001") << "no table at all";
    // A row matches when its middle number is the level less one, and its last number names the
    // template. Level 4 looks for 3 and finds the first and third rows, of which the later wins
    // with 9; level 7 looks for 6 and gets 5.
    table.bonusLevelData = {{1, 3, 2}, {2, 6, 5}, {3, 3, 9}};
    EXPECT_EQ(LevelLoader::TemplateName(4, true, &table), "Bonus_009") << "the later of two rows";
    EXPECT_EQ(LevelLoader::TemplateName(7, true, &table), "Bonus_005");
    EXPECT_EQ(LevelLoader::FloorName(eFloor::Sea), "Floor_03");
    EXPECT_EQ(LevelLoader::FloorMusicId(eFloor::Snow), 2);
    EXPECT_EQ(LevelLoader::FloorMusicId(eFloor::Forest), 1);
    EXPECT_EQ(LevelLoader::FloorMusicId(eFloor::Sea), 3);
    EXPECT_EQ(LevelLoader::FloorMusicId(eFloor::Town), 0);
}

TEST(LevelChoice, NamesParseAfterTheFirstUnderscore) {
    int n = -1;
    EXPECT_TRUE(LevelController::ParseNumberAfterUnderscore("Level_012", n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(LevelController::ParseNumberAfterUnderscore("42", n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(LevelController::ParseNumberAfterUnderscore("Level_x", n));
    EXPECT_FALSE(LevelController::ParseNumberAfterUnderscore("Level_", n));
    // What follows the first underscore must be a number to its end, so "02_b" fails, as does the
    // empty rest of "Level_". A name without an underscore is read whole, as with "42".
    EXPECT_FALSE(LevelController::ParseNumberAfterUnderscore("Floor_02_b", n));
}

// A level of `count` empty stages (a root marker each), not yet laid out.
LevelController* MakeLevel(ThrowWorld& w, int count, const char* name = "Level_005") {
    engine::SceneObject* root = w.world.CreateObject(name);
    auto* level = root->AddComponent<LevelController>();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* s = w.world.CreateObject("Stage_" + std::to_string(i + 1), root);
        // The stages start with the same z and different x, so the tests can tell what Reset
        // rewrites from what it leaves alone.
        s->transform().setLocalPosition({static_cast<float>(i), 0.5f, 3.0f});
        engine::SceneObject* marker = w.world.CreateObject("Root", s);
        auto* stage = s->AddComponent<StageController>();
        stage->_transform = marker;
    }
    // A stage nested deeper is no stage of the level.
    engine::SceneObject* odd = w.world.CreateObject("Decor", root);
    w.world.CreateObject("Inner", odd)->AddComponent<StageController>();
    // Called once all children exist, because it gathers the stages from the hierarchy as it
    // stands.
    level->Reset();
    return level;
}

TEST(Level, ResetGathersDirectStagesAndLaysThemFortyApart) {
    ThrowWorld w;
    LevelController* level = MakeLevel(w, 3);
    ASSERT_EQ(level->GetStageCount(), 3);
    EXPECT_EQ(level->GetLevel(), 5);
    for (int i = 1; i <= 3; ++i) {
        const Vec3 p = level->GetStage(i)->transform().localPosition();
        EXPECT_FLOAT_EQ(p.z, 40.0f * static_cast<float>(i - 1));
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(i - 1)) << "x and y stay as authored";
        EXPECT_FLOAT_EQ(p.y, 0.5f);
    }
    // Numbers outside 1 to the stage count give null, not the nearest stage.
    EXPECT_EQ(level->GetStage(0), nullptr);
    EXPECT_EQ(level->GetStage(4), nullptr);
    LevelController* unnamed = MakeLevel(w, 1, "Sandbox");
    EXPECT_EQ(unnamed->GetLevel(), 0) << "a name that does not parse leaves 0";
}

TEST(Level, RootPoseIsTheMarkersWorldPoseAndAllZeroWithoutOne) {
    ThrowWorld w;
    LevelController* level = MakeLevel(w, 2);
    Vec3 p;
    engine::Quat q;
    ASSERT_TRUE(level->GetStage(2)->TryGetRootTransformData(p, q));
    // The marker sits at the stage's own origin, so its world z is that of the second stage, 40 x
    // (2 - 1).
    EXPECT_FLOAT_EQ(p.z, 40.0f);
    level->GetStage(2)->_transform.reset();
    EXPECT_FALSE(level->GetStage(2)->TryGetRootTransformData(p, q));
    EXPECT_EQ(p, Vec3(0.0f));
    // With w at 0 as well, the quaternion is no rotation, so a caller has to check the returned
    // flag before using the pose.
    EXPECT_EQ(q.w, 0.0f);
}

// A camera rig: root, "Neck", camera node.
SlowMotionCamera* MakeRig(ThrowWorld& w) {
    engine::SceneObject* root = w.world.CreateObject("CameraRig");
    engine::SceneObject* neck = w.world.CreateObject("Neck", root);
    engine::SceneObject* cam = w.world.CreateObject("MainCamera", neck);
    auto* rig = root->AddComponent<SlowMotionCamera>();
    // The three nodes have separate parts in a move: the root goes to the stage's marker, the neck
    // takes the offset and the turn, and the camera node takes the distance behind it.
    rig->_transform = root;
    rig->_neck_transform = neck;
    rig->_delta_transform = cam;
    return rig;
}

std::vector<bool> Shown(LevelController* level) {
    std::vector<bool> shown;
    // Entry 0 of the result belongs to stage 1.
    for (int i = 1; i <= level->GetStageCount(); ++i)
        shown.push_back(level->GetStage(i)->sceneObject().activeSelf());
    return shown;
}

TEST(MoveStage, ShowsPreviousCurrentAndNextDuringTheMoveAndHidesThePreviousAfter) {
    ThrowWorld w;
    LevelController* level = MakeLevel(w, 5);
    SlowMotionCamera* rig = MakeRig(w);
    w.Frame();
    Kelvo::Routine first = Kelvo::Co::Run(level->MoveStage(rig, 1, 0.0f));
    // Run carries the routine up to its first wait, and a move of no length has none, so the
    // results can be read without stepping a frame.
    EXPECT_FALSE(Kelvo::Co::IsRun(first)) << "a move of 0 s is done in the same step";
    EXPECT_EQ(Shown(level), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FLOAT_EQ(rig->GetRootTransform()->position().z, 0.0f);
    EXPECT_EQ(rig->GetNeckTransform()->localPosition(), GameConstant::SettingsOrDefault().CameraDefaultNeckPosition)
        << "the settings' default offsets";

    Kelvo::Routine move = Kelvo::Co::Run(level->MoveStage(rig, 3, 0.5f));
    // The previous stage is the one numbered just below the destination, not the one the camera
    // came from: moving from 1 to 3 shows 2, 3 and 4 and hides 1 at once.
    EXPECT_EQ(Shown(level), (std::vector<bool>{false, true, true, true, false}));
    w.Frames(3);
    const float mid = rig->GetRootTransform()->position().z;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 80.0f) << "on its way";
    ASSERT_TRUE(w.RunUntilDone(move, 60));
    EXPECT_EQ(Shown(level), (std::vector<bool>{false, false, true, true, false}));
    EXPECT_FLOAT_EQ(rig->GetRootTransform()->position().z, 80.0f);
}

TEST(MoveStage, UsesAStagesOwnCameraOffsetsAndMakesThemTheRestPose) {
    ThrowWorld w;
    LevelController* level = MakeLevel(w, 2);
    StageController* second = level->GetStage(2);
    // The offsets below take effect through this flag; stages without it get the defaults from the
    // settings.
    second->_use_original_camera_position = true;
    second->_camera_neck_position = {0, 1, 5};
    second->_camera_neck_eulerangles = {30, 350, 0};
    second->_camera_delta_position = {0, 0, -20};
    SlowMotionCamera* rig = MakeRig(w);
    w.Frame();
    Kelvo::Co::Run(level->MoveStage(rig, 2, 0.0f));
    EXPECT_EQ(rig->GetNeckTransform()->localPosition(), Vec3(0, 1, 5));
    EXPECT_NEAR(rig->GetNeckTransform()->localEulerAngles().y, 350.0f, 1e-3f);
    EXPECT_EQ(rig->GetDeltaTransform()->localPosition(), Vec3(0, 0, -20));
    EXPECT_EQ(rig->_neck_default_localposition, Vec3(0, 1, 5));
    // No marker: the rig stays where it is.
    second->_transform.reset();
    // Going back to stage 1 first puts the root at 0. Were it still at 40 from the earlier move,
    // staying put and travelling to stage 2 would look the same.
    Kelvo::Co::Run(level->MoveStage(rig, 1, 0.0f));
    Kelvo::Co::Run(level->MoveStage(rig, 2, 0.0f));
    EXPECT_FLOAT_EQ(rig->GetRootTransform()->position().z, 0.0f);
}

TEST(MoveStage, TurnsTheNeckTheShortWayRound) {
    ThrowWorld w;
    LevelController* level = MakeLevel(w, 2);
    level->GetStage(2)->_use_original_camera_position = true;
    level->GetStage(2)->_camera_neck_eulerangles = {25, 350, 0};
    level->GetStage(2)->_camera_delta_position = {0, 0, -25};
    level->GetStage(2)->_camera_neck_position = {0, 0, 6.5f};
    SlowMotionCamera* rig = MakeRig(w);
    rig->GetNeckTransform()->setLocalEulerAngles({25, 10, 0});
    w.Frame();
    Kelvo::Routine move = Kelvo::Co::Run(level->MoveStage(rig, 2, 1.0f));
    for (int i = 0; i < 30 && Kelvo::Co::IsRun(move); ++i) {
        const float yaw = rig->GetNeckTransform()->localEulerAngles().y;
        // From 10 to 350 is 20 degrees by way of 0 but 340 the other way. Interpolating the plain
        // numbers would pass through 180, so the yaw is tested on each frame of the move and not
        // just at its end.
        EXPECT_TRUE(yaw <= 10.01f || yaw >= 349.99f) << "through 0, never through 180: " << yaw;
        w.Frame();
    }
}

}  // namespace
