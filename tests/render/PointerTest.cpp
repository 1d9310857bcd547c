// Touches go to the front-most touchable graphic and from there up to the
// first handler; an invisible blocker over a button swallows its taps.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using engine::Vec2;

// The button is centred on (540, 960) and 300 by 150, so it spans x 390 to 690 and y 885 to 1035.
// The first tap lands in its middle.
TEST(Pointer, TapOnAButtonClicksIt) {
    UiWorld ui;
    int clicks = 0;
    ui.MakeButton("Button_Ok", nullptr, {300, 150}, {0, 0}, &clicks);
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // x 740 is 50 past the right edge at 690. The counter is not reset between the taps, so
    // staying at 1 means that this one added nothing.
    ui.Tap({540 + 200, 960});  // beside it
    EXPECT_EQ(clicks, 1);
}

// Each row builds its own world with a full-size blocker and a button, then taps the middle, which
// lies inside both. Only a blocker that is in front, touchable and active at once keeps the click
// from the button; each other row turns off just one of the three.
TEST(Pointer, BlockingGraphicInFrontSwallowsTheTap) {
    struct Case {
        const char* name;
        bool blockerInFront;
        bool blockerTouchable;
        bool blockerActive;
        int clicks;
    };
    const Case cases[] = {
        {"blocker in front", true, true, true, 0},
        {"blocker not touchable", true, false, true, 1},
        {"blocker inactive", true, true, false, 1},
        {"blocker behind the button", false, true, true, 1},
    };
    for (const Case& c : cases) {
        UiWorld ui;
        int clicks = 0;
        engine::SceneObject* blocker = nullptr;
        // Creation order decides the front: siblings made later lie over earlier ones. The lambda
        // is therefore called either before or after MakeButton, and exactly one of the two calls
        // runs, which is what makes blocker non-null by the time SetActive uses it.
        auto makeBlocker = [&] {
            auto* rt = ui.Rect("Mask", nullptr, {0, 0});
            // The rect is created with size 0 by 0, so without the stretch it would have no area
            // to catch the tap.
            rt->Stretch();
            rt->sceneObject().AddComponent<engine::BlockingGraphic>()->raycastTarget = c.blockerTouchable;
            blocker = &rt->sceneObject();
        };
        if (!c.blockerInFront) makeBlocker();
        ui.MakeButton("Button", nullptr, {300, 150}, {0, 0}, &clicks);
        if (c.blockerInFront) makeBlocker();
        blocker->SetActive(c.blockerActive);
        ui.Tap({540, 960});
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

// A cover in front of a button: what a fade has hidden lets the tap through to the
// button, unless the faded group says it still blocks; a touch catcher that draws nothing
// (the screens' input mask) is never hidden by a fade.
TEST(Pointer, AFadedOutGroupLetsTouchesThroughUnlessItSaysSo) {
    // alpha and blocksWhenTransparent go on the outer Cover, the inner fields on its child Face,
    // which carries the only graphic of the cover. clicks is what the button behind receives: 1
    // when the tap passes through, 0 when Face stops it.
    struct Case {
        const char* name;
        float alpha;
        bool blocksWhenTransparent;
        bool invisibleCatcher;  // a BlockingGraphic instead of an image
        float innerAlpha;       // a group of its own on the covering graphic (below 0: none)
        bool innerIgnoresParent;
        bool innerCanvas;  // the covering graphic on a nested canvas with its own order
        int clicks;
    };
    // Fades multiply down the tree, so a shown group inside a faded one gives 0 x 1 = 0 and lets
    // the tap through, unless it ignores its parents. The blocking flag speaks only for the group
    // that sets it: an outer flag excuses the outer fade, but an inner group at alpha 0 without
    // the flag still lets the tap through. 0.001 counts as hidden too, so the check is not a
    // comparison with exactly zero.
    const Case cases[] = {
        {"shown cover", 1.0f, false, false, -1, false, false, 0},
        {"half faded cover", 0.5f, false, false, -1, false, false, 0},
        {"faded out cover", 0.0f, false, false, -1, false, false, 1},
        {"cover too faint to see", 0.001f, false, false, -1, false, false, 1},
        {"faded out but says it blocks", 0.0f, true, false, -1, false, false, 0},
        {"input mask under a faded group", 0.0f, false, true, -1, false, false, 0},
        {"shown group inside a faded one", 0.0f, false, false, 1.0f, false, false, 1},
        {"shown group that ignores the faded one", 0.0f, false, false, 1.0f, true, false, 0},
        {"shown group inside one that says it blocks", 0.0f, true, false, 1.0f, false, false, 0},
        {"faded group inside one that says it blocks", 1.0f, true, false, 0.0f, false, false, 1},
        {"nested canvas inside a faded group", 0.0f, false, false, -1, false, true, 1},
    };
    for (const Case& c : cases) {
        UiWorld ui;
        int clicks = 0;
        // The button comes first so that the cover, made after it, lies in front. In the other
        // order the button would take the tap in every row.
        ui.MakeButton("Button", nullptr, {300, 150}, {0, 0}, &clicks);
        auto* cover = ui.Rect("Cover", nullptr, {600, 600});
        auto* group = cover->sceneObject().AddComponent<engine::CanvasGroup>();
        group->alpha = c.alpha;
        group->blocksRaycastsWhenTransparent = c.blocksWhenTransparent;
        engine::SceneObject* target = &ui.Rect("Face", &cover->sceneObject(), {500, 500})->sceneObject();
        if (c.invisibleCatcher)
            target->AddComponent<engine::BlockingGraphic>();
        else
            target->AddComponent<engine::Image>();
        // A negative innerAlpha means no inner group at all, which differs from one with alpha 0:
        // that one would hide the face by itself.
        if (c.innerAlpha >= 0.0f) {
            auto* inner = target->AddComponent<engine::CanvasGroup>();
            inner->alpha = c.innerAlpha;
            inner->ignoreParentGroups = c.innerIgnoresParent;
        }
        // With its own sorting the face would stay in front and stop the tap if the fade ended at
        // a canvas boundary. The row expects 1 click, so the outer group's alpha has to carry over
        // into the nested canvas.
        if (c.innerCanvas) {
            auto* nested = target->AddComponent<engine::Canvas>();
            nested->overrideSorting = true;
            nested->sortingOrder = 1;
        }
        ui.Tap({540, 960});
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

// Both buttons cover the same spot, so the canvas order alone picks the one that is hit. At 5 the
// other canvas lies over the fixture's canvas, at -5 under it, and the change must take effect on
// the next tap without rebuilding anything.
TEST(Pointer, HigherSortingOrderCanvasIsInFront) {
    UiWorld ui;
    int back = 0, front = 0;
    ui.MakeButton("Back", nullptr, {300, 150}, {0, 0}, &back);
    auto* other = ui.world.CreateObject("Canvas_Front");
    other->AddComponent<engine::Canvas>()->sortingOrder = 5;
    ui.MakeButton("Front", other, {300, 150}, {0, 0}, &front);
    ui.Tap({540, 960});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    other->GetComponent<engine::Canvas>()->sortingOrder = -5;
    ui.Tap({540, 960});
    EXPECT_EQ(back, 1);
}

TEST(Pointer, ATextOnAButtonPassesTheTapToTheButton) {
    UiWorld ui;
    int clicks = 0;
    auto* button = ui.MakeButton("Button", nullptr, {300, 150}, {0, 0}, &clicks);
    auto* label = ui.Rect("Text", &button->sceneObject(), {0, 0});
    label->Stretch();
    label->sceneObject().AddComponent<engine::Text>()->text = "OK";
    // This pins down that the label itself is hit. Without it the click count would also be right
    // if texts were simply skipped by the raycast, and the climb from label to button would go
    // untested.
    EXPECT_EQ(engine::EventSystem::Raycast(ui.world, {540, 960}), &label->sceneObject());
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

// Three separate switches are tried one at a time, each set back before the next, so that a
// missing click can be put down to one cause. The counter runs through the whole test: the closing
// 1 belongs to the last tap alone.
TEST(Pointer, NonInteractableButtonsAndGroupsIgnoreTaps) {
    UiWorld ui;
    int clicks = 0;
    auto* panel = ui.Rect("Panel", nullptr, {800, 800});
    auto* button = ui.MakeButton("Button", &panel->sceneObject(), {300, 150}, {0, 0}, &clicks);
    button->interactable = false;
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    auto* group = panel->sceneObject().AddComponent<engine::CanvasGroup>();
    // The group sits on the parent panel while the button's own flag is true again, so the refusal
    // has to come from looking up through the ancestors.
    group->interactable = false;
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    // Unlike interactable, this takes the button out of the raycast altogether. The result is null
    // because nothing else under the point can be hit.
    group->blocksRaycasts = false;
    EXPECT_EQ(engine::EventSystem::Raycast(ui.world, {540, 960}), nullptr);
    group->blocksRaycasts = true;
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(Pointer, ReleasingOutsideOrDisablingMidPressGivesNoClick) {
    UiWorld ui;
    int clicks = 0;
    auto* button = ui.MakeButton("Button", nullptr, {300, 150}, {0, 0}, &clicks);
    // The flags are held, went down and went up in this step: true, true, false is a press, true,
    // false, false a move, and false, false, true a release.
    ui.events->Process(true, true, false, {540, 960});
    EXPECT_TRUE(button->pressed());
    // (100, 100) is well outside the button's x 390 to 690. The press must end there as well, or
    // the button would stay stuck in its pressed state.
    ui.events->Process(false, false, true, {100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed());

    ui.events->Process(true, true, false, {540, 960});
    // The release comes back at the same point as the press, so only the deactivation in between
    // can cost the click.
    button->sceneObject().SetActive(false);
    ui.events->Process(false, false, true, {540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST(Pointer, ButtonSquashesWhilePressedAndSpringsBack) {
    UiWorld ui;
    int clicks = 0;
    auto* button = ui.MakeButton("Button", nullptr, {300, 150}, {0, 0}, &clicks);
    auto* rt = button->sceneObject().GetComponent<engine::RectTransform>();
    ui.events->Process(true, true, false, {540, 960});
    // The squash is animated over frames, so a single Process call would not show it yet. Ten
    // frames must bring the scale below 0.95, and screenRect has to follow it: under 300 x 0.95 =
    // 285 wide.
    for (int i = 0; i < 10; ++i) ui.Frame();
    EXPECT_LT(rt->visualScale, 0.95f);
    EXPECT_LT(rt->screenRect().width, 300.0f);
    ui.events->Process(false, false, true, {540, 960});
    // The scale must arrive at 1 within twenty frames; an easing that only creeps towards it would
    // fail the float comparison.
    for (int i = 0; i < 20; ++i) ui.Frame();
    EXPECT_FLOAT_EQ(rt->visualScale, 1.0f);
}

TEST(Pointer, DragBeginsPastTheThresholdOnTheDragArea) {
    UiWorld ui;
    auto* area = ui.Rect("DragArea", nullptr, {0, 0});
    area->Stretch();
    area->sceneObject().AddComponent<engine::BlockingGraphic>();
    auto* listener = area->sceneObject().AddComponent<engine::PointerListener>();
    std::vector<std::string> seen;
    listener->onPointerDown = [&](engine::PointerEventData&) { seen.push_back("down"); };
    listener->onBeginDrag = [&](engine::PointerEventData& e) {
        seen.push_back("begin");
        // pressPosition keeps the point of the original press, not the point at which the
        // threshold was crossed.
        EXPECT_EQ(e.pressPosition, Vec2(500, 500));
    };
    listener->onDrag = [&](engine::PointerEventData&) { seen.push_back("drag"); };
    listener->onEndDrag = [&](engine::PointerEventData&) { seen.push_back("end"); };
    listener->onPointerUp = [&](engine::PointerEventData&) { seen.push_back("up"); };
    listener->onPointerClick = [&](engine::PointerEventData&) { seen.push_back("click"); };
    ui.events->Process(true, true, false, {500, 500});
    ui.events->Process(true, false, false, {504, 500});  // below the threshold
    // The finger is now 30 across and 20 up or down from the press, about 36 in all, against 4 in
    // the step before, which produced no event.
    ui.events->Process(true, false, false, {530, 480});
    ui.events->Process(false, false, true, {560, 460});
    // The listener still gets a click after a drag, since press and release are over the same
    // full-screen area. The end of the drag comes last, after up and click, so handlers must not
    // expect it before the click.
    const std::vector<std::string> expected = {"down", "begin", "drag", "up", "click", "end"};
    EXPECT_EQ(seen, expected);
}

TEST(Pointer, DraggingAStripCancelsTheButtonUnderTheFinger) {
    UiWorld ui;
    auto* view = ui.Rect("Scroll", nullptr, {600, 300});
    view->sceneObject().AddComponent<engine::Image>();
    view->sceneObject().AddComponent<engine::RectMask>();
    auto* scroll = view->sceneObject().AddComponent<engine::ScrollRect>();
    // Only sideways movement is left, so the strip's x is the one value to watch.
    scroll->vertical = false;
    auto* content = ui.Rect("Content", &view->sceneObject(), {1800, 300}, {0, 0}, {0, 0.5f}, {0, 0.5f});
    content->anchorMin = content->anchorMax = {0, 0.5f};
    scroll->content = content;
    int clicks = 0;
    ui.MakeButton("Item", &content->sceneObject(), {200, 200}, {0, 0}, &clicks)
        ->sceneObject()
        .GetComponent<engine::RectTransform>()
        ->SetAnchors({0, 0.5f}, {0, 0.5f});
    // The item sits at content x 0..200 → screen 240..440 (its pivot is its centre at x 0 → 140..340).
    const Vec2 at = ui.world.Find("Canvas_Test/Scroll/Content/Item")
                        ->GetComponent<engine::RectTransform>()
                        ->screenCenter();
    ui.events->Process(true, true, false, at);
    // Two moves of 60 take the finger 120 to the left. The content has to follow by more than 100
    // of that, while the button pressed at the start gets no click.
    ui.events->Process(true, false, false, at + Vec2(-60, 0));
    ui.events->Process(true, false, false, at + Vec2(-120, 0));
    ui.events->Process(false, false, true, at + Vec2(-120, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(content->anchoredPosition.x, -100.0f);
    // Content clipped by the mask cannot be tapped outside the viewport.
    content->anchoredPosition = {-1500, 0};
    // The 600 wide viewport is centred on 540 and starts at x 240, so 150 lies to the left of it.
    EXPECT_NE(engine::EventSystem::Raycast(ui.world, {150, 960}), &view->sceneObject());
}

// The 1080 by 1920 layout is shown at 720 by 1280, a scale of 2/3. The button's centre is 960 -
// 600 = 360 above the bottom, which makes 240 pixels, so counted from the top it is 1280 - 240 =
// 1040. x is 540 x 2/3 = 360.
TEST(Pointer, LocateOnScreenGivesWindowPixelsFromTheTop) {
    UiWorld ui(720, 1280);
    int clicks = 0;
    ui.MakeButton("Button_Agree", nullptr, {300, 150}, {0, -600}, &clicks);
    auto* object = ui.world.Find("Canvas_Test/Button_Agree");
    ASSERT_NE(object, nullptr);
    const auto point = engine::LocateOnScreen(*object);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, 360, 0.01f);
    EXPECT_NEAR(point->y, 1280 - (960 - 600) * (2.0f / 3.0f), 0.01f);
    object->SetActive(false);
    // An inactive object has no place on screen: the result is empty rather than its last
    // position, so callers must test it before use.
    EXPECT_FALSE(engine::LocateOnScreen(*object));
}

// Input goes through the world's queue so that both event systems can meet the same press during a
// frame. Calling Process on ui.events would drive only one of them and prove nothing.
TEST(Pointer, ASecondEventSystemDoesNotClickTwice) {
    UiWorld ui;
    int clicks = 0;
    ui.MakeButton("Button", nullptr, {300, 150}, {0, 0}, &clicks);
    ui.world.CreateObject("EventSystem2")->AddComponent<engine::EventSystem>();
    ui.world.input().SetScreenSize(1080, 1920);
    ui.world.input().Queue({engine::InputEvent::Type::PointerDown, {540, 960}, engine::Key::None});
    ui.Frame();
    ui.world.input().Queue({engine::InputEvent::Type::PointerUp, {540, 960}, engine::Key::None});
    ui.Frame();
    EXPECT_EQ(clicks, 1);
}
