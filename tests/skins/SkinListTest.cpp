/*
 * Drives the skin list screen as a player would: tapping skins, buying, changing tabs and pages,
 * earning coins and unlocking at random. SkinScreen::Show sets the balance, opens the coin counter
 * and then the list, and returns once the list takes input. The tests then call the click
 * handlers, step frames, and compare three views of the result: the widgets, the live record and
 * the record read back from its file. Many checks concern order, such as a reward being saved
 * before its animation has ended.
 */
#include <gtest/gtest.h>

#include "SkinWorld.h"
#include "data/GameConstant.h"
#include "engine/ui/Text.h"
#include "menus/Item_BaseSkinPage.h"
#include "menus/Item_SkinItem.h"
#include "menus/Item_SkinListTab.h"
#include "menus/Menu_Coin.h"

namespace {

struct SkinScreen : SkinWorld {
    Menu_SkinList* list = nullptr;
    Menu_Coin* coin = nullptr;

    // Values other than the balance, such as the keys held, must be set in the record before this
    // call, because the screens are initialized and opened here.
    void Show(int coins) {
        w.record().coinNum(coins);
        Kelvo::ResourcePack* pack = MakePack({"Menus/Canvas_SkinList", "Menus/Canvas_Coin", "Menus/Ads_manager"});
        list = pack->Rent<Menu_SkinList>("Canvas_SkinList");
        coin = pack->Rent<Menu_Coin>("Canvas_Coin");
        ASSERT_TRUE(list && coin);
        ASSERT_TRUE(w.Run(coin->Initialize()));
        ASSERT_TRUE(w.Run(coin->Open(w.record().coinNum())));
        ASSERT_TRUE(w.Run(list->Initialize()));
        // Open is started but not awaited, unlike the coin counter's. The loop steps up to 90
        // frames until the list is fully open and input is free, and the asserts after it catch a
        // list that never got there.
        Kelvo::Co::Run(list->Open());
        for (int i = 0; i < 90 && (!list->isOpenWithoutClosing() || list->IsBlockInput()); ++i) w.Frame();
        ASSERT_TRUE(list->isOpen());
        ASSERT_FALSE(list->IsBlockInput());
    }
    // Tab 0 holds the thrower skins and tab 1 the pie skins. An index past the tabs throws from
    // at().
    Item_SkinListTab* Tab(int index) { return list->_tab_list.at(static_cast<size_t>(index)).get(); }
    Item_BaseSkinPage* Page(int tab, eSkinReward page) { return Tab(tab)->Page(page); }
    // Empty when the counter has no label. The advertisement test parses this text as a number, so
    // it needs the label to exist.
    std::string CoinText() { return coin->_coin_num ? coin->_coin_num->text : ""; }
    // Frames until the advertisement's reward has played out.
    void FinishAds(int limit = 600) {
        for (int i = 0; i < limit && list->isAdsRunning(); ++i) w.Frame();
        ASSERT_FALSE(list->isAdsRunning());
    }
    // A missing button counts as disabled, so a false result alone does not prove that the button
    // exists.
    bool BuyEnabled() { return list->_buyButton && list->_buyButton->interactable; }
    bool RandomEnabled() { return list->_randomButton && list->_randomButton->interactable; }
};

TEST(SkinList, BuildsBothTabsWithTheirPagesInTableOrder) {
    SkinScreen s;
    s.Show(0);
    ASSERT_EQ(s.list->_tab_list.size(), 2u);
    // Collects the ids in the page's item order, so the comparisons below check the order as well
    // as the contents.
    auto ids = [&](int tab, eSkinReward page) {
        std::vector<int> out;
        for (auto& item : s.Page(tab, page)->_item_list) out.push_back(item->skinID);
        return out;
    };
    EXPECT_EQ(ids(0, eSkinReward::Coin), (std::vector<int>{1, 2, 4, 6, 8, 10}));
    EXPECT_EQ(ids(0, eSkinReward::Ads), (std::vector<int>{3, 7}));
    EXPECT_EQ(ids(0, eSkinReward::Prize), (std::vector<int>{5, 9}));
    EXPECT_EQ(ids(1, eSkinReward::Coin), (std::vector<int>{11, 12, 14, 16, 18, 20}));
    // The equipped skin is selected; a locked coin skin shows its price, an advertisement skin none.
    EXPECT_TRUE(s.Page(0, eSkinReward::Coin)->Find(1)->Is_select);
    EXPECT_TRUE(s.Page(0, eSkinReward::Coin)->Find(2)->_coincostObj->activeSelf());
    EXPECT_FALSE(s.Page(0, eSkinReward::Ads)->Find(3)->_coincostObj->activeSelf());
    EXPECT_EQ(s.list->_pagebar_list.size(), 3u);
}

struct BuyCase {
    const char* name;
    int coins;
    // Decides the expected buttons, events, open state and equipped skin of the row, not just the
    // balance.
    bool can_buy;
    int coins_after;
};

// Skin 2 costs 500.
TEST(SkinList, BuyingAtExactBalanceBelowItAndAtTheCap) {
    // Read from the settings so that the last row follows a changed cap. It has to be at least 500
    // for that row to make sense.
    const int cap = GameConstant::SettingsOrDefault().MaxCoinNum;
    const BuyCase cases[] = {
        {"exact balance", 500, true, 0},
        {"below the price", 499, false, 499},
        {"at the cap", cap, true, cap - 500},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, since a purchase opens and equips skin 2 in the record.
        SkinScreen fresh;
        fresh.Show(c.coins);
        fresh.list->OnClickSkinItem(2);
        EXPECT_EQ(fresh.BuyEnabled(), c.can_buy);
        EXPECT_EQ(fresh.Page(0, eSkinReward::Coin)->Find(2)->_Is_buy_skin->activeSelf(), c.can_buy);
        // Called even where the button is disabled, so the 499 row shows that the handler itself
        // refuses the purchase and takes no coins.
        fresh.list->OnClickBuy();
        // Gives the purchase and the counter's animation time to end before the balance and the
        // text are compared.
        fresh.w.Seconds(2.0f);
        const SystemSaveData saved = fresh.Saved();
        EXPECT_EQ(fresh.w.record().coinNum(), c.coins_after);
        EXPECT_EQ(saved.coin_num, c.coins_after);
        EXPECT_EQ(SkinWorld::IsOpen(saved, 2), c.can_buy);
        EXPECT_EQ(saved.chara_skinId, c.can_buy ? 2 : 1);
        // The counter shows the balance after the purchase, the cap's included.
        EXPECT_EQ(fresh.CoinText(), std::to_string(c.coins_after));
        EXPECT_EQ(fresh.w.Count("skin_buy"), c.can_buy ? 1 : 0);
        if (c.can_buy) {
            EXPECT_EQ(fresh.w.Field("skin_buy", "price"), "500");
            EXPECT_EQ(fresh.w.Field("skin_unlock", "via"), "coin");
            EXPECT_TRUE(fresh.Page(0, eSkinReward::Coin)->Find(2)->Is_select);
            // The skin previewed is now open, so there is nothing left to buy.
            EXPECT_FALSE(fresh.BuyEnabled());
        }
    }
}

TEST(SkinList, TappingTheSkinAlreadyPreviewedChangesNothingAndLockedSkinsOnlyPreview) {
    SkinScreen s;
    // With plenty of coins, the disabled buy button below is due to the kind of skin and not to
    // the balance.
    s.Show(5000);
    s.list->OnClickSkinItem(1);
    // Skin 1 is equipped and so already previewed when the list opens.
    EXPECT_EQ(s.list->_skin_changed_count, 0);
    // A locked advertisement skin is previewed; nothing can be bought for it.
    s.list->OnClickSkinItem(3);
    EXPECT_EQ(s.list->_skin_changed_count, 1);
    EXPECT_EQ(s.list->_skinIDs[eSkin::Chracter], 3);
    EXPECT_FALSE(s.BuyEnabled());
    // The preview moved to 3 while the equipped skin in the record stayed 1.
    EXPECT_EQ(s.w.record().chara_skinId, 1);
    // Leaving the tab brings the equipped skin back on it.
    s.list->OnClickChangeTab(1);
    EXPECT_EQ(s.list->_skinIDs[eSkin::Chracter], 1);
    EXPECT_EQ(s.list->_tabindex, 1);
}

TEST(SkinList, AdvertisementCoinsAtTheCapAreCreditedFirstAndNeverShownAboveIt) {
    SkinScreen s;
    const int cap = GameConstant::SettingsOrDefault().MaxCoinNum;
    // Leaves room for 50 coins, so the balance has to stop exactly at the cap.
    s.Show(cap - 50);
    s.list->OnClickGetCoin();
    // The second tap during the advertisement starts nothing.
    s.list->OnClickGetCoin();
    int highest = 0;
    bool saved_before_the_count_ended = false;
    for (int i = 0; i < 600 && s.list->isAdsRunning(); ++i) {
        s.w.Frame();
        highest = std::max(highest, std::stoi(s.CoinText()));
        // True only in a frame where the record already holds the full reward while the counter
        // still shows less. Crediting the coins after the count would leave the flag false.
        if (s.w.record().coinNum() == cap && s.CoinText() != std::to_string(cap)) saved_before_the_count_ended = true;
    }
    ASSERT_FALSE(s.list->isAdsRunning());
    EXPECT_TRUE(saved_before_the_count_ended);
    EXPECT_LE(highest, cap);
    EXPECT_EQ(s.Saved().coin_num, cap);
    EXPECT_EQ(s.w.Count("ad_show"), 1);
    EXPECT_EQ(s.w.Count("skin_ads_coin"), 1);
}

TEST(SkinList, RandomUnlockTakesTheSecondLockedSkinFirstOnEachTabThenTheLastThenIsDisabled) {
    SkinScreen s;
    s.Show(0);
    // Each tab has two locked advertisement skins. With two left the draw gives index 1, so 7
    // comes out of {3, 7}; with one left it gives index 0, which is 3. Tab 1 goes the same way
    // with 15 and 17.
    const int order[2][2] = {{7, 3}, {17, 15}};
    for (int tab = 0; tab < 2; ++tab) {
        SCOPED_TRACE(tab);
        s.list->OnClickChangeTab(tab);
        for (int want : order[tab]) {
            EXPECT_TRUE(s.RandomEnabled());
            s.list->OnClickRandomSkin();
            // The winner is opened, equipped and saved before the roulette shows it.
            for (int i = 0; i < 60 && s.w.Count("skin_unlock") == 0; ++i) s.w.Frame();
            // Still running at this point, so the record read next was written before the roulette
            // ended.
            EXPECT_TRUE(s.list->isAdsRunning());
            SystemSaveData saved = s.Saved();
            EXPECT_TRUE(s.IsOpen(saved, want));
            EXPECT_EQ(tab == 0 ? saved.chara_skinId : saved.pie_skinId, want);
            s.FinishAds();
            EXPECT_EQ(s.w.Field("skin_unlock", "id"), std::to_string(want));
            EXPECT_EQ(s.w.Field("skin_unlock", "via"), "ads");
            EXPECT_EQ(s.list->_skinIDs[static_cast<eSkin>(tab)], want);
            // The wait above stops at the first "skin_unlock" event, so the old one has to go
            // before the next draw.
            s.w.events.clear();
        }
        // Nothing left: the button is disabled and dimmed, and a tap does nothing.
        EXPECT_FALSE(s.RandomEnabled());
        ASSERT_FALSE(s.list->random_button_ui_color_table.empty());
        // The table pairs each graphic of the button with its undimmed colour, and disabling shows
        // it at half strength.
        const auto& [graphic, colour] = s.list->random_button_ui_color_table.front();
        EXPECT_FLOAT_EQ(graphic->color.r, colour.r * 0.5f);
        s.list->OnClickRandomSkin();
        EXPECT_FALSE(s.list->isAdsRunning());
    }
    // Events were last cleared after the final draw, so this covers the tap on the disabled
    // button.
    EXPECT_EQ(s.w.Count("ad_show"), 0);
}

TEST(SkinList, RandomUnlockWorksOnTheAdvertisementPageWhateverPageADragLeftCurrent) {
    SkinScreen s;
    s.Show(10000);
    s.list->OnClickChangeTab(0);
    s.list->OnClickRandomSkin();
    // A drag takes the strip to the coin page while the advertisement plays.
    s.list->_page_parent_rect->anchoredPosition.x = 0.0f;
    s.w.Frames(3);
    s.FinishAds();
    const SystemSaveData saved = s.Saved();
    EXPECT_TRUE(s.IsOpen(saved, 7));
    // These are the locked skins of the coin page. One of them would be open if the draw had used
    // the page showing when the advertisement ended.
    for (int coin_skin : {2, 4, 6, 8, 10}) EXPECT_FALSE(s.IsOpen(saved, coin_skin)) << coin_skin;
    // The 10000 coins put in come back as 9999, because the balance is capped; the unlock itself
    // costs no coins.
    EXPECT_EQ(saved.coin_num, 9999);
}

TEST(SkinList, PageArrowsHideAtTheEndsAndAPageMoveAlwaysEnds) {
    SkinScreen s;
    s.Show(0);
    EXPECT_EQ(s.list->_pageindex, 0);
    EXPECT_FALSE(s.list->_leftArrow->sceneObject().activeSelf());
    EXPECT_TRUE(s.list->_rightArrow->sceneObject().activeSelf());
    // Even a move that would never arrive by itself ends within its bound.
    s.list->_reposition_power = 0.0f;
    s.list->OnClickRigthArrowButton();
    // A tap during a move is ignored: the index ends at 1, not 2.
    s.list->OnClickRigthArrowButton();
    for (int i = 0; i < 120 && s.list->isPageMoving(); ++i) s.w.Frame();
    EXPECT_FALSE(s.list->isPageMoving());
    EXPECT_FALSE(s.list->IsBlockInput());
    EXPECT_EQ(s.list->_pageindex, 1);
    s.list->_reposition_power = 0.2f;
    s.list->OnClickRigthArrowButton();
    for (int i = 0; i < 120 && s.list->isPageMoving(); ++i) s.w.Frame();
    EXPECT_EQ(s.list->_pageindex, 2);
    EXPECT_FALSE(s.list->_rightArrow->sceneObject().activeSelf());
    EXPECT_TRUE(s.list->_leftArrow->sceneObject().activeSelf());
    // Past the last page the target stays the last page.
    s.list->OnClickRigthArrowButton();
    for (int i = 0; i < 120 && s.list->isPageMoving(); ++i) s.w.Frame();
    EXPECT_EQ(s.list->_pageindex, 2);
    // The last page shows the chest reward in place of the coin reward.
    EXPECT_TRUE(s.list->_chestRewardObj->activeSelf());
    EXPECT_FALSE(s.list->_coinRewardObj->activeSelf());
}

TEST(SkinList, KeyIconsShowTheKeysHeldUpToTheMaximum) {
    const int max = GameConstant::SettingsOrDefault().MaxRareCoinNum;
    // None, some, and more than the maximum. The last must light each icon without adding extra
    // ones.
    for (int keys : {0, 2, max + 4}) {
        SCOPED_TRACE(keys);
        SkinScreen fresh;
        // Written to the field before Show, so the icons are built from this count.
        fresh.w.record().rare_coin = keys;
        fresh.Show(0);
        ASSERT_EQ(static_cast<int>(fresh.list->_keyicon_list.size()), max);
        int lit = 0;
        for (auto& icon : fresh.list->_keyicon_list) lit += icon->Find("on")->activeSelf() ? 1 : 0;
        EXPECT_EQ(lit, std::min(keys, max));
    }
}

}  // namespace
