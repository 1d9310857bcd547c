/*
 * Checks where rectangles end up on screen for given anchors, pivots, sizes, parents, scales and
 * screen shapes. Most tests build a UiWorld, place rectangles with its Rect helper and compare
 * screenRect with numbers worked out by hand. Positions are read straight after the fields are
 * set, with no frame in between, so layout has to follow the current values. Screen coordinates
 * start at the bottom left.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Compares the lower-left corner and the size separately, so a failure shows which of the four is
// off; the text in what tells which case it was.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

}  // namespace

TEST(UiLayout, AnchorsPivotSizeAndPosition) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect screen;  // expected, on the 1080 x 1920 reference screen
    };
    // For a point anchor, the lower-left corner is anchor * parent size + position - pivot * size.
    // "Centred, moved" gives x = 540 + 100 - 100 = 540 and y = 960 - 50 - 50 = 860. Where the
    // anchors are apart, the parent's span between them is added to sizeDelta first: the margins
    // case is 1080 - 100 = 980 wide and starts at 540 - 490 = 50.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {100, -50},
         {540, 860, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {20, -30}, {20, 1840, 100, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {100, 50}, {-10, 10}, {970, 10, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0}, {50, 50, 980, 1820}},
        {"full width bar", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-40, 80}, {0, 0}, {20, 920, 1040, 80}},
        {"top strip, pivot on top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, -96}, {0, 1624, 1080, 200}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}, {540, 960, 100, 100}},
    };
    for (const Case& c : cases) {
        UiWorld ui;
        auto* rt = ui.Rect(c.name, nullptr, c.sizeDelta, c.position);
        // Replaces the centred anchors and pivot that the helper filled in.
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        ExpectRect(rt->screenRect(), c.screen, c.name);
    }
}

TEST(UiLayout, ChildrenHangFromTheirParentsRectangle) {
    UiWorld ui;
    auto* panel = ui.Rect("Panel", nullptr, {600, 400}, {0, 200});  // 240..840 x 960..1360
    // Anchor and pivot are both the top-right corner. The panel's is at (840, 1360), the offset
    // moves it to (830, 1350), and taking off 80 each way gives (750, 1270).
    auto* close = ui.Rect("Close", &panel->sceneObject(), {80, 80}, {-10, -10}, {1, 1}, {1, 1});
    ExpectRect(close->screenRect(), {750, 1270, 80, 80}, "corner button");
    auto* fill = ui.Rect("Fill", &panel->sceneObject(), {-20, -20});
    // Moving the anchors to the panel's corners leaves sizeDelta at -20, which now means 20 less
    // than the panel: 580 x 380, inset by 10 on each side.
    fill->SetAnchors({0, 0}, {1, 1});
    ExpectRect(fill->screenRect(), {250, 970, 580, 380}, "inset fill");
}

TEST(UiLayout, TransformScaleAndRotationApplyAroundThePivot) {
    UiWorld ui;
    auto* rt = ui.Rect("Pop", nullptr, {200, 100});
    // The pivot is the middle, (540, 960), and stays put: half of 200 x 100 is 100 x 50, starting
    // at (490, 935).
    rt->transform().setLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRect(rt->screenRect(), {490, 935, 100, 50}, "scaled");
    // Undoes the scale so that the next check sees the rotation alone.
    rt->transform().setLocalScale({1, 1, 1});
    rt->transform().setLocalEulerAngles({0, 0, 90});
    // screenRect is the upright box around the turned rectangle, so width and height change
    // places.
    ExpectRect(rt->screenRect(), {490, 860, 100, 200}, "quarter turn");
}

TEST(UiLayout, LocalPositionRoundTripsThroughAnchoredPosition) {
    UiWorld ui;
    auto* parent = ui.Rect("Parent", nullptr, {400, 400});
    auto* rt = ui.Rect("Coin", &parent->sceneObject(), {50, 50}, {0, 0}, {0, 0});  // anchored bottom-left
    // A local position counts from the parent's pivot, here its middle at (540, 960), while the
    // anchored position counts from the anchor at its bottom-left corner. Setting one therefore
    // has to convert: (30, -40) from the middle is (230, 160) from that corner.
    rt->SetLocalPosition({30, -40});
    EXPECT_NEAR(rt->localPosition2D().x, 30, 1e-3f);
    EXPECT_NEAR(rt->localPosition2D().y, -40, 1e-3f);
    EXPECT_NEAR(rt->screenCenter().x, 540 + 30, 1e-3f);
    EXPECT_NEAR(rt->screenCenter().y, 960 - 40, 1e-3f);
}

TEST(UiLayout, ScreenPointToLocalPointInRectangle) {
    UiWorld ui;
    auto* rt = ui.Rect("Area", nullptr, {400, 200}, {100, 0}, {0.5f, 0.5f}, {0, 0});  // from (640, 960)
    Vec2 local;
    ASSERT_TRUE(
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {700, 1000}, nullptr, local));
    // Local points are measured from the rectangle's pivot, its bottom-left corner here: 700 - 640
    // = 60 and 1000 - 960 = 40.
    EXPECT_NEAR(local.x, 60, 1e-3f);
    EXPECT_NEAR(local.y, 40, 1e-3f);
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(*rt, {700, 1000}));
    // x = 600 lies left of the edge at 640, although y is inside.
    EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(*rt, {600, 1000}));
}

TEST(UiLayout, RowLayoutPlacesChildrenAndFitsTheStrip) {
    UiWorld ui;
    // Starts with no width. Anchor and pivot are both on the left edge, so when the row is fitted
    // the strip grows to the right and its left edge stays at 0.
    auto* strip = ui.Rect("Content", nullptr, {0, 200}, {0, 0}, {0, 0.5f}, {0, 0.5f});
    auto* row = strip->sceneObject().AddComponent<engine::LayoutGroup>();
    row->spacing = 10;
    row->padding = {20, 20, 0, 0};
    row->fitContent = true;
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(ui.Rect("Cell" + std::to_string(i), &strip->sceneObject(), {100, 200}));
    // Applied by hand, so the test needs no frame for the layout to happen.
    row->Apply();
    // Padding, three cells, two gaps and padding again: 360 units.
    EXPECT_NEAR(strip->sizeDelta.x, 20 + 3 * 100 + 2 * 10 + 20, 1e-3f);
    ExpectRect(cells[0]->screenRect(), {20, 860, 100, 200}, "first");
    // Two cells and two gaps after the left padding: 20 + 2 * (100 + 10) = 240.
    ExpectRect(cells[2]->screenRect(), {240, 860, 100, 200}, "third");
}

TEST(CanvasScaler, PhonesAndDesktopWindowsKeepTheReferenceArea) {
    struct Case {
        const char* name;
        int width, height;
        float scale;
        Vec2 canvas;
    };
    // The scale is the smaller of width / 1080 and height / 1920, so the whole reference area fits
    // and the other direction gains canvas units. For 1280 x 720 that is min(1.185, 0.375) =
    // 0.375, and the canvas becomes about 3413 x 1920.
    const Case cases[] = {
        {"9:16 reference", 1080, 1920, 1.0f, {1080, 1920}},
        {"9:16 small phone", 720, 1280, 2.0f / 3.0f, {1080, 1920}},
        {"9:21 tall phone", 1080, 2520, 1.0f, {1080, 2520}},
        {"9:21 small tall phone", 720, 1680, 2.0f / 3.0f, {1080, 2520}},
        {"desktop landscape", 1280, 720, 0.375f, {1280 / 0.375f, 1920}},
    };
    for (const Case& c : cases) {
        UiWorld ui(c.width, c.height);
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f) << c.name;
        EXPECT_NEAR(ui.canvas->size().x, c.canvas.x, 0.5f) << c.name;
        EXPECT_NEAR(ui.canvas->size().y, c.canvas.y, 0.5f) << c.name;
        // A 1080-wide panel always fits on screen, and a bottom button keeps its margin.
        auto* panel = ui.Rect("Panel", nullptr, {1080, 1920});
        const Rect r = panel->screenRect();
        EXPECT_GE(r.x, -0.5f) << c.name;
        EXPECT_LE(r.x + r.width, c.width + 0.5f) << c.name;
        EXPECT_LE(r.height, c.height + 0.5f) << c.name;
        auto* button = ui.Rect("Button", nullptr, {300, 120}, {0, 150}, {0.5f, 0}, {0.5f, 0});
        // Margin and height shrink together with the canvas: on the desktop window 150 units
        // become 56.25 pixels.
        EXPECT_NEAR(button->screenRect().y, 150 * c.scale, 0.01f) << c.name;
        EXPECT_NEAR(button->screenRect().height, 120 * c.scale, 0.01f) << c.name;
    }
}

TEST(CanvasScaler, MatchModes) {
    // No world is needed, as ScaleFor works from the scaler's own fields and the size it is given.
    engine::CanvasScaler s;
    s.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    s.matchWidthOrHeight = 0.0f;
    // A match of 0 looks at the width alone, 540 / 1080; a match of 1 looks at the height alone,
    // 1920 / 1920.
    EXPECT_NEAR(s.ScaleFor({540, 1920}), 0.5f, 1e-5f);
    s.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(s.ScaleFor({540, 1920}), 1.0f, 1e-5f);
    s.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Shrink;
    // Shrink takes the larger of the two ratios, 0.5 and 1.
    EXPECT_NEAR(s.ScaleFor({540, 1920}), 1.0f, 1e-5f);
    s.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2.0f;
    // In this mode the screen size plays no part and scaleFactor is returned as it is.
    EXPECT_NEAR(s.ScaleFor({540, 1920}), 2.0f, 1e-5f);
}
