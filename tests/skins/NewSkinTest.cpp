/*
 * Checks how a locked skin is picked for the coin offer, when a purchase is allowed, how the
 * random unlock draws, and how the offer screen carries a choice through to the saved record. The
 * rule tests call SkinRules directly on a record. The screen tests set the balance first, then go
 * through Make, OpenOffer, a click and Settle, and finally read the logged events and the record.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "SkinWorld.h"
#include "menus/Menu_NewSkin.h"
#include "menus/SkinRules.h"

namespace {

struct PickCase {
    const char* name;
    int level;
    int coins;
    std::vector<int32_t> offered;
    std::vector<int> open;
    int want;  // 0: none
};

// Thrower coin skins: 2 (500), 4 (1000), 6 (1500); pie coin skins: 12 (300), 14 (800).
TEST(NewSkinPick, CheapestAffordableThrowerSkinBeforePieSkinsNeverTwice) {
    // With 1600 coins all three thrower skins are affordable, so hiding 2 moves the pick to 4
    // (1000), and hiding 2 and 4 moves it to 6 (1500). In the last row 900 coins would cover 2, 12
    // and 14, but those were offered, and 4 and 6 cost more.
    const PickCase cases[] = {
        {"level 1 offers nothing", 1, 5000, {}, {}, 0},
        {"below every price", 2, 299, {}, {}, 0},
        {"a pie skin when no thrower skin is affordable", 2, 300, {}, {}, 12},
        {"exact balance of a thrower skin beats a cheaper pie skin", 2, 500, {}, {}, 2},
        {"the cheapest of the affordable thrower skins", 5, 1600, {}, {}, 2},
        {"an offered skin is passed over", 5, 1600, {2}, {}, 4},
        {"an open skin is passed over", 5, 1600, {}, {2, 4}, 6},
        {"only pie skins left", 5, 1600, {2, 4, 6}, {}, 12},
        {"nothing left to offer", 5, 900, {2, 12, 14}, {}, 0},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkinWorld s;
        SystemSaveData& r = s.w.record();
        r.level = c.level;
        r.coinNum(c.coins);
        for (int id : c.open) r.FindSkin(id).isOpen = true;
        const auto* pick = SkinRules::NewSkinPick(r, c.offered);
        // A null pick means nothing to offer and is compared as 0, matching `want`.
        EXPECT_EQ(pick ? pick->id : 0, c.want);
        // Advertisement and prize skins are never offered.
        if (pick) {
            EXPECT_EQ(pick->reward_as, 0);
        }
    }
}

TEST(SkinRules, BuyNeedsAPriceAboveZeroAndTheBalance) {
    SkinWorld s;
    SystemSaveData& r = s.w.record();
    MasterData_Skin::Skin free_row{99, 1, 0, 0, 1, 0};
    r.coinNum(1000);
    EXPECT_FALSE(SkinRules::IsBuySkin(r, free_row));
    EXPECT_FALSE(SkinRules::Buy(r, free_row));
    EXPECT_FALSE(r.FindSkin(99).isOpen);
    // The title's badge: a locked coin skin within the balance; none below every price.
    EXPECT_TRUE(SkinRules::IsBuy(r));
    // One coin below 300, the lowest price.
    r.coinNum(299);
    EXPECT_FALSE(SkinRules::IsBuy(r));
}

TEST(SkinRules, RandomUnlockNeverDrawsTheFirstLockedSkinWhileOthersRemain) {
    // The fixed seed gives the same engine sequence in each run, so the counts below do not vary
    // by chance between runs.
    std::mt19937 random(7);
    EXPECT_EQ(SkinRules::RandomUnlockIndex(0, random), -1);
    EXPECT_EQ(SkinRules::RandomUnlockIndex(1, random), 0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(SkinRules::RandomUnlockIndex(2, random), 1);
    std::map<int, int> drawn;
    for (int i = 0; i < 2000; ++i) drawn[SkinRules::RandomUnlockIndex(3, random)] += 1;
    EXPECT_EQ(drawn.count(0), 0u);
    // 2000 draws shared evenly by indices 1 and 2 give about 1000 each. The spread of such a count
    // is about 22, so 150 leaves wide room.
    EXPECT_NEAR(drawn[1], 1000, 150);
    EXPECT_NEAR(drawn[2], 1000, 150);
}

struct OfferScreen : SkinWorld {
    Menu_NewSkin* offer = nullptr;
    void Make() {
        Kelvo::ResourcePack* pack = MakePack({"Menus/Canvas_NewSkin", "Menus/Canvas_Coin"});
        offer = pack->Rent<Menu_NewSkin>("Canvas_NewSkin");
        ASSERT_TRUE(offer);
        ASSERT_TRUE(w.Run(offer->Initialize()));
    }
    // Starts Open without waiting for it to finish, then steps frames until the screen is open and
    // takes input. The bound of 120 frames ends the wait when there is nothing to offer.
    void OpenOffer() {
        Kelvo::Co::Run(offer->Open(false));
        for (int i = 0; i < 120 && (!offer->isOpenWithoutClosing() || offer->IsBlockInput()); ++i) w.Frame();
    }
    void Settle() {
        for (int i = 0; i < 300 && offer->isOpen(); ++i) w.Frame();
        w.Frames(5);
    }
};

TEST(NewSkinOffer, BuyingAtExactBalanceOpensEquipsAndSavesTheSkin) {
    OfferScreen s;
    s.w.record().coinNum(500);
    s.Make();
    s.OpenOffer();
    ASSERT_TRUE(s.offer->isOpen());
    EXPECT_EQ(s.w.Field("new_skin_shown", "id"), "2");
    EXPECT_EQ(s.offer->_coin_num->text, "500");
    s.offer->OnClickGet();
    // The second tap must not buy again: one "offer" and one "skin_buy" event are expected below.
    s.offer->OnClickGet();
    s.Settle();
    EXPECT_FALSE(s.offer->isOpen());
    const SystemSaveData saved = s.Saved();
    EXPECT_EQ(saved.coin_num, 0);
    EXPECT_TRUE(SkinWorld::IsOpen(saved, 2));
    EXPECT_EQ(saved.chara_skinId, 2);
    EXPECT_EQ(s.w.Count("offer"), 1);
    EXPECT_EQ(s.w.Field("offer", "kind"), "new_skin");
    EXPECT_EQ(s.w.Field("offer", "taken"), "true");
    EXPECT_EQ(s.w.Count("skin_buy"), 1);
}

TEST(NewSkinOffer, ADeclinedSkinIsNotOfferedAgainInTheRun) {
    OfferScreen s;
    s.w.record().coinNum(600);
    s.Make();
    s.OpenOffer();
    ASSERT_TRUE(s.offer->isOpen());
    s.offer->OnClickNext();
    s.Settle();
    EXPECT_EQ(s.w.Field("offer", "taken"), "false");
    EXPECT_EQ(s.w.record().coinNum(), 600);
    EXPECT_EQ(s.w.Count("skin_buy"), 0);
    EXPECT_FALSE(s.w.record().FindSkin(2).isOpen);
    // Still affordable, but offered once: the pie skin for 300 comes next, then nothing.
    s.OpenOffer();
    EXPECT_EQ(s.w.Field("new_skin_shown", "id"), "12");
    s.offer->OnClickNext();
    s.Settle();
    // Drops the two earlier "new_skin_shown" events, so the count below covers the third opening
    // alone. With 2 and 12 already offered, 600 coins reach neither 14 (800) nor 4 (1000).
    s.w.events.clear();
    s.OpenOffer();
    s.Settle();
    EXPECT_EQ(s.w.Count("new_skin_shown"), 0);
    EXPECT_FALSE(s.offer->isOpen());
}

TEST(NewSkinOffer, LevelOneClosesAtOnce) {
    OfferScreen s;
    s.w.record().level = 1;
    // Enough for each coin skin in the price list above, so it is the level that stops the offer.
    s.w.record().coinNum(5000);
    s.Make();
    ASSERT_TRUE(s.w.Run(s.offer->Open(false)));
    EXPECT_FALSE(s.offer->isOpen());
    EXPECT_EQ(s.w.Count("new_skin_shown"), 0);
    EXPECT_EQ(s.w.Count("offer"), 0);
}

}  // namespace
