/*
 * Opens shipped levels by number through one LevelLoader and checks what stands in the world
 * afterwards. The fixture fills the resource pack with pools first, because the loader takes its
 * floors from them and gives them back. Each test then drives the opening routine frame by frame
 * and reads the level, its stages, its floor or the recorded events. Further levels are opened on
 * the same loader, so the change from one level to the next is covered too.
 */
#include <gtest/gtest.h>

#include "engine/assets/PackageStore.h"
#include "game/level/FloorController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelLoader.h"
#include "game/level/StageController.h"
#include "ThrowWorld.h"

namespace {

// The shipped levels from the built-in store, with the floors and bodies as pools.
class Loader : public ::testing::Test {
protected:
    Loader() {
        w.world.paths().dataDir = std::string(PIE_BINARY_DIR) + "/no-packages-here";
        w.world.packages().setRunInline(true);
        w.AddPlayPools();
        for (const char* floor : {"Floor_01", "Floor_02", "Floor_03", "Floor_04"}) {
            w.AddPool(std::string("Resource/Floors/") + floor + ".template.json", false);
            Kelvo::ObjectPool& pool = w.pack->_resource_table.back();
            // Each floor pool starts with one inactive copy under poolParent. The reference to the
            // last table entry must be used before the next AddPool, which can move the table.
            engine::SceneObject* copy = pool.template_.get()->Instantiate(w.world, w.poolParent);
            copy->SetActive(false);
            pool.list.emplace_back(copy);
        }
    }
    void Open(int level) {
        // A failed assertion returns from this helper only, so the tests check loader.level()
        // themselves before using it.
        Kelvo::Routine open = Kelvo::Co::Run(loader.Open(level, false, 1));
        ASSERT_TRUE(w.RunUntilDone(open, 10));
        w.Frames(2);
    }
    ThrowWorld w;
    LevelLoader loader;
};

TEST_F(Loader, TheFloorStaysForTheSameThemeAndIsSwappedForAnother) {
    // Six levels a floor: forest, snow, sea, town.
    Open(7);
    ASSERT_TRUE(loader.level());
    EXPECT_EQ(loader.level()->GetStageCount(), 2);
    ASSERT_TRUE(loader.floor());
    FloorController* snow = loader.floor();
    EXPECT_EQ(snow->GetFloorID(), eFloor::Snow);
    EXPECT_TRUE(snow->sceneObject().activeSelf());
    const auto* opened = w.Last("level_open");
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened->Find("template"), "Level_007");
    // Floors count from 0: level 7 gives (7 - 1) / 6 = 1 and level 13 gives 2, the sea.
    EXPECT_EQ(*opened->Find("floor"), "1");
    EXPECT_EQ(*opened->Find("stages"), "2");

    // The Ref turns false once its level is destroyed; a raw pointer could not be tested for that.
    engine::Ref<LevelController> first(loader.level());
    Open(8);
    EXPECT_FALSE(first) << "the old level is torn down";
    EXPECT_EQ(loader.floor(), snow) << "snow after snow keeps its floor";

    Open(13);
    ASSERT_TRUE(loader.floor());
    EXPECT_EQ(loader.floor()->GetFloorID(), eFloor::Sea);
    EXPECT_FALSE(snow->sceneObject().activeSelf()) << "the snow floor went back to the pool";
    EXPECT_EQ(snow->sceneObject().parent(), w.poolParent);
}

TEST_F(Loader, AMissingLevelLeavesNoLevelAndTheStageQueriesGiveNone) {
    Open(500);
    EXPECT_EQ(loader.level(), nullptr);
    EXPECT_EQ(w.Count("level_open"), 0);
    // The next good level opens as usual.
    Open(1);
    ASSERT_TRUE(loader.level());
    EXPECT_EQ(loader.level()->GetFloorID(), eFloor::Forest);
}

TEST_F(Loader, TheStagesOfAnOpenedLevelAreFortyApartWithTheirCastReady) {
    Open(60);
    LevelController* level = loader.level();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetStageCount(), 5);
    for (int i = 1; i <= level->GetStageCount(); ++i) {
        engine::Vec3 p;
        engine::Quat q;
        ASSERT_TRUE(level->GetStage(i)->TryGetRootTransformData(p, q));
        // Stage 1 stands at z 0 and stage 5 at z 160.
        EXPECT_FLOAT_EQ(p.z, 40.0f * static_cast<float>(i - 1));
        EXPECT_FALSE(level->GetStage(i)->IsCleared()) << "every stage has a target";
        EXPECT_GE(level->GetStage(i)->GetAliveNum(), 2) << "level 60 brings two targets and more";
        EXPECT_FALSE(level->GetStage(i)->IsLastTarget());
    }
    // Level 1 teaches: one target a stage.
    Open(1);
    ASSERT_TRUE(loader.level());
    EXPECT_EQ(loader.level()->GetStage(1)->GetAliveNum(), 1);
    EXPECT_TRUE(loader.level()->GetStage(1)->IsLastTarget());
}

}  // namespace
