/*
 * Tests how PartManager moves from one part to the next, using a fake part that logs its calls.
 * RegisterPart ties a full name such as Part_Main to a maker function, while startPart and
 * RequestTransition use the short name Main. A transition ends the running part, builds the new
 * one and sets it up, with isTransiting true until it is over. The trace and the hold flags are
 * globals shared by all the fake parts, so SetUp has to reset them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Log.h"
#include "framework/PartManager.h"

using Kelvo::PartManager;
using Kelvo::Routine;

namespace {

std::vector<std::string> g_trace;
// While true, a part's OnTerminate yields frame after frame, which holds a transition at that step
// until the test clears the flag.
bool g_holdTerminate = false;
bool g_holdSetup = false;

class FakePart : public Kelvo::PartBase {
public:
    explicit FakePart(std::string n) : label(std::move(n)) {}
    void Initialize() override { g_trace.push_back(label + ":initialize"); }
    Routine Setup(Kelvo::PartArgumentsPtr) override {
        g_trace.push_back(label + ":setup");
        while (g_holdSetup) co_yield nullptr;
    }
    // Ends at once and logs nothing, so the traces do not show it. The part still remains the
    // current one until a transition replaces it.
    Routine Execute() override { co_return; }
    Routine OnTerminate() override {
        g_trace.push_back(label + ":terminate");
        while (g_holdTerminate) co_yield nullptr;
    }
    std::string label;
};

// SetUp registers the parts and sets startPart before any frame runs, because the launch begins in
// the first frame. Each test therefore calls t.Frame() before RunUntilIdle().
class PartFlow : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        g_holdTerminate = g_holdSetup = false;
        PartManager::RegisterPart("Part_Logo", [] { return std::make_unique<FakePart>("logo"); });
        PartManager::RegisterPart("Part_Main", [] { return std::make_unique<FakePart>("main"); });
        manager = t.world.CreateObject("PartManager")->AddComponent<PartManager>();
        manager->startPart = "Logo";
        // The listener captures this, so TearDown removes it by its id while the fixture is still
        // whole.
        events = t.world.events().AddListener([this](const engine::EventLog::Record& r) {
            if (r.event == "part_enter") entered.push_back(*r.Find("part"));
        });
    }
    void TearDown() override { t.world.events().RemoveListener(events); }
    // Returns at once if no transition is under way and gives up after 20 frames, so a stuck
    // transition makes the later checks fail instead of hanging the test.
    void RunUntilIdle() {
        for (int i = 0; i < 20 && manager->isTransiting; ++i) t.Frame();
    }

    TestWorld t;
    PartManager* manager = nullptr;
    std::vector<std::string> entered;
    int events = 0;
};

}  // namespace

TEST_F(PartFlow, LaunchSetsTheFrameRateAndBuildsTheStartPart) {
    t.Frame();
    EXPECT_EQ(t.world.time().targetFrameRate(), 30);
    EXPECT_TRUE(manager->isTransiting);
    RunUntilIdle();
    EXPECT_FALSE(manager->isTransiting);
    ASSERT_NE(manager->currentExecutePart(), nullptr);
    engine::SceneObject& part = manager->currentExecutePart()->sceneObject();
    EXPECT_EQ(part.name(), "Part_Logo");
    ASSERT_NE(manager->currentExecutePart()->menuRoot(), nullptr);
    EXPECT_EQ(manager->currentExecutePart()->menuRoot()->path(), "Part_Logo/Part_Logo_MenuRoot");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"logo:initialize", "logo:setup"}));
    EXPECT_EQ(entered, (std::vector<std::string>{"Logo"}));
}

TEST_F(PartFlow, TransitionEndsTheOldPartAndDestroysItWithItsMenus) {
    t.Frame();
    RunUntilIdle();
    // The Ref turns false once its object is destroyed, where a plain pointer would dangle.
    engine::Ref<engine::SceneObject> oldMenu =
        t.world.CreateObject("Canvas_Logo", manager->currentExecutePart()->menuRoot());
    manager->RequestTransition("Main");
    RunUntilIdle();
    // Gives deferred destruction one more frame before the old objects are looked for.
    t.Frame();
    EXPECT_FALSE(oldMenu) << "menus under the old part's menu root go with it";
    EXPECT_EQ(t.world.Find("Part_Logo", true), nullptr);
    // previewPart holds the part that was just left, not one still to come.
    EXPECT_EQ(manager->previewPart, "Logo");
    EXPECT_EQ(manager->currentPart, "Main");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"logo:initialize", "logo:setup", "logo:terminate",
                                                 "main:initialize", "main:setup"}));
    EXPECT_EQ(entered, (std::vector<std::string>{"Logo", "Main"}));
}

TEST_F(PartFlow, RequestDuringATransitionIsDroppedButRemembered) {
    t.Frame();
    RunUntilIdle();
    // Keeps the first transition open, so that the second request arrives in the middle of it.
    g_holdTerminate = true;
    manager->RequestTransition("Main");
    t.Frames(2);
    ASSERT_TRUE(manager->isTransiting);
    EXPECT_EQ(manager->currentExecutePart(), nullptr) << "no part runs while the old one is torn down";
    manager->RequestTransition("Logo");
    EXPECT_EQ(manager->nextPart, "Logo");
    g_holdTerminate = false;
    RunUntilIdle();
    // A few spare frames, in case the dropped request were to start late.
    t.Frames(3);
    EXPECT_EQ(manager->currentPart, "Main") << "the dropped request started nothing";
    EXPECT_EQ(entered, (std::vector<std::string>{"Logo", "Main"}));
}

TEST_F(PartFlow, PreviousPartIsRecordedBeforeTheCurrentOneChanges) {
    std::vector<std::pair<std::string, std::string>> seen;
    // A lambda's captures live in the closure and not in the coroutine frame, so the stored
    // callback must outlive the routine it returns.
    manager->setCallbackOnInitializePart([&]() -> Routine {
        seen.emplace_back(manager->previewPart, manager->currentPart);
        co_return;
    });
    t.Frame();
    RunUntilIdle();
    manager->RequestTransition("Main");
    RunUntilIdle();
    manager->RequestTransition("Logo");
    RunUntilIdle();
    ASSERT_EQ(seen.size(), 3u);
    // Entry 0 comes from the launch; entries 1 and 2 belong to the two requests.
    EXPECT_EQ(seen[1], std::make_pair(std::string("Logo"), std::string("Main")));
    EXPECT_EQ(seen[2], std::make_pair(std::string("Main"), std::string("Logo")));
}

TEST_F(PartFlow, HooksRunAroundTheParts) {
    manager->setCallbackOnTerminatePart([]() -> Routine {
        g_trace.push_back("hook:terminate");
        co_return;
    });
    manager->setCallbackOnInitializePart([]() -> Routine {
        g_trace.push_back("hook:initialized");
        co_return;
    });
    t.Frame();
    RunUntilIdle();
    manager->RequestTransition("Main");
    RunUntilIdle();
    // The terminate hook runs before the old part's own OnTerminate, and the initialize hook only
    // after the new part's Setup. The launch has no old part, so it calls no terminate hook.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"logo:initialize", "logo:setup", "hook:initialized",
                                                 "hook:terminate", "logo:terminate", "main:initialize",
                                                 "main:setup", "hook:initialized"}));
}

TEST_F(PartFlow, PartWithoutAClassEndsWithNoPartAndAllowsAnotherTry) {
    // Registration is static and outlasts this test; the next SetUp puts the fake part back.
    PartManager::RegisterPart("Part_Main", nullptr);
    std::string log;
    engine::Log::Capture(&log);
    t.Frame();
    RunUntilIdle();
    manager->RequestTransition("Main");
    RunUntilIdle();
    // The capture writes to a local string, so it has to be switched off before that string goes
    // away.
    engine::Log::Capture(nullptr);
    EXPECT_FALSE(manager->isTransiting);
    EXPECT_EQ(manager->currentExecutePart(), nullptr);
    EXPECT_NE(log.find("Part_Main"), std::string::npos);
    t.Frame();
    EXPECT_EQ(t.world.Find("Part_Main", true), nullptr) << "the empty part object is destroyed";

    // The failed transition cleared isTransiting, or this request would be dropped like one made
    // in mid-transition.
    manager->RequestTransition("Logo");
    RunUntilIdle();
    ASSERT_NE(manager->currentExecutePart(), nullptr);
    EXPECT_EQ(manager->currentPart, "Logo");
}

TEST_F(PartFlow, InstanceIsTheSceneManager) { EXPECT_EQ(PartManager::instance(), manager); }

// Does without the fixture, whose SetUp would already have put a manager into the scene.
TEST(PartManagerInstance, MadeOnFirstUseWhenTheSceneHasNone) {
    TestWorld t;
    PartManager* made = PartManager::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "PartManager");
    EXPECT_EQ(PartManager::instance(), made);
}
