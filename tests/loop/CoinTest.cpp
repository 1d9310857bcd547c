/*
 * Drives the coin counter, the key counter and the reward chain through simulated frames and
 * checks what they show, record and log. Each screen test rents its menu from a pack made by
 * LoopWorld and runs Initialize before Open. Routines advance with the world's frames, so results
 * are checked after Run, Seconds or Frame. The level-failed percentage is a static calculation and
 * needs no world.
 */
#include <gtest/gtest.h>

#include "LoopWorld.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/FadeManager.h"
#include "game/play/Menu_Key.h"
#include "game/play/Menu_LevelFailed.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_CoinResult.h"
#include "menus/Menu_Title.h"

using Kelvo::Co;

namespace {

// The counter shows what it counts, but never beyond the cap or below zero.
TEST(CoinCounter, ShownValueStaysWithinZeroAndTheCap) {
    LoopWorld w;
    Kelvo::ResourcePack* pack = w.MakePack({"Canvas_Coin"});
    auto* coin = pack->Rent<Menu_Coin>(Menu_Coin::kMenuName);
    ASSERT_TRUE(coin);
    ASSERT_TRUE(w.Run(coin->Initialize()));
    ASSERT_TRUE(w.Run(coin->Open(9989)));
    EXPECT_EQ(coin->_coin_num->text, "9989");
    // The count aims at 9989 + 50 = 10039, and _disp_count keeps that uncapped sum while the text
    // stops at 9999.
    ASSERT_TRUE(w.Run(coin->UpdateCoinUI(9989, 50, true)));
    EXPECT_EQ(coin->_disp_count, 10039) << "the count's target is not capped";
    EXPECT_EQ(coin->_coin_num->text, "9999");
    coin->SetCoinNum(-5);
    EXPECT_EQ(coin->_coin_num->text, "0");
    // At the cap already: no count at all.
    coin->SetCoinNum(9999);
    // The limit of 2 frames makes Run return false if a counting animation plays on here.
    ASSERT_TRUE(w.Run(coin->UpdateCoinUI(9999, 50, true), 2));
    EXPECT_EQ(coin->_disp_count, 9999);
}

TEST(CoinCounter, ACountWaitsForTheFirstCoinToLand) {
    LoopWorld w;
    Kelvo::ResourcePack* pack = w.MakePack({"Canvas_Coin"});
    auto* coin = pack->Rent<Menu_Coin>(Menu_Coin::kMenuName);
    ASSERT_TRUE(w.Run(coin->Initialize()));
    ASSERT_TRUE(w.Run(coin->Open(10)));
    // Started without Run, because with false the routine waits for SetImmediatelyCountUp and
    // would use up Run's frame limit.
    Kelvo::Routine count = Co::Run(coin->UpdateCoinUI(10, 40, false));
    w.Seconds(1.0f);
    EXPECT_EQ(coin->_coin_num->text, "10");
    coin->SetImmediatelyCountUp(true);
    w.Seconds(1.0f);
    EXPECT_FALSE(Co::IsRun(count));
    EXPECT_EQ(coin->_coin_num->text, "50");
}

TEST(LevelFailed, ProgressRoundsHalvesToEven) {
    // The expected values fit (first - 1) / second as a percentage: 1 / 8 is 12.5 and rounds to
    // 12, 5 / 4 is held at 100, and a zero total gives 0.
    EXPECT_EQ(Menu_LevelFailed::Progress(1, 3), 0);
    EXPECT_EQ(Menu_LevelFailed::Progress(3, 4), 50);
    EXPECT_EQ(Menu_LevelFailed::Progress(2, 8), 12);
    EXPECT_EQ(Menu_LevelFailed::Progress(6, 4), 100);
    EXPECT_EQ(Menu_LevelFailed::Progress(2, 0), 0);
}

TEST(KeyCounter, NewKeysPopInAndHeldOnesStand) {
    LoopWorld w;
    Kelvo::ResourcePack* pack = w.MakePack({"Canvas_Key"});
    auto* keys = pack->Rent<Menu_Key>(Menu_Key::kMenuName);
    ASSERT_TRUE(keys);
    ASSERT_TRUE(w.Run(keys->Initialize()));
    ASSERT_EQ(keys->_key_obj.size(), 3u);
    ASSERT_TRUE(w.Run(keys->Open(1)));
    EXPECT_EQ(keys->shownCount(), 1);
    keys->SetKeyNum(2, true);
    EXPECT_EQ(keys->shownCount(), 2);
    EXPECT_TRUE(keys->_key_obj_scale[1]->enabled()) << "the new key pops in";
    EXPECT_FALSE(keys->_key_obj_scale[0]->enabled());
    // Seven keys are asked for, but there are three key objects, so three are shown.
    keys->SetKeyNum(7, false);
    EXPECT_EQ(keys->shownCount(), 3);
}

// The result credits and saves the award before anything is touched; Next flies the
// coins and the chain, passing over the screens not in the game, reaches the title,
// which advances the level.
TEST(RewardChain, ResultCreditsAtOnceAndTheChainReachesTheTitle) {
    LoopWorld w;
    Kelvo::ResourcePack* pack = w.MakePack(
        {"Canvas_CoinResult", "Canvas_Coin", "Canvas_CoinEffect", "Canvas_Key", "Canvas_Title", "Item_CoinEffect"});
    w.record().level = 3;
    w.record().bonusPlayedLevel = 1;
    w.record().coin_num = 9980;
    for (const char* name : {"Canvas_CoinResult", "Canvas_Coin", "Canvas_CoinEffect", "Canvas_Key", "Canvas_Title"})
        ASSERT_TRUE(w.Run(pack->Rent<Kelvo::MenuBase>(name)->Initialize())) << name;
    auto* result = pack->Rent<Menu_CoinResult>(Menu_CoinResult::kMenuName);
    ASSERT_TRUE(w.Run(result->Open(0, 70, 3), 900));
    EXPECT_EQ(w.record().coin_num, 9999) << "credited, capped";
    // The logged award stays 70 although the balance, 9980 + 70 = 10050, was cut to 9999.
    EXPECT_EQ(w.Field("coin_award", "coins"), "70");
    EXPECT_FALSE(result->IsBlockInput());
    result->OnClickPlayAds();
    // Stops at the first title_ready, or gives up after 900 frames, which is 30 seconds at the
    // default step.
    for (int i = 0; i < 900 && !w.Last("title_ready"); ++i) w.Frame();
    ASSERT_TRUE(w.Last("title_ready"));
    EXPECT_GE(w.Count("coin_flight"), 1);
    EXPECT_EQ(w.record().level, 4);
    EXPECT_EQ(w.Field("level_advance", "cleared"), "true");
}

}  // namespace
