/*
 * Tests how menus open, close and chain, along with weighted and skin draws, the object pool, menu
 * loading and some container helpers, mostly in a live world stepped by hand. Co::Run starts a
 * routine and each frame moves time on by a thirtieth of a second, so the order of these calls
 * within a test sets up the case it checks. Menus from the fixture swap their tween groups for
 * tick counters sharing one script, which notes the groups that started and finished. A world
 * listener notes the open and close reports next to it, and the tests compare both records. The
 * pool tests add a scene parsed from in-memory templates on top of the same fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/CameraHolder.h"
#include "framework/Co.h"
#include "framework/DotNetExtension.h"
#include "framework/ListStack.h"
#include "framework/MenuBase.h"
#include "framework/MenuManager.h"
#include "framework/ResourceManager.h"
#include "framework/ResourcePack.h"
#include "game/GameComponents.h"
#include "menus/Menu_SceneBase.h"

using Kelvo::Co;
using Kelvo::Routine;

namespace {

// Tween groups that take a set number of ticks, and remember what played.
struct GroupScript {
    // How many yields each group takes. A name that is not listed is added with 0 by the map
    // lookup and ends without yielding.
    std::map<std::string, int> ticks{{"in", 3}, {"out", 3}};
    // Filled when a group starts, while finished is filled when it runs to its end. A group that
    // was cut short is therefore in played but not in finished.
    std::vector<std::string> played;
    std::vector<std::string> finished;
};

// The name is taken by value because the routine lives on after the call returns; a reference
// could dangle at the first resume. The script is held by pointer and has to outlive the routine.
Routine TimedGroup(GroupScript* script, std::string name, int ticks) {
    script->played.push_back(name);
    for (int i = 0; i < ticks; ++i) co_yield nullptr;
    script->finished.push_back(name);
}

// Overrides the virtual tween step on whichever base is given, so the real opening and closing
// logic runs while the length of each group stays under the test's control.
template <typename Base>
class Scripted : public Base {
public:
    // Null sends the menu back to its real tween groups. The pointer is read when a group starts,
    // so a test can change it between calls.
    GroupScript* script = nullptr;

protected:
    Routine PlayTweenGroup(const std::string& group_name) override {
        if (!script) return Base::PlayTweenGroup(group_name);
        return TimedGroup(script, group_name, script->ticks[group_name]);
    }
};

class TestMenu : public Scripted<Kelvo::MenuBase> {};

// A scene menu whose step onward is visible: MoveNext first notes the menu's name and then opens
// the next menu. With next null the chain ends after the note, and with trace null nothing is
// noted.
class ChainMenu : public Scripted<Menu_SceneBase> {
public:
    std::vector<std::string>* trace = nullptr;
    Kelvo::MenuBase* next = nullptr;
    Routine MoveNext() override {
        if (trace) trace->push_back(menuName() + ":next");
        if (next) co_yield next->Open();
    }
};

class MenuWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        world.MakeCurrent();
        // Keeps just the two menu reports, as text such as menu_open:Canvas_Test, so that a test
        // can compare their full order.
        listener = world.events().AddListener([this](const engine::EventLog::Record& r) {
            if (r.event == "menu_open" || r.event == "menu_close")
                events.push_back(r.event + ":" + *r.Find("menu"));
        });
        // The captured text explains failed template parses, and the pool tests search it for
        // expected complaints.
        engine::Log::Capture(&log);
    }
    // The log capture and the listener both point at members of this fixture, so they are detached
    // before it is destroyed.
    void TearDown() override {
        engine::Log::Capture(nullptr);
        world.events().RemoveListener(listener);
    }
    // One tick in the engine's order. Destroyed objects are flushed last, so something destroyed
    // during a phase is cleared at the end of the same frame.
    void Frame() {
        world.time().BeginFrame(1.0f / 30.0f);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    template <typename T>
    T* MakeMenu(const std::string& name) {
        engine::SceneObject* object = world.CreateObject(name);
        // The child has to exist before Initialize, which picks the input mask by this name. It
        // starts with raycastTarget off, so a new menu does not block input.
        engine::SceneObject* mask = world.CreateObject("Mask", object);
        mask->AddComponent<engine::BlockingGraphic>()->raycastTarget = false;
        T* menu = object->AddComponent<T>();
        // Switched off before Initialize, so that each test begins with a closed menu.
        object->SetActive(false);
        menu->script = &script;
        Co::Run(menu->Initialize());
        return menu;
    }

    engine::World world;
    GroupScript script;
    std::vector<std::string> events;
    std::string log;
    int listener = 0;
};

TEST_F(MenuWorld, OpenAndCloseRunTheirGroupsAndReportWhenDone) {
    auto* menu = MakeMenu<TestMenu>("Canvas_Test");
    // Open shows the menu at once, but its report waits for the "in" group, which is why the event
    // list is still empty here.
    Co::Run(menu->Open());
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(events.empty());
    // Five frames leave room for the three ticks of a group.
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"menu_open:Canvas_Test"}));
    EXPECT_TRUE(menu->isOpenWithoutClosing());

    Co::Run(menu->Close());
    // Still shown while "out" plays.
    EXPECT_TRUE(menu->isOpen());
    // The two queries differ during "out": isOpen stays true because the menu is still on screen,
    // while isOpenWithoutClosing already turns false.
    EXPECT_FALSE(menu->isOpenWithoutClosing());
    Frames(5);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(events, (std::vector<std::string>{"menu_open:Canvas_Test", "menu_close:Canvas_Test"}));
    EXPECT_EQ(script.played, (std::vector<std::string>{"in", "out"}));
}

TEST_F(MenuWorld, CloseDuringOpeningCutsItShortAndEndsHidden) {
    auto* menu = MakeMenu<TestMenu>("Canvas_Test");
    Co::Run(menu->Open());
    // One frame puts the opening in the middle of its three ticks when Close arrives.
    Frame();
    Co::Run(menu->Close());
    Frames(6);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(script.played, (std::vector<std::string>{"in", "out"}));
    // "in" started but did not finish, so no menu_open is reported either, and the close is the
    // sole event.
    EXPECT_EQ(script.finished, (std::vector<std::string>{"out"}));
    EXPECT_EQ(events, (std::vector<std::string>{"menu_close:Canvas_Test"}));
}

TEST_F(MenuWorld, OpenDuringClosingCutsItShortAndEndsShown) {
    auto* menu = MakeMenu<TestMenu>("Canvas_Test");
    Co::Run(menu->Open());
    Frames(5);
    Co::Run(menu->Close());
    // The mirror case: Open arrives after one of the three ticks of "out".
    Frame();
    Co::Run(menu->Open());
    Frames(6);
    EXPECT_TRUE(menu->isOpenWithoutClosing());
    EXPECT_EQ(script.played, (std::vector<std::string>{"in", "out", "in"}));
    // Two opens in a row without a close between them, because the interrupted close never reached
    // its report.
    EXPECT_EQ(events, (std::vector<std::string>{"menu_open:Canvas_Test", "menu_open:Canvas_Test"}));
}

TEST_F(MenuWorld, AskingTwiceRunsOnceAndClosingAClosedMenuDoesNothing) {
    auto* menu = MakeMenu<TestMenu>("Canvas_Test");
    // Covers three requests that must have no effect: closing a closed menu, opening one that is
    // still opening, and, further down, opening one that is fully open.
    Co::Run(menu->Close());
    Co::Run(menu->Open());
    Co::Run(menu->Open());
    Frames(5);
    Co::Run(menu->Open());
    Frames(2);
    EXPECT_EQ(script.played, (std::vector<std::string>{"in"}));
    EXPECT_EQ(events, (std::vector<std::string>{"menu_open:Canvas_Test"}));
}

TEST_F(MenuWorld, WithoutTweensAGroupFinishesAtOnce) {
    auto* menu = MakeMenu<TestMenu>("Canvas_Test");
    menu->script = nullptr;  // the real tween groups: this menu has none
    Co::Run(menu->Open());
    // No frame has run yet, so this shows that the whole opening completes inside Co::Run when
    // there is nothing to wait for.
    EXPECT_EQ(events, (std::vector<std::string>{"menu_open:Canvas_Test"}));
    Co::Run(menu->Close());
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(events.back(), "menu_close:Canvas_Test");
}

TEST_F(MenuWorld, AMenuTemplateOpensAndClosesThroughItsTweens) {
    // The tweens sit on a child and not on the menu itself, so the count of two below shows that
    // Initialize gathers them from beneath the menu.
    auto prototype = engine::Template::Parse(R"({"name":"Canvas_Tweened","active":false,
        "components":[{"type":"MenuBase"}],
        "children":[{"name":"Panel","components":[
            {"type":"Tween_NoAction","fields":{"_group_name":"in","_duration":0.5}},
            {"type":"Tween_NoAction","fields":{"_group_name":"out","_duration":0.5}}]}]})",
                                             "tweened");
    ASSERT_TRUE(prototype) << log;
    auto* menu =
        prototype->InstantiateNamed(world, nullptr, "Canvas_Tweened")->GetComponent<Kelvo::MenuBase>();
    ASSERT_TRUE(menu);
    Co::Run(menu->Initialize());
    EXPECT_EQ(menu->_tweens.size(), 2u);
    Co::Run(menu->Open());
    // Five frames are about 0.17 seconds, short of the half second a tween lasts. The twenty that
    // follow bring the total to about 0.83 seconds, well past it.
    Frames(5);
    EXPECT_TRUE(events.empty());
    Frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"menu_open:Canvas_Tweened"}));
    Co::Run(menu->Close());
    Frames(5);
    EXPECT_TRUE(menu->isOpen());
    Frames(20);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(events.back(), "menu_close:Canvas_Tweened");
}

TEST_F(MenuWorld, InputMaskDefaultsToTheChildNamedMask) {
    auto* menu = MakeMenu<TestMenu>("Canvas_Test");
    // The fixture never assigns the mask, so a value here comes from the lookup by name in
    // Initialize.
    ASSERT_TRUE(menu->_input_mask);
    EXPECT_FALSE(menu->IsBlockInput());
    menu->SetBlockInput(true);
    EXPECT_TRUE(menu->IsBlockInput());
    // Blocking works through raycastTarget on the mask object, which is what the event system
    // hits.
    EXPECT_TRUE(menu->sceneObject().Find("Mask")->GetComponent<engine::BlockingGraphic>()->raycastTarget);
}

// The input mask of a menu that fades in and out holds while the menu is fully transparent,
// at the start of its opening and the end of its closing: a button behind it takes no tap.
TEST_F(MenuWorld, TheInputMaskBlocksWhileTheMenuFadesInAndOut) {
    world.input().SetScreenSize(1080, 1920);
    // This local hides the fixture's list of event names for the rest of the test.
    auto* events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    engine::SceneObject* behind = world.CreateObject("Canvas_Behind");
    // Sorted below the menu, so that the menu's mask gets the tap first when it is raised.
    behind->AddComponent<engine::Canvas>()->sortingOrder = -1;
    engine::SceneObject* button = world.CreateObject("Button", behind);
    // Large enough for the middle of the 1080 by 1920 screen, (540, 960), to fall on the button.
    button->AddComponent<engine::RectTransform>()->sizeDelta = {400, 400};
    button->AddComponent<engine::Image>();
    int clicks = 0;
    button->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    auto prototype = engine::Template::Parse(R"({"name":"Canvas_Faded","active":false,
        "components":[{"type":"Canvas"},{"type":"CanvasGroup","fields":{"alpha":1}},{"type":"MenuBase"},
            {"type":"Tween_Alpha","enabled":false,"fields":{"_group_name":"in","_duration":0.5,
                "_target_canvas_group":".","_from":0,"_to":1}},
            {"type":"Tween_Alpha","enabled":false,"fields":{"_group_name":"out","_duration":0.5,
                "_target_canvas_group":".","_from":1,"_to":0}}],
        "children":[{"name":"Mask","components":[
            {"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},
            {"type":"BlockingGraphic","fields":{"raycastTarget":false}}]}]})",
                                             "faded");
    ASSERT_TRUE(prototype) << log;
    auto* menu = prototype->InstantiateNamed(world, nullptr, "Canvas_Faded")->GetComponent<Kelvo::MenuBase>();
    Co::Run(menu->Initialize());
    const engine::Vec2 middle(540, 960);
    // A click needs a press and a release at the same point, so one tap is two calls.
    auto tap = [&] {
        events->Process(true, true, false, middle);
        events->Process(false, false, true, middle);
    };
    // The control case. Without proof that the button can be reached, the missing clicks later on
    // would mean nothing.
    tap();
    ASSERT_EQ(clicks, 1) << "the button behind takes taps while no menu is up";
    menu->SetBlockInput(true);
    Co::Run(menu->Open());
    // The opening fade starts from alpha 0, and that is already applied when Co::Run returns. This
    // is the moment when a transparent group could let the tap through.
    ASSERT_TRUE(menu->sceneObject().GetComponent<engine::CanvasGroup>()->isTransparent());
    tap();  // the first frame of the opening
    // A full second, twice the length of the fade, so the opening is over before the mask is
    // lowered.
    Frames(30);
    menu->SetBlockInput(false);
    menu->SetBlockInput(true);
    Co::Run(menu->Close());
    // The last frame of the closing: faded out, not yet put away.
    const auto* group = menu->sceneObject().GetComponent<engine::CanvasGroup>();
    // The gap between being fully faded and being hidden is short, so frames are stepped one at a
    // time until it is reached. The limit of 40 frames, about 1.3 seconds, stops the loop if the
    // fade never ends.
    for (int i = 0; i < 40 && menu->isOpen() && !group->isTransparent(); ++i) Frame();
    ASSERT_TRUE(menu->isOpen() && group->isTransparent());
    tap();
    // The count still stands at 1 from the control tap, so neither tap during the fades reached
    // the button.
    EXPECT_EQ(clicks, 1) << "a tap through the mask of a menu on its way in or out";
}

TEST_F(MenuWorld, SceneBaseCloseGoesOnUnlessToldOnceNotTo) {
    std::vector<std::string> trace;
    auto* first = MakeMenu<ChainMenu>("Canvas_First");
    auto* second = MakeMenu<ChainMenu>("Canvas_Second");
    first->trace = second->trace = &trace;
    // The second menu gets no next, so the chain ends there with a note in the trace.
    first->next = second;

    Co::Run(first->Open());
    Frames(5);
    Co::Run(first->Close());
    // Input is blocked for the whole close.
    EXPECT_TRUE(first->IsBlockInput());
    // Ten frames cover both the three ticks of the first menu's "out" and the three of the second
    // menu's "in".
    Frames(10);
    EXPECT_FALSE(first->IsBlockInput());
    EXPECT_EQ(trace, (std::vector<std::string>{"Canvas_First:next"}));
    EXPECT_TRUE(second->isOpenWithoutClosing());
    // The order matters: the first screen has reported its close before the second reports its
    // open, so the two are not shown side by side.
    EXPECT_EQ(events, (std::vector<std::string>{"menu_open:Canvas_First", "menu_close:Canvas_First",
                                                "menu_open:Canvas_Second"}));

    // One close without going on, then the next close goes on again.
    second->_is_next = false;
    Co::Run(second->Close());
    Frames(5);
    // Still the single entry from the first menu, so this close did not call MoveNext.
    EXPECT_EQ(trace.size(), 1u);
    // The close itself puts the flag back, so it holds for one close and the caller need not reset
    // it.
    EXPECT_TRUE(second->_is_next);
    Co::Run(second->Open());
    Frames(5);
    Co::Run(second->Close());
    Frames(5);
    EXPECT_EQ(trace.back(), "Canvas_Second:next");
}

// The chain goes on once per visit, and only when the screen really closed.
TEST_F(MenuWorld, SceneBaseGoesOnOnlyOnceAndOnlyWhenReallyClosed) {
    std::vector<std::string> trace;
    auto* first = MakeMenu<ChainMenu>("Canvas_First");
    auto* second = MakeMenu<ChainMenu>("Canvas_Second");
    first->trace = second->trace = &trace;
    first->next = second;
    Co::Run(first->Open());
    Frames(5);

    // A second close while the first plays "out": one step on, and input stays
    // blocked until the screen is hidden.
    Co::Run(first->Close());
    // Leaves "out" part way through, so the second Close overlaps the first.
    Frame();
    Co::Run(first->Close());
    EXPECT_TRUE(first->IsBlockInput());
    Frame();
    EXPECT_TRUE(first->IsBlockInput()) << "the second close must not unblock during \"out\"";
    Frames(10);
    EXPECT_FALSE(first->isOpen());
    EXPECT_FALSE(first->IsBlockInput());
    // One entry for two calls to Close: MoveNext ran for the visit, not for each request.
    EXPECT_EQ(trace, (std::vector<std::string>{"Canvas_First:next"}));
    // Puts the second screen away again, so that its being closed further down proves something.
    // This close adds its own step to the trace, hence the clear.
    Co::Run(second->Close());
    Frames(10);
    trace.clear();

    // An open during "out" takes the screen back: no step on, the next screen stays
    // closed, and input comes back once the screen is shown again.
    Co::Run(first->Open());
    Frames(5);
    Co::Run(first->Close());
    Frame();
    Co::Run(first->Open());
    // Long enough for the new "in" to finish, and for a step onward by the abandoned close to show
    // up if there were one.
    Frames(10);
    EXPECT_TRUE(first->isOpenWithoutClosing());
    EXPECT_FALSE(second->isOpen());
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(first->IsBlockInput());

    // The visit's real close then goes on, once.
    Co::Run(first->Close());
    Frames(10);
    EXPECT_FALSE(first->isOpen());
    EXPECT_EQ(trace, (std::vector<std::string>{"Canvas_First:next"}));
    EXPECT_TRUE(second->isOpenWithoutClosing());
}

TEST(RandomWeight, EveryOutcomeOfTheDrawMapsAsDescribed) {
    // The draw r runs over 0..S with both ends included, where S is the sum of the positive
    // weights. That is S + 1 outcomes, one more than the weights add up to. For 50, 20, 15, 10, 5
    // there are 101, and the first entry wins 51 of them.
    struct Case {
        std::vector<int> weights;
        std::vector<int> wins;  // outcomes of r in 0..S won by each index
    };
    // In the mixed case -5, 3, 0, 2 the sum is 5, so r has six outcomes: index 1 wins four, index
    // 3 wins two, and the negative and zero entries win none.
    const Case cases[] = {
        {{50, 20, 15, 10, 5}, {51, 20, 15, 10, 5}},
        {{0, 0, 0}, {1, 0, 0}},  // all zero: index 0
        {{}, {}},
        {{-5, 3, 0, 2}, {0, 4, 0, 2}},  // the first positive entry takes the extra outcome
        {{0, 7}, {0, 8}},
    };
    for (const Case& c : cases) {
        int64_t sum = 0;
        // Negative weights count as zero, the same as in the draw; otherwise the sum would come
        // out too small and some outcomes would not be tried.
        for (int w : c.weights) sum += std::max(w, 0);
        std::vector<int> wins(c.weights.size(), 0);
        for (int64_t r = 0; r <= sum; ++r) {
            const int index = Menu_SceneBase::RandomWeightIndex(c.weights, r);
            // An empty list also gives index 0, though there is no element to go with it. Callers
            // have to rule out an empty list before using the index, and here it cannot be
            // counted.
            if (c.weights.empty()) {
                EXPECT_EQ(index, 0);
                continue;
            }
            ++wins[static_cast<size_t>(index)];
        }
        EXPECT_EQ(wins, c.wins);
    }
}

TEST(RandomWeight, SeededDrawsFollowTheOdds) {
    std::mt19937 random(1234);
    const std::vector<int> weights{50, 20, 15, 10, 5};
    std::vector<int> counts(weights.size(), 0);
    // A multiple of the 101 outcomes of r, so the expected counts are whole: 1000 times 51, 20,
    // 15, 10 and 5.
    const int draws = 101000;
    for (int i = 0; i < draws; ++i)
        ++counts[static_cast<size_t>(Menu_SceneBase::RandomWeight(weights, random))];
    const int expected[] = {51000, 20000, 15000, 10000, 5000};
    // For the largest count the standard deviation is about 159, so 700 is more than four of them,
    // while a wrong share would still stand out. The fixed seed keeps the run repeatable.
    for (size_t i = 0; i < weights.size(); ++i) EXPECT_NEAR(counts[i], expected[i], 700) << i;
    // A negative weight never wins.
    for (int i = 0; i < 1000; ++i) EXPECT_NE(Menu_SceneBase::RandomWeight({-10, 1, 1}, random), 0);
}

TEST_F(MenuWorld, GetSkinDrawsOnlyLockedSkinsOfTheKind) {
    auto table = std::make_unique<MasterData_Skin>();
    // Ids 1 to 4 are prize skins and 5 and 6 coin skins. With 1 and 3 opened below, 2 and 4 are
    // the ones left to draw.
    for (int id = 1; id <= 6; ++id) {
        MasterData_Skin::Skin skin;
        skin.id = id;
        skin.reward_as = static_cast<int32_t>(id <= 4 ? eSkinReward::Prize : eSkinReward::Coin);
        table->skin.push_back(skin);
    }
    MasterDataManager::instance()->Register(std::move(table), false);
    SystemSaveData& save = SaveDataHolder::instance()->system_data;
    save.FindSkin(1).isOpen = true;
    save.FindSkin(3).isOpen = true;

    std::mt19937 random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) {
        const auto* skin = Menu_SceneBase::GetSkin(eSkinReward::Prize, random);
        ASSERT_TRUE(skin);
        ++seen[skin->id];
    }
    // Two different ids seen, with each above 60 out of 200 draws, shows that both locked prize
    // skins come up. An even split would give about 100 each, so the bound is loose.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[2], 60);
    EXPECT_GT(seen[4], 60);
    save.FindSkin(2).isOpen = true;
    save.FindSkin(4).isOpen = true;
    // With nothing left to draw the result is null, as it is for a kind that has no skins in the
    // table. Callers must check before using it.
    EXPECT_EQ(Menu_SceneBase::GetSkin(eSkinReward::Prize, random), nullptr);
    EXPECT_EQ(Menu_SceneBase::GetSkin(eSkinReward::Ads, random), nullptr);
}

// The pool, built from a scene the way the resource scene is.
class PoolWorld : public MenuWorld {
protected:
    void SetUp() override {
        // The base comes first, because it registers the component types, makes the world current
        // and starts the log capture that the parsing below relies on.
        MenuWorld::SetUp();
        library["Item_Ball"] =
            engine::Template::Parse(R"({"name":"Item_Ball","components":[{"type":"MenuBase"}]})", "ball");
        library["Canvas_Menu"] = engine::Template::Parse(R"({"name":"Canvas_Menu","active":false})", "menu");
        // Three pools, one per case: balls with two listed copies and many instances allowed, a
        // single menu made in advance, and a template the library does not have. The last argument
        // resolves template names and answers null for an unknown one.
        auto scene =
            engine::Template::Parse(R"({"objects":[
            {"name":"Pool","children":[{"name":"Balls","children":[{"template":"Item_Ball"},{"template":"Item_Ball","name":"Item_Ball_2"}]},
                                       {"name":"Menus"}]},
            {"name":"Resource","components":[{"type":"ResourcePack","fields":{"_resource_table":[
               {"template":"Item_Ball","parent":"Pool/Balls","is_enable_multi_instance":true,
                "list":["Pool/Balls/Item_Ball","Pool/Balls/Item_Ball_2"]},
               {"template":"Canvas_Menu","parent":"Pool/Menus","prewarm":1},
               {"template":"Canvas_Missing","parent":"Pool/Menus","prewarm":1}],
             "_sprite_atlass":[{"name":"Icons","sprites":["Coin","Key","NoSuchIcon"]},{"name":"Empty"}]}}]}]})",
                                    "resource", [this](std::string_view name) -> engine::TemplatePtr {
                                        auto it = library.find(std::string(name));
                                        return it == library.end() ? nullptr : it->second;
                                    });
        ASSERT_TRUE(scene) << log;
        scene->InstantiateAll(world);
        // The instance comes from the Resource object of the scene, so it can be fetched once the
        // scene has been built.
        pack = Kelvo::ResourcePack::instance();
        ASSERT_TRUE(pack);
    }
    // The templates the resolver can find. Canvas_Missing is left out on purpose.
    std::map<std::string, engine::TemplatePtr> library;
    Kelvo::ResourcePack* pack = nullptr;
};

TEST_F(PoolWorld, SingleInstancePoolHandsOutTheSameObjectEveryTime) {
    auto* menu = pack->Rent<engine::SceneObject>("Canvas_Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->name(), "Canvas_Menu");
    EXPECT_EQ(menu->parent(), world.Find("Pool/Menus"));
    // Renting leaves the object inactive, so showing it is up to the caller.
    EXPECT_FALSE(menu->activeSelf());
    // Rented again without a return in between: a single-instance pool does not track who holds
    // the object, and two callers share it.
    EXPECT_EQ(pack->Rent<engine::SceneObject>("Canvas_Menu"), menu);
    menu->SetActive(true);
    EXPECT_TRUE(pack->Return(menu));
    // Return switched the object off, so a returned menu does not stay on screen.
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(pack->Rent<engine::SceneObject>("Canvas_Menu"), menu);
    // The missing template cost a log line and left its pool empty.
    EXPECT_NE(log.find("Canvas_Missing"), std::string::npos) << log;
    EXPECT_EQ(pack->Rent<engine::SceneObject>("Canvas_Missing"), nullptr);
    // A name without a pool also gives null, so Rent alone does not tell it apart from a pool that
    // is empty. FindPool does the telling.
    EXPECT_EQ(pack->Rent<engine::SceneObject>("Canvas_Unknown"), nullptr);
    EXPECT_EQ(pack->FindPool("Canvas_Unknown"), nullptr);
    EXPECT_TRUE(pack->FindPool("Canvas_Menu"));
}

TEST_F(PoolWorld, MultiInstancePoolHandsOutEachCopyOnceThenMakesNewOnes) {
    // These two take the copies listed in the scene, which leaves the pool with none to hand out
    // for the third request.
    auto* a = pack->Rent<Kelvo::MenuBase>("Item_Ball");
    auto* b = pack->Rent<Kelvo::MenuBase>("Item_Ball");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    auto* c = pack->Rent<engine::SceneObject>("Item_Ball");
    ASSERT_TRUE(c);
    // The suffix marks an instance made from the template on demand, and it is placed under the
    // pool's parent like the listed ones.
    EXPECT_EQ(c->name(), "Item_Ball(Clone)");
    EXPECT_EQ(c->parent(), world.Find("Pool/Balls"));
    EXPECT_NE(c, &a->sceneObject());

    // Returned copies come back in the order they were returned, each once.
    engine::SceneObject* elsewhere = world.CreateObject("Elsewhere");
    // Moved away first, so that the parent check after the return shows the pool putting the
    // object back.
    c->SetParent(elsewhere);
    EXPECT_TRUE(pack->Return(c));
    // The second return of the same object also answers true, so a caller may repeat it without
    // harm to the result.
    EXPECT_TRUE(pack->Return(c));
    EXPECT_EQ(c->parent(), world.Find("Pool/Balls"));
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(pack->Rent<engine::SceneObject>("Item_Ball"), c);
    EXPECT_EQ(pack->Rent<engine::SceneObject>("Item_Ball")->name(), "Item_Ball(Clone)");

    // An object that no pool lists is refused, and so is null, with false as the sign.
    EXPECT_FALSE(pack->Return(elsewhere));
    EXPECT_FALSE(pack->Return(static_cast<engine::SceneObject*>(nullptr)));
}

TEST_F(PoolWorld, AtlasesGatherLibrarySpritesByName) {
    const auto icons = pack->GetAtlas("Icons");
    ASSERT_TRUE(icons);
    ASSERT_EQ(icons->sprites.size(), 2u);  // the unknown name is left out, with a log line
    EXPECT_TRUE(icons->GetSprite("Coin"));
    EXPECT_TRUE(icons->GetSprite("Key"));
    EXPECT_NE(log.find("NoSuchIcon"), std::string::npos) << log;
    ASSERT_TRUE(pack->GetAtlas("Empty"));
    // An atlas without sprites still exists and is merely empty, while an unknown atlas name gives
    // null.
    EXPECT_TRUE(pack->GetAtlas("Empty")->sprites.empty());
    EXPECT_EQ(pack->GetAtlas("Nope"), nullptr);
}

TEST_F(PoolWorld, ADestroyedListedObjectIsNone) {
    Kelvo::ObjectPool* pool = pack->FindPool("Item_Ball");
    ASSERT_TRUE(pool);
    // Destroys the first listed copy without telling the pool. The flush makes it really gone
    // before the next rent.
    world.Destroy(pool->list.front().get());
    world.FlushDestroyed();
    // The dead entry is handed out as null and used up by that, so the next rent reaches the
    // second copy. A caller has to expect a null even from a pool that is not empty.
    EXPECT_EQ(pack->Rent<engine::SceneObject>("Item_Ball"), nullptr);
    EXPECT_TRUE(pack->Rent<engine::SceneObject>("Item_Ball"));
}

TEST_F(MenuWorld, MenuManagerLoadsRegistersAndReleasesMenus) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(PIE_BINARY_DIR) / "templates-menu-content";
    // Clears what an interrupted earlier run may have left, so the files below are the sole
    // content.
    fs::remove_all(root);
    fs::create_directories(root / "AssetBundles/InApp/Part/Test");
    std::ofstream(root / "AssetBundles/InApp/Part/Test/Canvas_Hello.template.json")
        << R"({"name":"Canvas_Hello","position":[0,5,0],"components":[{"type":"MenuBase"}],
              "children":[{"name":"Label","components":[{"type":"Text"}]}]})";
    world.paths().contentDir = root.string();
    // Points at a folder that is not created, so the menu can come from the content folder alone.
    world.paths().dataDir = (root / "no-data").string();

    auto* manager = Kelvo::MenuManager::instance();
    // Set before the load starts, because a loaded menu's texts are given this font, as checked on
    // the label below.
    manager->_font = std::make_shared<engine::Font>();
    Kelvo::MenuBase* got = nullptr;
    bool called = false;
    Co::Run(manager->Get<Kelvo::MenuBase>("AssetBundles/InApp/Part/Test", "Canvas_Hello", nullptr,
                                          [&](Kelvo::MenuBase* menu) {
                                              called = true;
                                              got = menu;
                                          }));
    // A menu that does not exist: unregistered, and the count still comes back down.
    Co::Run(manager->Load("AssetBundles/InApp/Part/Test", "Canvas_Nope"));
    // Loads finish on the asset worker thread.
    for (int i = 0; i < 2000 && (!called || manager->isLoading()); ++i) {
        // The world must keep ticking while the worker runs, as the waiting routines move on with
        // frames. The loop waits for the callback and for the count, since the failing load ends
        // on its own, and its limit turns a stuck load into a failed assertion instead of a hang.
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(called) << log;
    ASSERT_TRUE(got) << log;
    EXPECT_EQ(manager->loadingCount(), 0);
    engine::SceneObject* menu = &got->sceneObject();
    EXPECT_EQ(menu->name(), "Canvas_Hello(Clone)");
    EXPECT_EQ(menu->parent(), &manager->sceneObject());
    EXPECT_EQ(menu->transform().localPosition(), engine::Vec3(0, 5, 0));
    // The template does not ask to be inactive, so it is the manager that puts a loaded menu away
    // until it is opened.
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(menu->Find("Label")->GetComponent<engine::Text>()->font, manager->_font);
    // One entry for two loads, since the menu that could not be found was not registered.
    EXPECT_EQ(manager->_menu_list.size(), 1u);
    // Looked up by the template's name, without the (Clone) suffix that the object itself carries.
    EXPECT_EQ(manager->Get<Kelvo::MenuBase>("Canvas_Hello"), got);
    Kelvo::MenuBase* none = nullptr;
    EXPECT_FALSE(manager->TryGet<Kelvo::MenuBase>("Canvas_Nope", none));
    EXPECT_EQ(none, nullptr);

    // Loading again changes nothing.
    Co::Run(manager->Load("AssetBundles/InApp/Part/Test", "Canvas_Hello"));
    Frames(5);
    EXPECT_EQ(manager->_menu_list.size(), 1u);

    manager->Release("Canvas_Hello");
    EXPECT_TRUE(manager->_menu_list.empty());
    EXPECT_EQ(manager->Get<Kelvo::MenuBase>("Canvas_Hello"), nullptr);
    // Release takes the menu off the manager's list, but the object can still be found in the
    // world right afterwards.
    EXPECT_EQ(world.Find("Canvas_Hello(Clone)", true), menu);
    fs::remove_all(root);
}

TEST(ListStack, HandsOutClearedListsAndReusesReleasedOnes) {
    auto list = Kelvo::ListStack<int>::Get();
    list->assign({1, 2, 3});
    // Kept as an address to compare with, to recognise the same list when it comes back. It is not
    // dereferenced.
    std::vector<int>* raw = list.get();
    Kelvo::ListStack<int>::Release(std::move(list));
    auto again = Kelvo::ListStack<int>::Get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->empty());
    // The reused list is still held by again, so a second request must produce a different one.
    auto other = Kelvo::ListStack<int>::Get();
    EXPECT_NE(other.get(), raw);
    Kelvo::ListStack<int>::Release(std::move(again));
    Kelvo::ListStack<int>::Release(std::move(other));
}

TEST(DotNetExtension, LookupsGiveNoneOutsideAndShuffleKeepsTheElements) {
    namespace ext = Kelvo::DotNetExtension;
    std::vector<int> list{4, 8, 15};
    // Both ends are covered: -1 lies before the list and 3 just past its last index, 2. Lookups
    // give a pointer, so a caller has to check for null before reading the value.
    EXPECT_EQ(ext::At(list, -1), nullptr);
    EXPECT_EQ(ext::At(list, 3), nullptr);
    EXPECT_EQ(*ext::At(list, 2), 15);
    EXPECT_EQ(*ext::Last(list), 15);
    EXPECT_EQ(*ext::Top(list), 4);
    EXPECT_EQ(ext::Last(std::vector<int>{}), nullptr);
    // The first match counts: both 8 and 15 are above 5, and 8 sits at index 1.
    EXPECT_EQ(ext::FindIndex(list, [](int v) { return v > 5; }), 1);
    EXPECT_EQ(ext::FindIndex(list, [](int v) { return v > 50; }), -1);
    EXPECT_EQ(ext::Find(list, [](int v) { return v > 50; }), nullptr);
    EXPECT_EQ(ext::FindAll(list, [](int v) { return v % 2 == 0; }), (std::vector<int>{4, 8}));
    EXPECT_TRUE(ext::Contains(list, 8));
    EXPECT_TRUE(ext::IsNullOrEmpty(static_cast<std::vector<int>*>(nullptr)));
    EXPECT_TRUE(ext::RemoveLast(list));
    EXPECT_EQ(list, (std::vector<int>{4, 8}));
    std::vector<int> empty;
    // On an empty list RemoveLast reports false instead of touching the vector.
    EXPECT_FALSE(ext::RemoveLast(empty));

    std::vector<int> deck(20);
    for (int i = 0; i < 20; ++i) deck[static_cast<size_t>(i)] = i;
    // Two generators with the same seed, one for each shuffle. Sharing one would give the second
    // shuffle later numbers and a different order.
    std::mt19937 a(99), b(99);
    auto first = deck, second = deck;
    ext::Shuffle(first, a);
    ext::Shuffle(second, b);
    EXPECT_EQ(first, second);  // the same seed, the same order
    EXPECT_NE(first, deck);
    // Sorting the shuffled deck must bring back 0 to 19, which shows that no element was lost or
    // doubled.
    ext::Sort(first);
    EXPECT_EQ(first, deck);
}

}  // namespace

// A screen bound to a camera takes the one registered under its name: an
// object of the same name that never registered is not a camera of the game.
TEST_F(MenuWorld, ScreenCameraComesFromTheCameraRegistry) {
    // Created before the registered camera and carrying the same name, so that a lookup by object
    // name could pick the wrong one.
    engine::SceneObject* stray = world.CreateObject("MainCamera");
    stray->AddComponent<engine::Camera>();
    engine::SceneObject* rig = world.CreateObject("Rig");
    engine::SceneObject* registered = world.CreateObject("MainCamera", rig);
    auto* camera = registered->AddComponent<engine::Camera>();
    Kelvo::CameraHolder::instance()->Register("MainCamera", camera);

    engine::SceneObject* object = world.CreateObject("Canvas_Bound");
    // The canvas sits on a child, so the menu has to look below its own object to find what to
    // bind.
    auto* canvas = world.CreateObject("Canvas", object)->AddComponent<engine::Canvas>();
    auto* menu = object->AddComponent<TestMenu>();
    // Set before Initialize, so the name is in place whenever the menu comes to bind its canvas.
    menu->_camera_name = "MainCamera";
    object->SetActive(false);
    Co::Run(menu->Initialize());
    Frame();
    EXPECT_EQ(canvas->worldCamera.get(), camera);
}
