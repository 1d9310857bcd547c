#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoopWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/play/Menu_Key.h"
#include "game/play/Menu_Level.h"

using Kelvo::Co;
using Kelvo::Routine;

namespace {

// A scripted level: stages with a number of standing targets each; every thrown pie
// stays in the air until the test lands it, optionally knocking a target over.
class FakeLinks : public LevelPlayLinks {
public:
    std::vector<int> alive;  // per stage (1-based index - 1)
    std::map<Handle, bool> landed;
    std::vector<Handle> thrown;
    std::vector<float> dots;
    Handle next = 1;
    int built = 0;
    bool chain = false;  // a fallen character may still knock others over

    explicit FakeLinks(std::vector<int> targets) : alive(std::move(targets)) {}

    // Lands the pie; with `hit`, a target of the stage falls at that moment.
    void Land(Handle pie, int stage, bool hit) {
        if (hit && alive[stage - 1] > 0) alive[stage - 1] -= 1;
        landed[pie] = true;
    }
    void Hit(int stage) {
        if (alive[stage - 1] > 0) alive[stage - 1] -= 1;
    }

    Routine BuildLevel(bool) override {
        ++built;
        co_return;
    }
    int GetStageCount() const override { return static_cast<int>(alive.size()); }
    bool HasStage(int s) const override { return s >= 1 && s <= GetStageCount(); }
    bool TryGetRootPose(int s, Pose& pose) const override {
        pose = Pose{};
        return HasStage(s);
    }
    bool IsCleared(int s) const override { return alive[s - 1] == 0; }
    bool IsClearedAtBonus(int s) const override { return alive[s - 1] == 0; }
    bool IsLastTarget(int s) const override { return alive[s - 1] == 1; }
    bool IsChainRunning(int) const override { return chain; }
    int FloorId() const override { return -1; }
    Routine MoveStage(int, float) override { co_return; }
    void ReloadSkin() override {}
    Routine PlayerChangeSkin(int, bool) override { co_return; }
    void PlayerSetup(const Pose&, bool) override {}
    void PlayerLevelStart() override {}
    void PlayerMotion(eMotion) override {}
    Routine PlayerThrow() override { co_return; }
    void PlayerGetPieAction() override {}
    void PlayerFinalPie(bool) override {}
    void PlayerAddPie() override {}
    Routine SupporterChangeSkin() override { co_return; }
    void SupporterSetup(const Pose&, bool) override {}
    void SupporterMotion(eMotion) override {}
    void SupporterSetPie(int, bool, bool) override {}
    void SupporterHidePie(bool) override {}
    void SupporterAddPie() override {}
    Routine SupporterPassThePie() override { co_return; }
    engine::Vec3 SupporterPosition() const override { return engine::Vec3(0.0f); }
    Routine RentPie(const Pose&, int, Handle& pie) override {
        pie = next++;
        co_return;
    }
    void ShowPie(Handle, bool) override {}
    void ReturnPie(Handle) override {}
    Handle RentCurve(const Pose&) override { return 1000 + next; }
    void ShowDots(Handle, float x) override { dots.push_back(x); }
    void HideDots(Handle) override {}
    void ReturnCurve(Handle) override {}
    Routine Throw(Handle pie, Handle, bool) override {
        thrown.push_back(pie);
        while (!landed[pie]) co_yield nullptr;
    }
    void TearDownPieSkins() override {}
    void ClearPaint() override {}
    void ShowStage(int, bool) override {}
    void CameraToTitle() override {}
    void CameraToIngame() override {}
    engine::Vec2 WorldToScreen(const engine::Vec3&) const override { return engine::Vec2(0.0f); }
};

class LevelPlay : public ::testing::Test {
protected:
    LoopWorld w;
    Menu_Level* menu = nullptr;
    FakeLinks* links = nullptr;
    engine::Button* add_pie = nullptr;

    // A play screen on a level with the given targets per stage, opened and started.
    void Start(std::vector<int> targets, int level = 2) {
        w.record().level = level;
        w.record().bonusPlayedLevel = level;  // a normal level
        w.world.BeginBatch();
        engine::SceneObject* root = w.world.CreateObject("Canvas_Level");
        w.world.CreateObject("Mask", root)->AddComponent<engine::BlockingGraphic>();
        auto* drag = w.world.CreateObject("DragArea", root)->AddComponent<engine::BlockingGraphic>();
        engine::SceneObject* add = w.world.CreateObject("AddPie", root);
        add->AddComponent<engine::Image>();
        add_pie = add->AddComponent<engine::Button>();
        menu = root->AddComponent<Menu_Level>();
        menu->_drag_raycaster = drag;
        menu->_add_pie_button = add_pie;
        root->SetActive(false);
        w.world.EndBatch();
        auto fake = std::make_unique<FakeLinks>(std::move(targets));
        links = fake.get();
        menu->SetLinks(std::move(fake));
        ASSERT_TRUE(w.Run(menu->Initialize()));
        ASSERT_TRUE(w.Run(menu->Open()));
        ASSERT_TRUE(w.Run(menu->LevelStart()));
        w.Seconds(0.5f);
    }
    // A drag released at once: a straight throw. Returns the pie thrown.
    LevelPlayLinks::Handle Throw() {
        const size_t before = links->thrown.size();
        menu->OnDragBegin();
        for (int i = 0; i < 30 && links->thrown.size() == before; ++i) w.Frame();
        EXPECT_EQ(links->thrown.size(), before + 1) << "no pie was thrown";
        w.Frame();
        return links->thrown.empty() ? 0 : links->thrown.back();
    }
};

// The last pie lands while the target still stands (the earlier pie is on its way to
// it): the stage fails, and the earlier pie knocking it over later changes nothing.
TEST_F(LevelPlay, LastPieJudgesBeforeAnEarlierPieHitsAndTheStageFails) {
    Start({1, 1});
    const auto first = Throw();
    Throw();
    const auto last = Throw();
    EXPECT_EQ(menu->_pie_count, 0);
    links->Land(last, 1, false);
    w.Seconds(0.3f);
    links->Land(first, 1, true);
    w.Seconds(2.0f);
    EXPECT_EQ(w.Count("stage_failed"), 1);
    EXPECT_EQ(w.Count("stage_cleared"), 0);
}

// The earlier pie has already knocked the target over when the last pie lands: cleared.
TEST_F(LevelPlay, EarlierHitCountsWhenTheLastPieJudges) {
    Start({1, 1});
    const auto first = Throw();
    const auto middle = Throw();
    const auto last = Throw();
    links->Hit(1);  // the first pie's contact
    links->Land(last, 1, false);
    w.Seconds(0.3f);
    links->Land(first, 1, false);
    links->Land(middle, 1, false);
    w.Seconds(2.0f);
    EXPECT_EQ(w.Count("stage_failed"), 0);
    EXPECT_EQ(w.Count("stage_cleared"), 1);
    EXPECT_EQ(w.record().stage, 2);
    EXPECT_EQ(w.Count("stage_start"), 1);
    EXPECT_EQ(menu->_pie_count, 3) << "every stage starts with a full supply";
}

// The pie knocks one target into the next, which falls only after the landing was judged
// (pies left, so the stage stayed open): that fall clears the stage, once.
TEST_F(LevelPlay, TargetFallingToAChainAfterTheDecisionClearsTheStage) {
    Start({2, 1});
    const auto pie = Throw();
    links->chain = true;
    links->Land(pie, 1, true);
    w.Seconds(0.5f);
    ASSERT_EQ(w.Count("stage_cleared"), 0) << "a target still stands";
    links->Hit(1);
    links->chain = false;
    w.Seconds(2.0f);
    EXPECT_EQ(w.Count("stage_cleared"), 1);
    EXPECT_EQ(w.Count("stage_failed"), 0);
    EXPECT_EQ(w.record().stage, 2);
    EXPECT_EQ(w.Count("stage_start"), 1);
}

// The last pie's chain goes on after its landing was judged. A target it knocks over then
// clears the stage rather than failing it; a chain that ends with a target still standing,
// or one that seems never to end, fails it.
struct LastPieChainCase {
    bool last_falls;
    bool chain_ends;
    const char* outcome;
    const char* name;
};
class LastPieChain : public LevelPlay, public ::testing::WithParamInterface<LastPieChainCase> {};

TEST_P(LastPieChain, StageWaitsForTheChainBeforeFailing) {
    const LastPieChainCase c = GetParam();
    Start({2, 1});
    for (int i = 0; i < 2; ++i) links->Land(Throw(), 1, false);
    const auto last = Throw();
    ASSERT_EQ(menu->_pie_count, 0);
    links->chain = true;
    links->Land(last, 1, true);
    w.Seconds(1.0f);  // well past the landing's 0.2 s
    EXPECT_EQ(w.Count("stage_failed"), 0) << "failed while the chain was still knocking targets over";
    if (c.last_falls) links->Hit(1);
    if (c.chain_ends) links->chain = false;
    w.Seconds(6.0f);  // longer than any chain is waited for
    EXPECT_EQ(w.Count("stage_cleared") + w.Count("stage_failed"), 1);
    EXPECT_EQ(w.Count(c.outcome), 1);
}

INSTANTIATE_TEST_SUITE_P(Chains, LastPieChain,
                         ::testing::Values(LastPieChainCase{true, true, "stage_cleared", "LastTargetFalls"},
                                           LastPieChainCase{false, true, "stage_failed", "ChainEndsShort"},
                                           LastPieChainCase{false, false, "stage_failed", "ChainNeverEnds"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the 0.2 s after a landing the pie still counts as in flight: the skip is refused
// while the stage is being ended, so the level cannot be advanced twice.
TEST_F(LevelPlay, SkipIsRefusedWhileALandedPieIsStillBeingJudged) {
    Start({1});
    const auto pie = Throw();
    links->Land(pie, 1, true);
    w.Frames(2);  // landed, inside the 0.2 s before the decision
    menu->OnClickSkip();
    w.Seconds(2.0f);
    EXPECT_EQ(w.Count("skip"), 0);
    EXPECT_EQ(w.Count("level_cleared"), 1);
}

// A release in the frame after the drag began throws straight, with a curve drawn for
// this throw rather than the previous one's.
TEST_F(LevelPlay, QuickReleaseThrowsStraightWithAFreshCurve) {
    Start({2});
    links->dots.clear();
    Throw();
    ASSERT_FALSE(links->dots.empty());
    EXPECT_FLOAT_EQ(links->dots.front(), 0.0f);
    EXPECT_EQ(std::stod(w.Field("throw_release", "x")), 0.0);
}

// A failed stage banks its coins and the failure at once: 4 coins of stage 2 go to the
// balance and are saved, the 6 of stage 1 wait for the level result, the keys are lost.
TEST_F(LevelPlay, FailedStageBanksItsCoinsAndSavesAtOnce) {
    Start({0, 1});
    w.record().stage = 2;
    w.record().coin_num = 100;
    w.record().coinInCurrentLevel = 6;
    w.record().coinInCurrentStage = 4;
    w.record().rareCoinInCurrentStage = 1;
    for (int i = 0; i < 3; ++i) links->Land(Throw(), 2, false);
    const int saves_before = w.Count("save");
    w.Seconds(3.0f);
    ASSERT_EQ(w.Count("stage_failed"), 1);
    EXPECT_EQ(w.record().coin_num, 104);
    EXPECT_EQ(w.record().coinInCurrentLevel, 6);
    EXPECT_EQ(w.record().coinInCurrentStage, 0);
    EXPECT_EQ(w.record().rareCoinInCurrentStage, 0);
    EXPECT_TRUE(w.record().isLosed);
    EXPECT_GT(w.Count("save"), saves_before) << "the banked coins were not saved";
}

// A pie of an earlier opening of the level never judges the stage that follows it.
TEST_F(LevelPlay, PieOfAnEarlierOpeningDoesNotJudgeTheNewStage) {
    Start({1});
    const auto old_pie = Throw();
    ASSERT_TRUE(w.Run(menu->Open()));
    ASSERT_TRUE(w.Run(menu->LevelStart()));
    w.Seconds(0.5f);
    links->Land(old_pie, 1, false);
    w.Seconds(1.0f);
    EXPECT_EQ(w.Count("stage_failed"), 0);
    EXPECT_EQ(w.Count("stage_cleared"), 0);
}

// From the slow motion's first cue no pie is thrown, so none can land and cut the finale
// short; a finale that missed gives the drag back for the pies left.
TEST_F(LevelPlay, NoPieIsThrownDuringTheFinaleAndAMissedOneGivesTheDragBack) {
    Start({1});
    const auto decisive = Throw();
    menu->PlaySlowMotion_BGM_Dramroll();  // the slow motion has begun
    EXPECT_FALSE(menu->dragEnabled());
    const size_t thrown = links->thrown.size();
    menu->OnDragBegin();
    w.Frames(30);
    EXPECT_EQ(links->thrown.size(), thrown) << "a pie was thrown during the finale";
    links->Land(decisive, 1, false);
    w.Seconds(0.5f);
    EXPECT_FALSE(menu->dragEnabled()) << "the finale has not ended yet";
    ASSERT_TRUE(w.Run(menu->EndSloMotionBGM(true)));
    EXPECT_TRUE(menu->dragEnabled());
    Throw();
    EXPECT_EQ(menu->_pie_count, 1);
}

// A drag already under way when the finale begins throws nothing on release; the pie stays
// in hand and is thrown after a finale that missed.
TEST_F(LevelPlay, ADragOvertakenByTheFinaleKeepsItsPie) {
    Start({1});
    const auto decisive = Throw();
    w.Seconds(0.5f);  // the next pie is in hand
    w.world.input().Queue({engine::InputEvent::Type::PointerDown, {500.0f, 900.0f}});
    w.Frame();
    menu->OnDragBegin();
    w.Frames(3);
    menu->PlaySlowMotion_BGM_Dramroll();
    w.Frames(3);
    w.world.input().Queue({engine::InputEvent::Type::PointerUp, {700.0f, 600.0f}});
    w.Frames(30);
    EXPECT_EQ(links->thrown.size(), 1u) << "the drag threw during the finale";
    EXPECT_EQ(menu->_pie_count, 2);
    links->Land(decisive, 1, false);
    ASSERT_TRUE(w.Run(menu->EndSloMotionBGM(true)));
    Throw();
    EXPECT_EQ(links->thrown.size(), 2u);
    EXPECT_EQ(menu->_pie_count, 1);
}

// The extra pie is offered with the pie upgrade at 3 or more and exactly one pie left.
TEST_F(LevelPlay, ExtraPieOfferedWithTheUpgradeAndOnePieLeft) {
    w.record().pie_count_level = 3;
    Start({1});
    Throw();
    EXPECT_FALSE(add_pie->interactable) << "two pies left";
    Throw();
    EXPECT_TRUE(add_pie->interactable);
}

// The extra pie waits for the pies in flight to land; then it adds one and withdraws the offer.
TEST_F(LevelPlay, ExtraPieIsRefusedInFlightAndAddsOneAfter) {
    w.record().pie_count_level = 3;
    Start({2});
    links->Land(Throw(), 1, false);
    const auto second = Throw();
    ASSERT_TRUE(add_pie->interactable);
    menu->OnClickAddPie();
    w.Frames(3);
    EXPECT_EQ(w.Count("add_pie"), 0) << "a pie is in flight";
    links->Land(second, 1, false);
    w.Seconds(0.5f);
    menu->OnClickAddPie();
    w.Frames(3);
    EXPECT_EQ(w.Count("add_pie"), 1);
    EXPECT_EQ(menu->_pie_count, 2);
    EXPECT_FALSE(add_pie->interactable);
}

TEST_F(LevelPlay, NoExtraPieWithoutTheUpgrade) {
    w.record().pie_count_level = 1;
    Start({1});
    Throw();
    Throw();
    EXPECT_FALSE(add_pie->interactable);
}

// Continuing on stage 2 shows the keys held and those picked up on stage 1 of the level.
TEST_F(LevelPlay, KeyCounterCountsTheKeysOfEarlierStages) {
    Kelvo::ResourcePack* pack = w.MakePack({"Canvas_Key"});
    auto* keys = pack->Rent<Menu_Key>(Menu_Key::kMenuName);
    ASSERT_TRUE(w.Run(keys->Initialize()));
    w.record().rare_coin = 1;
    w.record().rareCoinInCurrentLevel = 1;
    Start({1, 1});
    EXPECT_EQ(keys->shownCount(), 2);
}

// The line after a cleared stage is drawn from all of 120 to 140. A 140 after anything but
// 133 can only be drawn (a repeated 133 is shown as 140).
TEST_F(LevelPlay, FlavorLinesComeFromTheWholeRange) {
    w.world.Seed(11);
    Start(std::vector<int>(250, 1));
    for (int stage = 1; stage <= 250; ++stage) {
        links->Land(Throw(), stage, true);
        w.Seconds(1.0f);
    }
    std::vector<int> shown;
    for (const auto& r : w.events)
        if (r.event == "flavor") shown.push_back(std::stoi(*r.Find("id")));
    ASSERT_EQ(shown.size(), 250u);
    bool drawn_140 = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shown[i], 120);
        EXPECT_LE(shown[i], 140);
        if (shown[i] == 140 && (i == 0 || shown[i - 1] != 133)) drawn_140 = true;
    }
    EXPECT_TRUE(drawn_140) << "line 140 is never drawn";
}

TEST(LevelRules, FlavorLineSkipsSevenOnARepeat) {
    EXPECT_EQ(Menu_Level::NextFlavorId(127, 127), 134);
    EXPECT_EQ(Menu_Level::NextFlavorId(140, 140), 126);
    EXPECT_EQ(Menu_Level::NextFlavorId(125, 127), 125);
    EXPECT_EQ(Menu_Level::NextFlavorId(120, 120), 127);
}

TEST(LevelRules, PiesPerStageFollowThePieTable) {
    LoopWorld w;
    EXPECT_EQ(Menu_Level::PieCountFor(1), 3) << "no table: three pies";
    w.LoadTables();
    EXPECT_EQ(Menu_Level::PieCountFor(1), 3);
    EXPECT_EQ(Menu_Level::PieCountFor(2), 4);
    EXPECT_EQ(Menu_Level::PieCountFor(42), 3) << "no matching row keeps three";
}

}  // namespace
