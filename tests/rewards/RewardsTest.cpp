/*
 * Plays the reward screens frame by frame in a simulated world and checks what the player is paid,
 * when it reaches the disk and what the screen shows. A test sets up the record in memory, starts
 * a screen's coroutine, steps frames until the screen waits or an event is logged, and then
 * compares the event's fields, the live record and a fresh read of the saved one. RewardWorld
 * pools and initialises the screens, and the chest and level result worlds build on it. Draws,
 * stop angles, timing and offers are also checked through static functions, mostly without opening
 * a screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "../loop/LoopWorld.h"
#include "data/GameSettings.h"
#include "data/SaveDataBase.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menus/Item_Confetti.h"
#include "menus/Menu_Chest.h"
#include "menus/Menu_CoinResult.h"
#include "menus/Menu_ComeBack.h"
#include "menus/Menu_GiftBox.h"
#include "menus/Menu_ParameterUp.h"
#include "menus/Menu_SceneBase.h"
#include "menus/Menu_Spin.h"

using Kelvo::Co;
using PrizeData = Item_PrizeBase::PrizeData;
using eRewardType = Item_PrizeBase::eRewardType;

namespace {

// The record as it stands on disk, read the way the game reads it at start-up.
SystemSaveData ReadSaved(LoopWorld& w) {
    SystemSaveData saved;
    // An impossible balance marks a load whose callback never ran, so a coin check then fails
    // instead of matching a default by chance.
    saved.coin_num = -12345;
    w.Run(SaveDataBase::Load<SystemSaveData>(SaveDataHolder::kSystemName,
                                             [&saved](SystemSaveData& r) { saved = std::move(r); }));
    return saved;
}

// Base of the worlds below. Names in `screens` are rented as MenuBase and initialised here, so
// they must be menus; anything else that has to be in the pool goes into `services`, which is
// pooled but not initialised.
struct RewardWorld : LoopWorld {
    Kelvo::ResourcePack* pack = nullptr;
    // `services` are pooled beside the screens without being opened: "Ads_manager" lets
    // rewarded videos play (instantly, and paying out).
    explicit RewardWorld(const std::vector<std::string>& screens, const std::vector<std::string>& services = {}) {
        LoadTables();
        // The ad mode is set again for each new world, which undoes a mode left by an earlier
        // test. A test that wants another mode must therefore set it after constructing its world.
        ads::ServiceSettings::current().ads_mode = ads::eAdSimulatorMode::Instant;
        std::vector<std::string> names = screens;
        names.insert(names.end(), services.begin(), services.end());
        // The coin screens are added for every world, whichever screens the test names, and the
        // two canvases among them are initialised below after the test's own.
        for (const char* shared : {"Canvas_Coin", "Canvas_CoinEffect", "Item_CoinEffect"})
            names.push_back(shared);
        pack = MakePack(names);
        for (const std::string& name : screens) Run(pack->Rent<Kelvo::MenuBase>(name)->Initialize());
        Run(pack->Rent<Kelvo::MenuBase>("Canvas_Coin")->Initialize());
        Run(pack->Rent<Kelvo::MenuBase>("Canvas_CoinEffect")->Initialize());
        // A player past the first run: the default skins are owned.
        record().FindSkin(1).isOpen = true;
        record().FindSkin(11).isOpen = true;
    }
    SystemSaveData SavedRecord() { return ReadSaved(*this); }
    // The tests count on a repeated rent by name giving the instance that the constructor
    // initialised: they fetch a screen here and then watch another screen drive it. The caller
    // gets a plain pointer and does not release it.
    template <typename T>
    T* Screen(const char* name) {
        return pack->Rent<T>(name);
    }
    // Frames until the screen waits for the player (open, input free), or the limit.
    bool UntilWaiting(Kelvo::MenuBase* menu, int limit = 600) {
        // The state is tested before a frame is stepped, so a menu that already waits costs no
        // frames. All three conditions are needed, because a menu can count as open while its
        // opening coroutine still runs or input is still blocked.
        for (int i = 0; i < limit; ++i) {
            if (menu->isOpenWithoutClosing() && !menu->IsBlockInput() && !Co::IsRun(menu->_opening))
                return true;
            Frame();
        }
        return false;
    }
};

// ---------------------------------------------------------------- weighted draws

struct DrawCase {
    const char* name;
    std::vector<int> weights;
};

// A seeded long run gives each entry its share: the first positive entry weight + 1 of S + 1
// outcomes, every later one its weight; within 1 % of all draws.
TEST(RewardDraws, LongRunsGiveTheSharesTheTablesImply) {
    const GameSettings settings;
    const DrawCase cases[] = {
        {"chest", settings.ChestLottery},
        {"gift", settings.GiftLottery},
        {"wheel", {30, 20, 30, 10, 30, 20, 5}},
        {"zero and negative weights", {0, -4, 10, 0, 30}},
    };
    for (const DrawCase& c : cases) {
        // Seeding inside the loop gives each table the same random sequence, so a result does not
        // depend on which cases ran before it.
        std::mt19937 random(20261224u);
        const int draws = 200000;
        std::map<int, int> seen;
        for (int i = 0; i < draws; ++i) ++seen[Menu_SceneBase::RandomWeight(c.weights, random)];
        int total = 0, first = -1;
        for (size_t i = 0; i < c.weights.size(); ++i)
            if (c.weights[i] > 0) {
                total += c.weights[i];
                if (first < 0) first = static_cast<int>(i);
            }
        for (size_t i = 0; i < c.weights.size(); ++i) {
            // For {0, -4, 10, 0, 30} the total is 40 and the first positive entry is index 2. It
            // gets 11 of 41 outcomes, about 0.268, index 4 gets 30 of 41, about 0.732, and the
            // zero and negative entries must not come up.
            const int chances = c.weights[i] > 0 ? c.weights[i] + (static_cast<int>(i) == first ? 1 : 0) : 0;
            const double expected = static_cast<double>(chances) / (total + 1);
            // Indexing the map adds a zero for an entry that was never drawn, so weights of zero
            // or less need no case of their own.
            const double got = static_cast<double>(seen[static_cast<int>(i)]) / draws;
            EXPECT_NEAR(got, expected, 0.01) << c.name << " entry " << i;
        }
    }
    // The wheel uses the same draw.
    std::mt19937 a(5u), b(5u);
    // Both generators start from one seed and are never reset, so the rounds agree only while both
    // functions take the same amount of randomness per draw; a difference there would make later
    // rounds drift apart.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Menu_Spin::_RandomWeight({50, 30, 20}, a), Menu_SceneBase::RandomWeight({50, 30, 20}, b));
}

// ---------------------------------------------------------------- chest room

struct ChestWorld : RewardWorld {
    Menu_Chest* chest = nullptr;
    ChestWorld() : RewardWorld({"Canvas_Chest"}, {"Ads_manager"}) {
        chest = Screen<Menu_Chest>(Menu_Chest::kMenuName);
        // Level 2 is not a gift box level, as the timing test further down shows, which suits a
        // world that pools no gift box to go on to.
        record().level = 2;
    }
    Kelvo::Routine open;
    bool OpenRoom() {
        open = Co::Run(chest->Open(false));
        return UntilWaiting(chest);
    }
    // Taps the card and lets its reveal run; true when the room took it.
    bool Tap(int index, int frames = 90) {
        // Whether a tap was accepted is read from the event log: a refused card adds no
        // "chest_card" event. The count is compared, not the mere presence of an event, because
        // earlier cards have logged theirs already.
        const int before = Count("chest_card");
        chest->_item_prizes[static_cast<size_t>(index)]->OnClick();
        Frames(frames);
        return Count("chest_card") > before;
    }
    // Taps a bottom button once it can be tapped.
    bool TapButton(Menu_Chest::eBottomButton which, int limit = 300) {
        Item_ChestButton* button = chest->_bottom_btn_param[static_cast<size_t>(which)].get();
        // The loop can end because the button became tappable or because the frames ran out, hence
        // the second check before the click. The button pointer may still be null while waiting.
        for (int i = 0; i < limit && !(button->_btn && button->_btn->interactable); ++i) Frame();
        if (!button->_btn || !button->_btn->interactable) return false;
        button->OnClick();
        return true;
    }
};

TEST(ChestRoom, ThreeKeysOpenThreeCardsOneKeyEach) {
    ChestWorld w;
    w.record().rare_coin = 3;
    ASSERT_TRUE(w.OpenRoom());
    ASSERT_TRUE(w.Last("chest_open"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.Tap(i)) << "card " << i;
        EXPECT_EQ(w.record().rare_coin, 2 - i);
    }
    // Card 5 is tapped while the keys are used up, and the next line checks that the refusal did
    // not lock it. Card 0 is refused for the other reason, having been opened already.
    EXPECT_FALSE(w.Tap(5)) << "no key of this turn left";
    EXPECT_TRUE(w.chest->_item_prizes[5]->_button->interactable) << "a refused card can be tapped again";
    EXPECT_FALSE(w.Tap(0)) << "an opened card stays opened";
    EXPECT_EQ(w.record().rare_coin, 0);
    EXPECT_EQ(w.SavedRecord().rare_coin, 0);
    // Nine prizes are drawn for a room and three were handed out, leaving six; the two refused
    // taps must not have taken a prize from the list.
    EXPECT_EQ(w.chest->_lottery_data.size(), 6u);
}

// Keys are spent through the capped setter, so keys held above three drop to three with the
// first card; the video sets three keys for the next turn. Saved as they change.
TEST(ChestRoom, KeysAreSpentThroughTheCapAndTheVideoSetsThree) {
    struct Case {
        int held;
        std::vector<int> first_turn;
    };
    // With 5 keys held, the first card would leave 4, which the cap cuts to 3; the next two leave
    // 2 and 1. With 9 held, 8 is cut to 3 in the same way. A turn has three cards however many
    // keys remain, so the fourth tap changes nothing even with a key left.
    for (const Case& c : {Case{3, {2, 1, 0}}, Case{5, {3, 2, 1}}, Case{9, {3, 2, 1}}}) {
        ChestWorld w;
        w.record().rare_coin = c.held;
        ASSERT_TRUE(w.OpenRoom());
        std::vector<int> keys;
        for (int i = 0; i < 4; ++i) {
            w.Tap(i);
            keys.push_back(w.record().rare_coin);
        }
        std::vector<int> expected = c.first_turn;
        expected.push_back(c.first_turn.back());  // a fourth card waits for the next turn
        EXPECT_EQ(keys, expected) << c.held << " keys held";
        EXPECT_EQ(w.SavedRecord().rare_coin, c.first_turn.back()) << c.held << " keys held";
        ASSERT_TRUE(w.TapButton(Menu_Chest::eBottomButton::Get)) << c.held << " keys held";
        // The keys arrive some frames after the tap, so the event is awaited before the record is
        // read.
        for (int i = 0; i < 300 && !w.Last("chest_keys"); ++i) w.Frame();
        EXPECT_EQ(w.Field("chest_keys", "keys"), "3") << c.held << " keys held";
        EXPECT_EQ(w.record().rare_coin, 3);
        EXPECT_EQ(w.SavedRecord().rare_coin, 3);
    }
}

TEST(ChestRoom, TwoKeysPassTheRoomAndKeepTheKeys) {
    ChestWorld w;
    w.record().rare_coin = 2;
    // Here the opening coroutine is run to its end instead of being stepped until the screen
    // waits: with too few keys it has to finish by itself, without a tap.
    w.Run(w.chest->Open(false));
    w.Frames(5);
    EXPECT_FALSE(w.chest->isOpen());
    EXPECT_FALSE(w.Last("chest_open"));
    EXPECT_EQ(w.record().rare_coin, 2);
}

TEST(ChestRoom, FirstVisitGivesSkin13ByTheSecondCard) {
    // Twelve seeds vary the drawn prizes and their order, and the skin still has to come by the
    // second card in each of them.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        ChestWorld w;
        w.world.random().seed(seed);
        w.record().rare_coin = 3;
        ASSERT_TRUE(w.OpenRoom());
        EXPECT_EQ(w.Field("chest_open", "best_value"), "13");
        EXPECT_EQ(w.Field("chest_open", "first"), "true");
        // The cards are picked from the middle of the room on purpose: the prize follows the order
        // of the taps, not the position of the card.
        w.Tap(7);
        w.Tap(3);
        EXPECT_TRUE(w.record().FindSkin(Menu_Chest::FIRST_GET_SKIN).isOpen) << "seed " << seed;
        EXPECT_EQ(w.record().pie_skinId, 13) << "a pie skin, equipped";
        EXPECT_TRUE(w.SavedRecord().FindSkin(13).isOpen);
    }
}

TEST(ChestRoom, BestPrizeIsTheTopCoinAmountOnceEveryPrizeSkinIsOwned) {
    ChestWorld w;
    for (const auto& row : MasterDataManager::instance()->Get<MasterData_Skin>()->Rows())
        if (row.reward_as == static_cast<int32_t>(eSkinReward::Prize))
            w.record().FindSkin(row.id).isOpen = true;
    bool first = true;
    std::mt19937 random(3u);
    // `first` goes in as true and comes back false: once no prize skin is left to give, the draw
    // withdraws the first-visit rule. The best prize sits at index 0, which is why that entry
    // alone must be the top amount of 200.
    const auto prizes = w.chest->DrawPrizes(random, first);
    EXPECT_FALSE(first);
    ASSERT_EQ(prizes.size(), 9u);
    EXPECT_EQ(prizes[0].type, eRewardType::Coin);
    EXPECT_EQ(prizes[0].count, 200);
    for (size_t i = 1; i < prizes.size(); ++i) {
        EXPECT_EQ(prizes[i].type, eRewardType::Coin);
        EXPECT_TRUE(prizes[i].count == 25 || prizes[i].count == 50 || prizes[i].count == 100 ||
                    prizes[i].count == 200);
    }
}

// A player owning one prize skin: the best prize (index 0) never comes in the first turn,
// and the second turn leaves out the last three records.
TEST(ChestRoom, OnePrizeSkinOwnedKeepsTheBestPrizeOutOfTheFirstTurn) {
    std::mt19937 random(11u);
    for (int i = 0; i < 2000; ++i) {
        // n is the number of the card within the room, 1 to 3 here. Before card n there are 10 - n
        // records left, so 9, 8 and 7, and index 0 must not be chosen among them.
        const int n = 1 + i % 3;
        EXPECT_NE(Menu_Chest::ChoosePrize(n, false, 1, 10 - static_cast<size_t>(n), random), 0u);
        // Cards 4, 5 and 6 find 6, 5 and 4 records left. Leaving out the last three allows indexes
        // below 3, 2 and 1, so the sixth card can only take index 0.
        const size_t remaining = 9 - static_cast<size_t>(3 + i % 3);
        EXPECT_LT(Menu_Chest::ChoosePrize(4 + i % 3, false, 1, remaining, random), remaining - 3);
    }
    EXPECT_EQ(Menu_Chest::ChoosePrize(2, true, 0, 8, random), 0u) << "the first visit's skin on card 2";
    // A single remaining record has to be given even on the first card, where index 0 is otherwise
    // kept back; without that exception there would be nothing to choose.
    EXPECT_EQ(Menu_Chest::ChoosePrize(1, false, 1, 1, random), 0u) << "one record left is that record";
}

TEST(ChestRoom, ACoinPrizeIsSavedBeforeItsRevealPlays) {
    ChestWorld w;
    for (const auto& row : MasterDataManager::instance()->Get<MasterData_Skin>()->Rows())
        w.record().FindSkin(row.id).isOpen = true;  // every card a coin card
    w.record().rare_coin = 3;
    w.record().coin_num = 40;
    ASSERT_TRUE(w.OpenRoom());
    // The card is clicked directly, because Tap would step 90 frames and could let the reveal
    // finish. The assertion two lines down confirms that the reveal still runs, without which the
    // saved values would not show the order of saving and playing.
    w.chest->_item_prizes[4]->OnClick();
    w.Frames(2);
    ASSERT_TRUE(Co::IsRun(w.chest->_play_scratch_production[0])) << "the reveal is still playing";
    // The prize is random, so its amount is taken from the event and added to the 40 coins held at
    // the start.
    const int value = std::stoi(w.Field("chest_card", "value"));
    EXPECT_EQ(w.record().coin_num, 40 + value);
    const SystemSaveData saved = w.SavedRecord();
    EXPECT_EQ(saved.coin_num, 40 + value);
    EXPECT_EQ(saved.rare_coin, 2);
}

// A card turns over: it narrows to its edge showing only the seal and widens again showing
// only the opened face, so at no frame are both faces seen at once.
TEST(ChestRoom, ACardTurnsOverShowingOneFaceAtATime) {
    ChestWorld w;
    w.record().rare_coin = 3;
    ASSERT_TRUE(w.OpenRoom());
    Item_Chest* card = w.chest->_item_prizes[4].get();
    engine::Graphic* seal = card->_seal_scratch.get();
    engine::Graphic* opened = card->_seal_scratched.get();
    ASSERT_TRUE(seal && opened && card->_button);
    engine::Transform& face = card->_button->transform();
    EXPECT_FLOAT_EQ(face.localScale().x, 1.0f) << "a sealed card at rest is full width";
    // A face can be hidden by deactivating its object or by making it fully transparent; either
    // counts as not shown.
    auto shown = [](engine::Graphic* g) { return g->sceneObject().activeInHierarchy() && g->color.a > 0.0f; };
    card->OnClick();
    float narrowest = 1.0f;
    for (int i = 0; i < 40; ++i) {
        w.Frame();
        EXPECT_FALSE(shown(seal) && shown(opened)) << "both faces at frame " << i;
        // The smallest width over the frames is kept. The exact edge can fall between two frames,
        // so the check below asks for less than 0.2 and not for zero.
        narrowest = std::min(narrowest, face.localScale().x);
    }
    EXPECT_LT(narrowest, 0.2f) << "the card turns through its edge";
    EXPECT_FLOAT_EQ(face.localScale().x, 1.0f);
    EXPECT_TRUE(shown(opened));
    EXPECT_FALSE(shown(seal));
}

// The room closes once however often it is told to, and the chain goes on once.
TEST(ChestRoom, ClosingTwiceGoesOnOnce) {
    RewardWorld w({"Canvas_Chest", "Canvas_GiftBox"});
    auto* chest = w.Screen<Menu_Chest>(Menu_Chest::kMenuName);
    // Level 1 is a gift box level, so closing the chest leads on to that screen, and the number of
    // times it opens tells how often the chain continued.
    w.record().level = 1;
    w.record().rare_coin = 3;
    Co::Run(chest->Open(false));
    ASSERT_TRUE(w.UntilWaiting(chest));
    Co::Run(chest->Close());
    // One frame lets the first close get under way before the second call arrives, so the two
    // overlap.
    w.Frame();
    Co::Run(chest->Close());
    w.Frames(90);
    int gift_opens = 0;
    for (const auto& r : w.events)
        if (r.event == "menu_open" && r.Find("menu") && *r.Find("menu") == "Canvas_GiftBox") ++gift_opens;
    EXPECT_EQ(gift_opens, 1);
    EXPECT_FALSE(chest->isOpen());
}

// ---------------------------------------------------------------- level result

struct ResultWorld : RewardWorld {
    Menu_CoinResult* result = nullptr;
    ResultWorld() : RewardWorld({"Canvas_CoinResult", "Canvas_Spin"}, {"Ads_manager"}) {
        result = Screen<Menu_CoinResult>(Menu_CoinResult::kMenuName);
        record().level = 2;
        record().bonusPlayedLevel = 1;
    }
    // The shipped wheel with all of its weight on one segment.
    void OnlySegmentWins(size_t segment) {
        MasterDataManager* master = MasterDataManager::instance();
        auto table = std::make_unique<MasterData_DailySpin>(*master->Get<MasterData_DailySpin>());
        for (auto& row : table->Rows())
            for (size_t i = 0; i < row.array_weight.size(); ++i) row.array_weight[i] = i == segment ? 1 : 0;
        master->Register(std::move(table), false);
        Screen<Menu_Spin>(Menu_Spin::kMenuName)->LoadMaster(Menu_CoinResult::kSpinRow);
    }
};

// The level's coins are on disk the moment they are credited, before any tap: a player who
// closes the game on the result screen keeps them.
TEST(LevelResult, TheAwardIsStoredBeforeAnyTap) {
    struct Case {
        int held, award, stored;
    };
    // 100 + 120 gives 220 in full, while 9980 + 70 would be 10050 and is cut to the cap of 9999.
    for (const Case& c : {Case{100, 120, 220}, Case{9980, 70, 9999}}) {
        ResultWorld w;
        w.record().coin_num = c.held;
        // With the old balance on disk, the saved value checked below can only match if the award
        // itself caused another write.
        SaveDataHolder::instance()->SystemSave();  // the balance as stored before the level
        Co::Run(w.result->Open(0, c.award, 2));
        for (int i = 0; i < 300 && !w.Last("coin_award"); ++i) w.Frame();
        ASSERT_TRUE(w.Last("coin_award"));
        EXPECT_EQ(w.record().coin_num, c.stored) << c.held << " + " << c.award;
        EXPECT_EQ(w.SavedRecord().coin_num, c.stored) << c.held << " + " << c.award;
    }
}

// After the wheel the player has the award times the multiplier in all: the award was
// credited on arrival, the wheel adds (multiplier - 1) times it, stored at once, capped.
TEST(LevelResult, TheWheelPaysTheAwardTimesItsMultiplierInAllAndStoresIt) {
    struct Case {
        size_t segment;
        int multiplier, held, award, balance;
    };
    // The shipped row's multipliers: segments 0, 1, 3, 6 are x2, x3, x4, x5.
    const Case cases[] = {
        {0, 2, 100, 50, 200},    {1, 3, 100, 50, 250},   {3, 4, 100, 50, 300},
        {6, 5, 100, 50, 350},    {3, 4, 9700, 50, 9900}, {1, 3, 9900, 50, 9999},
    };
    for (const Case& c : cases) {
        ResultWorld w;
        w.OnlySegmentWins(c.segment);
        w.record().coin_num = c.held;
        Co::Run(w.result->Open(0, c.award, 2));
        ASSERT_TRUE(w.UntilWaiting(w.result, 900));
        w.result->OnClickBonus();
        // The first "coin_award" is the credit on arrival, so the wheel's payment is the second
        // one; waiting for any such event would stop too early.
        for (int i = 0; i < 900 && w.Count("coin_award") < 2; ++i) w.Frame();
        ASSERT_EQ(w.Count("coin_award"), 2) << "segment " << c.segment;
        EXPECT_EQ(w.Field("coin_award", "multiplier"), std::to_string(c.multiplier));
        // The event names the whole sum, award times multiplier, not the part the wheel adds. It
        // is not reduced by the cap either: the last case reports 150 although the balance stops
        // at 9999.
        EXPECT_EQ(w.Field("coin_award", "coins"), std::to_string(c.award * c.multiplier));
        EXPECT_EQ(w.record().coin_num, c.balance) << "x" << c.multiplier << " from " << c.held;
        EXPECT_EQ(w.SavedRecord().coin_num, c.balance) << "x" << c.multiplier << " from " << c.held;
    }
}

// While the won bonus counts up, Next is gone: the screen goes on by itself, and a Next the
// blocked input does not reach would only look broken.
TEST(LevelResult, NextIsHiddenWhileTheBonusCountsUp) {
    ResultWorld w;
    w.OnlySegmentWins(0);
    Co::Run(w.result->Open(0, 50, 2));
    ASSERT_TRUE(w.UntilWaiting(w.result, 900));
    // Next must be visible before the spin, or finding it hidden later would prove nothing.
    ASSERT_TRUE(w.result->_next_button->activeInHierarchy());
    w.result->OnClickBonus();
    for (int i = 0; i < 900 && w.Count("coin_award") < 2; ++i) w.Frame();
    ASSERT_EQ(w.Count("coin_award"), 2);
    // The count-up is taken to last until "coin_flight" is logged. Next is checked before each
    // step, starting with the very frame in which the bonus was credited.
    for (int i = 0; i < 60 && !w.Last("coin_flight"); ++i) {
        EXPECT_FALSE(w.result->_next_button->activeInHierarchy()) << "Next during the count, frame " << i;
        w.Frame();
    }
}

// ---------------------------------------------------------------- spin wheel

// When the disc stops, the multiplier it landed on pops up over it, and every segment's
// label reads upright however far the disc turned.
TEST(SpinWheel, TheStopShowsTheWonMultiplierAndEveryLabelReadsUpright) {
    ResultWorld w;
    w.OnlySegmentWins(1);  // x3
    auto* wheel = w.Screen<Menu_Spin>(Menu_Spin::kMenuName);
    Co::Run(w.result->Open(0, 50, 2));
    ASSERT_TRUE(w.UntilWaiting(w.result, 900));
    w.result->OnClickBonus();
    for (int i = 0; i < 900 && !w.Last("spin_stop"); ++i) w.Frame();
    ASSERT_TRUE(w.Last("spin_stop"));
    w.Frames(2);
    ASSERT_TRUE(wheel->_win && wheel->_win->activeInHierarchy()) << "no win moment";
    EXPECT_EQ(wheel->_win->Find("Text")->GetComponent<engine::Text>()->text, "x3!");
    for (size_t i = 0; i < wheel->_reward_items.size(); ++i) {
        const float z = wheel->_reward_items[i]->_coin_value_bg->transform().eulerAngles().z;
        // The double fmod brings any angle, negative ones too, into 0 to 360: -1 becomes 359.
        // Taking the shorter way round then gives 1, so a label just below a full turn still
        // counts as upright.
        const float off = std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f);
        EXPECT_NEAR(std::min(off, 360.0f - off), 0.0f, 0.5f) << "segment " << i << " label at " << z;
    }
}

TEST(SpinWheel, StopAnglesAndTheStopPutTheDrawnCentreUnderThePointer) {
    // The disc has 20 slots of 18 degrees. Widths 2, 3 and 15 cover 0 to 36, 36 to 90 and 90 to
    // 360 degrees, with centres at 18, 63 and 225; a stop angle is the negative of the centre.
    const std::vector<float> stops = Menu_Spin::StopAngles({2, 3, 15}, 3);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_FLOAT_EQ(stops[0], -18.0f);
    EXPECT_FLOAT_EQ(stops[1], -63.0f) << "width 3 starting at -36";
    EXPECT_FLOAT_EQ(stops[2], -225.0f);
    // The starting angles include a negative one, one beyond two turns and some close to a full
    // turn, since the disc may rest at any angle.
    for (float z : {0.0f, 0.4f, 17.9f, 181.25f, 359.99f, 725.5f, -40.0f})
        for (float stop : stops) {
            const float to = Menu_Spin::StopTarget(z, stop);
            const float zn = std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f);
            EXPECT_GE(to - zn, 720.0f - 0.01f) << "at least two turns on";
            EXPECT_LE(to - zn, 1440.0f + 0.01f) << "at most four turns on";
            // With z 0 and stop -63 a target of 783 passes: 783 - 63 is 720, which is 0 modulo
            // 360. The target is at least about 720 and the lowest stop is -225, so the sum stays
            // positive and one fmod is enough.
            const float under = std::fmod(to + stop, 360.0f);
            EXPECT_NEAR(std::min(under, 360.0f - under), 0.0f, 0.01f) << "centre under the pointer";
        }
}

TEST(SpinWheel, TheShippedRowBuildsAndEveryStopReadsItsSegment) {
    RewardWorld w({"Canvas_Spin"});
    auto* wheel = w.Screen<Menu_Spin>(Menu_Spin::kMenuName);
    ASSERT_TRUE(wheel->IsUsable(1));
    ASSERT_EQ(wheel->_reward_items.size(), 7u);
    // Goes there and back: the target for a segment's stop angle, reached from an arbitrary 123
    // degrees, must be read as that same segment, so the prize shown and the prize paid cannot
    // differ.
    for (size_t i = 0; i < wheel->_stop_angles.size(); ++i)
        EXPECT_EQ(wheel->SegmentAt(Menu_Spin::StopTarget(123.0f, wheel->_stop_angles[i])),
                  static_cast<int>(i));
    EXPECT_EQ(wheel->_reward_items[1]->_coin_value_text->text, "x3");
    EXPECT_FALSE(wheel->IsUsable(99)) << "no such row";
}

TEST(SpinWheel, RowsThatCannotBeBuiltGiveNoWheel) {
    using Row = MasterData_DailySpin::DailySpin;
    struct Case {
        const char* what;
        Row row;
        size_t segments;
    };
    // The last list holds the widths in slots, and the disc has 20. Widths of 10 + 10 fit, 15 + 10
    // overrun, and one bad width rejects the whole row with 0 instead of skipping that segment. In
    // the second case only two segments count, and their 10 + 5 slots are accepted although they
    // do not fill the disc.
    const Case cases[] = {
        {"the shipped shape", {1, {0, 1}, {2, 3}, {50, 50}, {10, 10}}, 2},
        {"lists of different lengths: the shortest", {1, {0, 1, 2}, {2, 3}, {50, 50, 9}, {10, 5, 5}}, 2},
        {"a width of 0", {1, {0, 1}, {2, 3}, {50, 50}, {0, 20}}, 0},
        {"a width beyond the disc", {1, {0}, {2}, {50}, {21}}, 0},
        {"widths that overrun the disc", {1, {0, 1}, {2, 3}, {5, 5}, {15, 10}}, 0},
        {"empty lists", {1, {}, {}, {}, {}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Menu_Spin::UsableSegments(&c.row, 20), c.segments) << c.what;
    EXPECT_EQ(Menu_Spin::UsableSegments(nullptr, 20), 0u) << "a missing row";
    // Each segment is one slot wide, the least a usable one can have, so 21 of them cannot fit
    // into 20 slots.
    const Row many{1, std::vector<int32_t>(21, 0), std::vector<int32_t>(21, 2), std::vector<int32_t>(21, 1),
                   std::vector<int32_t>(21, 1)};
    EXPECT_EQ(Menu_Spin::UsableSegments(&many, 20), 0u) << "more segments than the disc has slots";
}

// ---------------------------------------------------------------- gift box

TEST(GiftBox, ComesAfterLevelOneAndEveryThirdLevelFromFive) {
    std::vector<int> shown;
    for (int level = 1; level <= 14; ++level)
        if (Menu_GiftBox::CheckTiming(level)) shown.push_back(level);
    // Level 2 is missing although it lies on the same step of three as 5, 8 and 11; the repeating
    // rule starts at 5 and level 1 is a case of its own.
    EXPECT_EQ(shown, (std::vector<int>{1, 5, 8, 11, 14}));
}

TEST(GiftBox, TheFirstGiftPays200AndIsSavedBeforeTheBoxOpens) {
    RewardWorld w({"Canvas_GiftBox"});
    auto* gift = w.Screen<Menu_GiftBox>(Menu_GiftBox::kMenuName);
    w.record().level = 1;
    // 9990 + 200 would be 10190, so the balance stops at 9999. The event still reports the full
    // 200.
    w.record().coin_num = 9990;
    Co::Run(gift->Open(false));
    ASSERT_TRUE(w.UntilWaiting(gift));
    EXPECT_FALSE(gift->_button[2]->sceneObject().activeSelf()) << "no Next on the first gift";
    gift->OnClickGetFirst();
    // Three frames are far fewer than the opening takes, so a gift saved only at its end would be
    // missed by the disk check below.
    w.Frames(3);
    EXPECT_EQ(w.Field("gift", "value"), "200");
    EXPECT_EQ(w.record().coin_num, 9999) << "capped";
    EXPECT_EQ(w.SavedRecord().coin_num, 9999) << "on disk while the box is still shaking";
    ASSERT_TRUE(gift->isOpen());
}

TEST(GiftBox, APaidSlotGivesTheLastLockedAdSkinOrTheSlotsCoins) {
    RewardWorld w({"Canvas_GiftBox"});
    auto* gift = w.Screen<Menu_GiftBox>(Menu_GiftBox::kMenuName);
    std::vector<int> ad_skins;
    for (const auto& row : MasterDataManager::instance()->Get<MasterData_Skin>()->Rows())
        if (row.reward_as == static_cast<int32_t>(eSkinReward::Ads)) ad_skins.push_back(row.id);
    ASSERT_GE(ad_skins.size(), 2u);
    // Only the first ad skin stays locked, which leaves a single skin the paid slot can give and
    // makes the outcome certain.
    for (size_t i = 1; i < ad_skins.size(); ++i) w.record().FindSkin(ad_skins[i]).isOpen = true;
    w.record().coin_num = 0;
    w.Run(gift->GetItem(2));
    EXPECT_TRUE(w.record().FindSkin(ad_skins[0]).isOpen);
    // A skin replaces the slot's coins and does not come on top of them, so the balance must still
    // be 0.
    EXPECT_EQ(w.record().coin_num, 0);
    w.Run(gift->GetItem(2), 900);
    EXPECT_EQ(w.record().coin_num, 250) << "every ad skin owned: the slot's coins";
    w.Run(gift->GetItem(4), 900);
    // The balance carries over from the slot before: 250 + 200 is 450.
    EXPECT_EQ(w.record().coin_num, 450) << "slot 4 always pays 200";
}

// A paid gift taken before "Next" is due: the gift opens and the box closes without "Next"
// ever showing. A video that does not pay out leaves the box closed and "Next" comes as due.
TEST(GiftBox, NextIsNotShownOnceThePaidGiftIsTaken) {
    for (const bool pays : {true, false}) {
        RewardWorld w({"Canvas_GiftBox"}, {"Ads_manager"});
        // This has to follow the construction of the world, whose constructor sets the instant
        // mode.
        if (!pays) ads::ServiceSettings::current().ads_mode = ads::eAdSimulatorMode::Fail;
        auto* gift = w.Screen<Menu_GiftBox>(Menu_GiftBox::kMenuName);
        for (const auto& row : MasterDataManager::instance()->Get<MasterData_Skin>()->Rows())
            w.record().FindSkin(row.id).isOpen = true;  // a coin gift: the longest opening
        w.record().level = 5;
        Co::Run(gift->Open(false));
        ASSERT_TRUE(w.UntilWaiting(gift));
        engine::SceneObject& next = gift->_button[static_cast<size_t>(Menu_GiftBox::eBottomButton::Next)]->sceneObject();
        ASSERT_FALSE(next.activeSelf());
        gift->OnClickGet();
        bool next_shown = false;
        // Next is looked at after every frame and remembered, since it could show briefly and
        // vanish again. The loop ends early when the box starts to close; after a failed video the
        // box stays open and all 300 frames run, long enough for Next to come due.
        for (int i = 0; i < 300 && gift->isOpenWithoutClosing(); ++i) {
            w.Frame();
            next_shown = next_shown || next.activeSelf();
        }
        if (pays) {
            EXPECT_FALSE(next_shown) << "Next came while the paid gift was opening";
            EXPECT_EQ(w.Field("gift", "prize"), "Coin");
            EXPECT_FALSE(gift->isOpenWithoutClosing());
        } else {
            EXPECT_TRUE(next_shown);
            EXPECT_FALSE(w.Last("gift"));
            ASSERT_TRUE(gift->isOpenWithoutClosing()) << "the box stays for the player to leave";
            gift->OnClickNext();
            w.Frames(60);
            EXPECT_FALSE(gift->isOpen()) << "Next leaves";
        }
    }
}

// ---------------------------------------------------------------- confetti

// A reward screen's confetti is drawn after the screen, over its dimmed backdrop: the pieces
// are on a canvas of their own that sorts after every reward screen, and they fly over the
// screen once the box opens.
TEST(Confetti, IsDrawnAboveTheRewardScreenThatPlaysIt) {
    const std::vector<std::string> screens = {"Canvas_GiftBox", "Canvas_Spin", "Canvas_Chest", "Canvas_ParameterUp",
                                              "Canvas_ComeBack"};
    // The confetti is passed as a service because it is not one of the menus that the constructor
    // rents and initialises.
    RewardWorld w(screens, {Item_Confetti::kPoolName});
    auto* confetti = w.pack->Rent<Item_Confetti>(Item_Confetti::kPoolName);
    ASSERT_TRUE(confetti);
    engine::Canvas* own = confetti->sceneObject().GetComponent<engine::Canvas>();
    ASSERT_TRUE(own) << "the confetti is drawn in the world, under every screen";
    auto* gift = w.Screen<Menu_GiftBox>(Menu_GiftBox::kMenuName);
    w.record().level = 1;
    Co::Run(gift->Open(false));
    ASSERT_TRUE(w.UntilWaiting(gift));
    gift->OnClickGetFirst();
    w.Frames(30);
    ASSERT_TRUE(w.Last("confetti"));
    const std::vector<engine::Canvas*> order = engine::Canvas::Sorted(w.world);
    const auto at = [&order](const engine::Canvas* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
    // An absent canvas gives the position past the end of the list, which would satisfy the
    // greater-than check below. This assertion has to come first to rule that out.
    ASSERT_NE(at(own), static_cast<long>(order.size())) << "the confetti's canvas is not drawn";
    EXPECT_GT(at(own), at(gift->sceneObject().GetComponent<engine::Canvas>())) << "drawn before the gift box";
    for (const std::string& name : screens) {
        auto* canvas = w.Screen<Kelvo::MenuBase>(name.c_str())->sceneObject().GetComponent<engine::Canvas>();
        // Only the gift box was opened here, so for the other screens the sorting orders are
        // compared directly instead of their places in the drawn list.
        EXPECT_GT(own->sortingOrder, canvas->sortingOrder) << "sorted under " << name;
    }
    size_t over_screen = 0;
    // Positions are measured from the middle, so 540 and 960 bound a screen of 1080 by 1920.
    // Pieces that are dead, inactive or already outside do not count.
    for (const Item_Confetti::Piece& piece : confetti->pieces())
        if (piece.alive && piece.rect->sceneObject().activeInHierarchy() && std::abs(piece.position.x) < 540.0f &&
            std::abs(piece.position.y) < 960.0f)
            ++over_screen;
    EXPECT_GT(over_screen, confetti->pieces().size() / 2) << "the burst flies over the screen";
}

// ---------------------------------------------------------------- come-back bonus

TEST(ComeBack, MinutesAwayWithTheClockForwardsBackwardsAndFarAway) {
    const int64_t minute = Menu_ComeBack::kTicksPerMinute;
    const int64_t now = engine::Device::nowTicks();
    EXPECT_EQ(Menu_ComeBack::StockMinutes(now - 42 * minute - minute / 2, now), 42) << "truncated to minutes";
    EXPECT_EQ(Menu_ComeBack::StockMinutes(now - minute * 2 / 3, now), 0) << "40 seconds";
    EXPECT_EQ(Menu_ComeBack::StockMinutes(now + 5 * minute, now), 0) << "the clock went back";
    EXPECT_GT(Menu_ComeBack::StockMinutes(0, now), 1'000'000'000LL)
        << "never stored: a huge gap, no overflow";
    // The difference between the two extremes does not fit into 64 signed bits; the result still
    // has to be positive and must not wrap round to a negative time.
    EXPECT_GT(Menu_ComeBack::StockMinutes(INT64_MIN, INT64_MAX), 0);
    LoopWorld w;
    w.LoadTables();
    // Level 5 earns 5 coins a minute: 42 minutes give 210, and 180 minutes are cut to 60 and give
    // 300. The tables are loaded first because the rate comes from them.
    EXPECT_EQ(Menu_ComeBack::GetCoinCount(5, 42), 210);
    EXPECT_EQ(Menu_ComeBack::GetCoinCount(5, 180), 300) << "an hour's worth at most";
    EXPECT_EQ(Menu_ComeBack::GetCoinCount(5, Menu_ComeBack::StockMinutes(0, now)), 300);
    EXPECT_EQ(Menu_ComeBack::GetCoinCount(42, 10), 0) << "no row";
}

struct ComeBackCase {
    int recovery_level;
    int64_t minutes_ago;  // negative: a time in the future
    int coins;            // -1: the screen does not show
};

TEST(ComeBack, CreditsAndSavesBeforeTheScreenShows) {
    // Level 5 after 42 minutes earns 5 x 42 = 210, and level 3 after 600 minutes is held to an
    // hour, 3 x 60 = 180. The other three earn nothing, through a level without income, no full
    // minute away or a time in the future, and the screen must stay shut.
    const ComeBackCase cases[] = {{5, 42, 210}, {1, 42, -1}, {5, 0, -1}, {5, -30, -1}, {3, 600, 180}};
    for (const ComeBackCase& c : cases) {
        RewardWorld w({"Canvas_ComeBack"});
        auto* comeback = w.Screen<Menu_ComeBack>(Menu_ComeBack::kMenuName);
        w.record().coin_recoveryrate_level = c.recovery_level;
        w.record().coin_num = 100;
        // Read before the screen opens, so a saved end time that is not earlier than this one must
        // have been written by the grant. Without that renewal the same minutes could be paid
        // again.
        const int64_t before = engine::Device::nowTicks();
        // The extra 10 ticks put the gap just past the whole minute, so truncation cannot take one
        // off; they are far too few to add a minute.
        w.record().end_game_time = before - c.minutes_ago * Menu_ComeBack::kTicksPerMinute - 10;
        Co::Run(comeback->Open(true, true));
        w.Frames(3);
        if (c.coins < 0) {
            EXPECT_FALSE(comeback->isOpen()) << c.recovery_level << " " << c.minutes_ago;
            EXPECT_EQ(w.record().coin_num, 100);
            EXPECT_FALSE(w.Last("comeback"));
            continue;
        }
        EXPECT_EQ(w.record().coin_num, 100 + c.coins);
        EXPECT_EQ(w.SavedRecord().coin_num, 100 + c.coins) << "stored before the screen is up";
        EXPECT_GE(w.SavedRecord().end_game_time, before) << "the minutes paid end in the same write";
        EXPECT_EQ(w.Field("comeback", "coins"), std::to_string(c.coins));
        ASSERT_TRUE(w.UntilWaiting(comeback));
        EXPECT_EQ(comeback->_get_coin_text->text, std::to_string(c.coins));
    }
}

TEST(ComeBack, AGrantAtTheCapKeepsTheCap) {
    RewardWorld w({"Canvas_ComeBack"});
    auto* comeback = w.Screen<Menu_ComeBack>(Menu_ComeBack::kMenuName);
    w.record().coin_num = 9989;
    w.Run(comeback->Open(true, false));  // no time check: the minimum grant at the lowest earning level
    EXPECT_EQ(w.Field("comeback", "minutes"), "1");
    EXPECT_EQ(w.record().coin_num, 9989 + Menu_ComeBack::GetCoinCount(2, 1));
    // 9989 + 50 is already above 9999, so the cap has to act however small the first grant was.
    comeback->GetCoinAddSave(50);
    EXPECT_EQ(w.record().coin_num, 9999);
}

// ---------------------------------------------------------------- upgrade offer

TEST(UpgradeOffer, OfferedFromThreeQuartersOfThePrice) {
    using Row = Menu_ParameterUp::Row;
    // The price is 400 and three quarters of it are 300, so a balance of 300 is offered the
    // upgrade and 299 is not. Level 3 is refused even with 5000 coins, which shows that the level
    // is checked apart from the balance.
    const Row row{2, 2.0f, 4, 400, 4};
    struct Case {
        const Row* row;
        int level, balance;
        bool offered;
    } cases[] = {
        {&row, 6, 300, true},
        {&row, 6, 299, false},
        {&row, 6, 5000, true},
        {&row, 3, 5000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Menu_ParameterUp::IsOffered(c.row, c.level, c.balance), c.offered)
            << c.level << " " << c.balance;
    // The price here is 0, and three quarters of 0 would be met by any balance, so the highest
    // level has to be turned down by a rule of its own.
    const Row top{6, 6.0f, 8, 0, 0};
    EXPECT_FALSE(Menu_ParameterUp::IsOffered(&top, 30, 9999)) << "the highest level";
    EXPECT_FALSE(Menu_ParameterUp::IsOffered(nullptr, 30, 9999)) << "no row: no offer for an ad";
}

TEST(UpgradeOffer, OnlyOnNormalLevelsDivisibleByThree) {
    RewardWorld w({"Canvas_ParameterUp"});
    auto* offer = w.Screen<Menu_ParameterUp>(Menu_ParameterUp::kMenuName);
    w.record().bonusPlayedLevel = 99;
    for (int level : {1, 2, 4, 5}) {
        w.record().level = level;
        EXPECT_FALSE(offer->CheckTiming()) << level;
    }
    for (int level : {3, 6, 9}) {
        w.record().level = level;
        EXPECT_TRUE(offer->CheckTiming()) << level;
    }
    // 27 is also divisible by three, which the timing needs; the balance set below equals the
    // price of 400 exactly.
    w.record().level = 27;  // the fifth pie is for sale from level 25
    w.record().pie_count_level = 2;
    w.record().coin_num = 400;
    Co::Run(offer->Open(false));
    ASSERT_TRUE(w.UntilWaiting(offer));
    EXPECT_EQ(offer->_cost_text->text, "400");
    // The pie count the upgrade gives (four pies now, five after it), wherever it is shown.
    ASSERT_EQ(offer->_value_text.size(), 2u);
    // The size check above keeps this loop from passing on an empty list without comparing
    // anything.
    for (const auto& text : offer->_value_text) EXPECT_EQ(text->text, "5");
}

}  // namespace
