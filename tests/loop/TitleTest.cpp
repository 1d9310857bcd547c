#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LoopWorld.h"
#include "data/GameConstant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/MessageManager.h"
#include "menus/Item_TitleParameterUp.h"
#include "menus/Menu_Title.h"

using eParameter = Item_TitleParameterUp::eParameter;

namespace {

struct AdvanceCase {
    const char* name;
    int level, bonus_played, all_cleared;
    bool is_cleared, is_first;
    int want_level, want_bonus_played, want_all_cleared;
};

TEST(TitleLevel, AdvanceRules) {
    const AdvanceCase cases[] = {
        {"clear advances", 5, 4, 0, true, false, 6, 4, 0},
        {"clearing the last level wraps to 10", 99, 97, 0, true, false, 10, 97, 99},
        {"an old all-cleared mark resumes after it", 12, 10, 50, false, false, 51, 10, 0},
        {"a played bonus level is used up", 4, 1, 0, false, false, 4, 4, 0},
        {"a restart does not use up an unplayed bonus level", 4, 1, 0, false, true, 4, 1, 0},
        {"a failed normal level stays", 3, 1, 0, false, false, 3, 1, 0},
        {"a level beyond the maximum is brought back", 150, 150, 0, false, false, 99, 150, 0},
        {"a level below 1 is brought back", -3, 1, 0, false, false, 1, 1, 0},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SystemSaveData record;
        record.level = c.level;
        record.bonusPlayedLevel = c.bonus_played;
        record.allCleardLevel = c.all_cleared;
        record.stage = 3;
        record.coinInCurrentLevel = 7;
        record.rareCoinInCurrentStage = 1;
        Menu_Title::AdvanceLevel(record, c.is_cleared, c.is_first);
        EXPECT_EQ(record.level, c.want_level);
        EXPECT_EQ(record.bonusPlayedLevel, c.want_bonus_played);
        EXPECT_EQ(record.allCleardLevel, c.want_all_cleared);
        EXPECT_EQ(record.stage, 1);
        EXPECT_EQ(record.coinInCurrentLevel, 0);
        EXPECT_EQ(record.rareCoinInCurrentStage, 0);
    }
}

class Upgrades : public ::testing::Test {
protected:
    LoopWorld w;
    Item_TitleParameterUp* up = nullptr;
    Item_TitleParameterButton* buttons[3] = {};

    void SetUp() override {
        w.LoadTables();
        w.world.BeginBatch();
        engine::SceneObject* root = w.world.CreateObject("Upgrades");
        up = root->AddComponent<Item_TitleParameterUp>();
        const eParameter types[] = {eParameter::Amount, eParameter::Power, eParameter::RecoveryRate};
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject* b = w.world.CreateObject("Button" + std::to_string(i), root);
            b->AddComponent<engine::Image>();
            auto* button = b->AddComponent<engine::Button>();
            buttons[i] = b->AddComponent<Item_TitleParameterButton>();
            buttons[i]->_type = types[i];
            buttons[i]->_button = button;
            buttons[i]->_cost_text = w.world.CreateObject("Cost", b)->AddComponent<engine::Text>();
            up->_parameters.push_back({types[i], buttons[i]});
        }
        w.world.EndBatch();
        // Level 9 still needs only the three pies everyone has, so no shortage offer.
        w.record().level = 9;
    }
    void Show() {
        up->Initialize();
        up->Setup();
    }
};

// The purchase takes the price, raises the stat and saves, all at once.
TEST_F(Upgrades, CoinPurchaseTakesThePriceRaisesTheLevelAndSaves) {
    w.record().coin_num = 150;
    Show();
    ASSERT_EQ(buttons[0]->_cost, 100);
    const int saves = w.Count("save");
    ASSERT_TRUE(w.Run(up->LevelUp(0)));
    EXPECT_EQ(w.record().coin_num, 50);
    EXPECT_EQ(w.record().pie_count_level, 2);
    EXPECT_EQ(buttons[0]->_level, 2);
    EXPECT_EQ(buttons[0]->_cost, 400);
    EXPECT_GT(w.Count("save"), saves);
    EXPECT_EQ(w.Field("upgrade", "stat"), "Amount");
    EXPECT_EQ(w.Field("upgrade", "cost"), "100");
}

TEST_F(Upgrades, ASecondTapWhileAPurchaseRunsIsIgnored) {
    w.record().coin_num = 1000;
    Show();
    Kelvo::Co::Run(up->LevelUp(0));
    Kelvo::Co::Run(up->LevelUp(0));
    w.Seconds(1.0f);
    EXPECT_EQ(w.record().pie_count_level, 2);
    EXPECT_EQ(w.record().coin_num, 900);
    EXPECT_EQ(w.Count("upgrade"), 1);
}

struct RefusedCase {
    const char* name;
    int coins;
    int button;      // 0: pie count, 1: throw power
    int stat_level;  // of that stat
    bool broken_power_table;
    bool max_level, interactable;
};

// A purchase that cannot go through takes no coins and raises nothing: too few coins, no
// next row (the table's top level, priced 0), or a price with no level after it in the
// table (a broken table, which still shows the card as for sale).
TEST_F(Upgrades, ARefusedPurchaseTakesNoCoinsAndRaisesNothing) {
    const RefusedCase cases[] = {
        {"not enough coins", 99, 0, 1, false, false, false},
        {"no next row", 5000, 0, 6, false, true, false},
        {"missing next row", 500, 1, 1, true, false, true},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.broken_power_table) {
            auto power = std::make_unique<MasterData_PlayerStatusThrowPower>();
            power->playerStatusThrowPower.push_back({1, 1.0f, 100, 80, 1});
            MasterDataManager::instance()->Register(std::move(power), false);
        }
        w.record().coin_num = c.coins;
        w.record().pie_count_level = c.button == 0 ? c.stat_level : 1;
        w.record().throw_power_level = c.button == 1 ? c.stat_level : 1;
        Show();
        Item_TitleParameterButton* card = buttons[c.button];
        EXPECT_EQ(card->_is_max_level, c.max_level);
        EXPECT_EQ(card->interactable(), c.interactable);
        ASSERT_TRUE(w.Run(up->LevelUp(c.button)));
        EXPECT_EQ(w.record().coin_num, c.coins);
        EXPECT_EQ(c.button == 0 ? w.record().pie_count_level : w.record().throw_power_level, c.stat_level);
        EXPECT_EQ(w.Count("upgrade"), 0);
    }
}

// Two coin purchases of the same stat in a row: the level after them is offered for an ad.
TEST_F(Upgrades, SecondPurchaseInARowOffersTheNextLevelFree) {
    w.record().coin_num = 5000;
    Show();
    ASSERT_TRUE(w.Run(up->LevelUp(1)));
    EXPECT_FALSE(buttons[1]->_isAdvertising);
    ASSERT_TRUE(w.Run(up->LevelUp(1)));
    EXPECT_TRUE(buttons[1]->_isAdvertising);
    EXPECT_EQ(w.record().throw_power_level, 3);
}

// Level 10 needs four pies: a player short of them and of the price gets the pie upgrade free.
TEST_F(Upgrades, PieShortageOffersThePieUpgradeFree) {
    w.record().coin_num = 99;
    w.record().level = 10;
    Show();
    EXPECT_TRUE(buttons[0]->_isAdvertising);
    EXPECT_TRUE(buttons[0]->interactable());
}

// A balance of 75 against a price of 100 after a level offers the second and third
// stats free for an advertisement; the first is held back by the reset; 74 gets nothing.
TEST_F(Upgrades, SeventyFivePercentOfThePriceOffersAFreeUpgrade) {
    for (int balance : {75, 74}) {
        SCOPED_TRACE(balance);
        w.record().coin_num = balance;
        w.record().throw_power_level = 1;
        w.record().coin_recoveryrate_level = 1;
        up->Initialize();
        up->_levelup_stagelevel = 8;
        up->ResetAdsLevelUp();
        // Prices of 100 for the second and third stats at their first level.
        int cost = 0, restriction = 0;
        float value = 0;
        ASSERT_TRUE(Item_TitleParameterUp::_TryGetCostAndValue(eParameter::RecoveryRate, 1, cost, value, restriction));
        ASSERT_EQ(cost, 100);
        up->Setup();
        EXPECT_FALSE(buttons[0]->_isAdvertising);
        EXPECT_EQ(buttons[2]->_isAdvertising, balance == 75);
    }
}

// Two levels on since the last offer, the title offers one stat free, drawn among all
// three alike: over many draws each of them comes up.
TEST_F(Upgrades, TheRandomFreeOfferLandsOnEveryStat) {
    w.record().coin_num = 0;  // no offer from the price rule
    int offered[3] = {};
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        w.world.Seed(seed);
        w.record().level = 7;
        up->Initialize();
        w.record().level = 9;
        up->Setup();
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            if (buttons[i]->_isAdvertising) ++offered[i], ++shown;
        ASSERT_EQ(shown, 1) << "seed " << seed;
    }
    EXPECT_GT(offered[0], 0);
    EXPECT_GT(offered[1], 0);
    EXPECT_GT(offered[2], 0) << "the coin bonus is never offered";
}

// The title's upgrade cards as the shipped screen builds them, with the shipped texts.
class TitleCards : public ::testing::Test {
protected:
    LoopWorld w;
    Item_TitleParameterUp* up = nullptr;

    void SetUp() override {
        w.LoadTables();
        std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Message/US_msg_game.txt");
        std::stringstream text;
        text << in.rdbuf();
        Kelvo::MessageManager::instance()->AddTable(text.str());
        Kelvo::ResourcePack* pack = w.MakePack({"Canvas_Title"});
        auto* title = pack->Rent<Menu_Title>(Menu_Title::kMenuName);
        ASSERT_TRUE(title);
        title->sceneObject().SetActive(true);  // shown, so that its tweens run
        up = title->_item_parameter.get();
        ASSERT_TRUE(up);
        ASSERT_EQ(up->_parameters.size(), 3u);
    }
    Item_TitleParameterButton* Card(eParameter type) { return up->_parameters[static_cast<size_t>(type)].button.get(); }
    static float Scale(Item_TitleParameterButton* card) { return card->transform().localScale().x; }
    void Show() {
        up->Initialize();
        up->Setup();
    }
};

// The cards stand at their own size from the first showing; the level-up pop of a purchase
// grows the card and settles back to it.
TEST_F(TitleCards, CardsRestAtTheirSizeAndAPurchasePopsOne) {
    w.record().level = 3;
    w.record().coin_num = 450;
    Show();
    for (eParameter type : {eParameter::Amount, eParameter::Power, eParameter::RecoveryRate})
        EXPECT_FLOAT_EQ(Scale(Card(type)), 1.0f) << static_cast<int>(type);
    Kelvo::Co::Run(up->LevelUp(0));
    w.Frame();
    EXPECT_GT(Scale(Card(eParameter::Amount)), 1.1f) << "the pop starts large";
    EXPECT_TRUE(Kelvo::TweenUtility::IsPlaying(Card(eParameter::Amount)->_tweens, "level_up"));
    EXPECT_FLOAT_EQ(Scale(Card(eParameter::Power)), 1.0f);
    w.Seconds(1.0f);
    EXPECT_EQ(w.record().pie_count_level, 2);
    EXPECT_FLOAT_EQ(Scale(Card(eParameter::Amount)), 1.0f);
}

struct PriceTagCase {
    const char* name;
    int player_level, pie_level;
    const char* tag;  // "coin", "lock"
    const char* text;
};

// The pie upgrade of level 1 opens at player level 2: until then the card says so instead
// of reading as fully upgraded; the top level still reads "MAX".
TEST_F(TitleCards, ALockedUpgradeSaysFromWhichLevel) {
    const PriceTagCase cases[] = {
        {"locked until level 2", 1, 1, "lock", "LV 2"},
        {"open from level 2", 2, 1, "coin", "100"},
        {"locked until level 25", 3, 2, "lock", "LV 25"},
        {"the top level", 30, 6, "coin", "MAX"},
    };
    for (const PriceTagCase& c : cases) {
        SCOPED_TRACE(c.name);
        w.record().level = c.player_level;
        w.record().pie_count_level = c.pie_level;
        w.record().coin_num = 5000;
        Show();
        Item_TitleParameterButton* card = Card(eParameter::Amount);
        const bool locked = std::string(c.tag) == "lock";
        EXPECT_EQ(card->isLocked(), locked);
        EXPECT_EQ(card->_lock_obj->activeSelf(), locked);
        EXPECT_EQ(card->_coin_cost_obj->activeSelf(), !locked);
        EXPECT_FALSE(card->_ads_cost_obj->activeSelf());
        EXPECT_EQ(locked ? card->_lock_text->text : card->_cost_text->text, c.text);
        EXPECT_EQ(card->interactable(), std::string(c.text) == "100");
    }
}

}  // namespace
