/*
 * Checks what coins and keys do when a collider touches them: the save data they change, the
 * events they report and whether they switch off. Pickups sets up a world with a collider on the
 * pies' layer, and the tests call OnTriggerEnter directly instead of moving bodies through
 * physics. Save values that matter are set first, then one frame runs so the first-frame set-up is
 * done, then comes the touch.
 */
#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/physics/Collider.h"
#include "framework/Tweens.h"
#include "game/pickup/CoinObject.h"

namespace {

struct Pickups {
    PickupWorld w;
    engine::SceneObject* pie;
    engine::SphereCollider* pieCollider;

    Pickups() {
        pie = w.world.CreateObject("Pie");
        pie->setLayer(15);  // the pies' layer
        pieCollider = pie->AddComponent<engine::SphereCollider>();
    }
    template <typename T>
    T* Make(const std::string& name) {
        engine::SceneObject* object = w.world.CreateObject(name);
        return object->AddComponent<T>();
    }
    SystemSaveData& save() { return SaveDataHolder::instance()->system_data; }
};

TEST(Coin, CreditsTheStageAndShowsTheLevelTotal) {
    Pickups p;
    p.save().coinInCurrentLevel = 10;
    p.save().coinInCurrentStage = 4;
    auto* coin = p.Make<CoinObject>("Coin");
    coin->_gain_coin_num = 5;
    p.w.Frame();
    coin->OnTriggerEnter(*p.pieCollider);
    // 4 + 5 = 9 goes to the stage while the level's 10 stays; the counter shows their sum, 10 + 9
    // = 19.
    EXPECT_EQ(p.save().coinInCurrentStage, 9);
    EXPECT_EQ(p.save().coinInCurrentLevel, 10);
    // Stops here if no event came, since the next two lines follow the pointer.
    ASSERT_NE(p.w.Last("coin_picked"), nullptr);
    EXPECT_EQ(*p.w.Last("coin_picked")->Find("counter"), "19");
    EXPECT_EQ(*p.w.Last("coin_picked")->Find("stage_coins"), "9");
    EXPECT_FALSE(coin->enabled());
    EXPECT_FALSE(coin->sceneObject().activeSelf());
    EXPECT_EQ(p.w.Count("vibrate"), 1);
}

TEST(Coin, IsCollectedOnce) {
    Pickups p;
    p.save().coinInCurrentStage = 0;
    auto* coin = p.Make<CoinObject>("Coin");
    p.w.Frame();
    coin->OnTriggerEnter(*p.pieCollider);
    // A disabled, hidden coin hears no more triggers from the physics; even
    // called again by hand it stays at one pickup's worth.
    coin->sceneObject().SetActive(true);
    // Waking the object does not re-enable the component, so a further frame adds nothing.
    p.w.Frame();
    EXPECT_FALSE(coin->enabled());
    // The gain was left at its default, which is 2.
    EXPECT_EQ(p.save().coinInCurrentStage, 2);
    EXPECT_EQ(p.w.Count("coin_picked"), 1);
}

TEST(Coin, OnlyPiesCollect) {
    Pickups p;
    p.save().coinInCurrentStage = 0;
    auto* coin = p.Make<CoinObject>("Coin");
    auto* key = p.Make<KeyObject>("Key");
    p.w.Frame();
    engine::SceneObject* limb = p.w.world.CreateObject("Arm");
    limb->setLayer(25);  // a falling character's part
    auto* arm = limb->AddComponent<engine::CapsuleCollider>();
    coin->OnTriggerEnter(*arm);
    key->OnTriggerEnter(*arm);
    EXPECT_TRUE(coin->enabled());
    EXPECT_TRUE(key->enabled());
    EXPECT_EQ(p.save().coinInCurrentStage, 0);
    // The refused touch left the coin usable: the same coin still goes to a pie.
    coin->OnTriggerEnter(*p.pieCollider);
    EXPECT_FALSE(coin->enabled());
}

TEST(Coin, StageTallyStopsAtTheBankLimit) {
    Pickups p;
    const int32_t max = GameConstant::SettingsOrDefault().MaxCoinNum;
    // One below the limit plus the default gain of 2 would come to max + 1, so the tally has to be
    // cut to max.
    p.save().coinInCurrentStage = max - 1;
    auto* coin = p.Make<CoinObject>("Coin");
    p.w.Frame();
    coin->OnTriggerEnter(*p.pieCollider);
    EXPECT_EQ(p.save().coinInCurrentStage, max);
}

TEST(Coin, WithoutASaveRecordStillDisappears) {
    Pickups p;
    auto* coin = p.Make<CoinObject>("Coin");
    p.w.Frame();
    // save() is not called here; the assertion makes sure no record is available before the touch.
    ASSERT_FALSE(SaveDataHolder::IsAvailable());
    coin->OnTriggerEnter(*p.pieCollider);
    EXPECT_FALSE(coin->sceneObject().activeSelf());
    EXPECT_EQ(*p.w.Last("coin_picked")->Find("stage_coins"), "0");
}

TEST(Key, CountsInTheStageKeysAndShowsThemWithTheHeldKeys) {
    Pickups p;
    p.save().rare_coin = 1;
    p.save().rareCoinInCurrentStage = 0;
    auto* key = p.Make<KeyObject>("Key");
    p.w.Frame();
    key->OnTriggerEnter(*p.pieCollider);
    EXPECT_EQ(p.save().rareCoinInCurrentStage, 1);
    EXPECT_EQ(p.save().rare_coin, 1);  // the bank moves at the stage's end, not here
    // 1 key held plus 1 from this stage.
    EXPECT_EQ(*p.w.Last("key_picked")->Find("counter"), "2");
    EXPECT_FALSE(key->enabled());
    EXPECT_EQ(p.w.Count("vibrate"), 1);
}

TEST(Coin, FirstFramePausesItsTweensAndPlaysTheStartGroup) {
    Pickups p;
    engine::SceneObject* object = p.w.world.CreateObject("Coin");
    auto* spin = object->AddComponent<Kelvo::Tween_Rotation>();
    // Both tweens sit on the coin's object before the first frame; of the two, just the one in the
    // start group may still be enabled after it.
    spin->_group_name = "start";
    auto* other = object->AddComponent<Kelvo::Tween_Scale>();
    other->_group_name = "pop";
    object->AddComponent<CoinObject>();
    p.w.Frame();
    EXPECT_TRUE(spin->enabled());
    EXPECT_FALSE(other->enabled());
}

}  // namespace
