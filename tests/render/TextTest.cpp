/*
 * Lays text out without drawing it and checks where the glyphs land, then builds image meshes and
 * checks their vertices. The text tests call Layout on a bare Text with a rectangle whose y axis
 * points up, and mostly reduce the placed glyphs to one bounding box. The image tests need a
 * canvas, so they go through UiWorld: CollectCanvas lists the graphics as nodes and Populate turns
 * a node into vertices.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Text.h"

using engine::Rect;
using engine::Text;
using engine::TextAnchor;

namespace {

// Joins the glyph boxes into one rectangle. A glyph's origin is its lower-left corner and its size
// counts only after multiplying by scale. The list must hold at least one glyph: with none, the
// starting values survive and the width comes out as -2e9.
Rect Bounds(const std::vector<Text::PlacedGlyph>& glyphs) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& g : glyphs) {
        x0 = std::min(x0, g.origin.x);
        y0 = std::min(y0, g.origin.y);
        x1 = std::max(x1, g.origin.x + g.glyph->size.x * g.scale);
        y1 = std::max(y1, g.origin.y + g.glyph->size.y * g.scale);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TEST(Text, AlignmentPlacesTheTextInsideItsRectangle) {
    // Centred on the origin, so middle alignment is expected at 0, 0 and the edges lie at x = -300
    // and 300, y = -100 and 100.
    const Rect box{-300, -100, 600, 200};
    struct Case {
        TextAnchor anchor;
        int column, row;  // -1 left / bottom, 0 middle, 1 right / top
    };
    const Case cases[] = {{TextAnchor::UpperLeft, -1, 1},
                          {TextAnchor::MiddleCenter, 0, 0},
                          {TextAnchor::LowerRight, 1, -1},
                          {TextAnchor::UpperRight, 1, 1},
                          {TextAnchor::LowerLeft, -1, -1}};
    for (const Case& c : cases) {
        Text t;
        t.text = "Pie";
        t.fontSize = 60;
        t.alignment = c.anchor;
        std::vector<Text::PlacedGlyph> glyphs;
        t.Layout(box, glyphs);
        // Stops here on a wrong count, since the bounds below mean nothing unless each letter of
        // "Pie" was placed.
        ASSERT_EQ(glyphs.size(), 3u);
        const Rect b = Bounds(glyphs);
        const float cx = b.center().x, cy = b.center().y;
        if (c.column == 0) {
            // The slack is there because glyph boxes differ in shape, so their joint middle need
            // not be exactly the middle of the line.
            EXPECT_NEAR(cx, 0, 8);
        }
        if (c.column < 0) {
            EXPECT_LT(b.x, box.x + 20);
        }
        if (c.column > 0) {
            // The right edge is at 300, so the text has to reach past 280; text left in the middle
            // would fail.
            EXPECT_GT(b.x + b.width, box.x + box.width - 20);
        }
        if (c.row == 0) {
            EXPECT_NEAR(cy, 0, 12);
        }
        if (c.row > 0) {
            EXPECT_GT(b.y + b.height, box.y + box.height - 30);
        }
        if (c.row < 0) {
            EXPECT_LT(b.y, box.y + 30);
        }
        // Holds for each alignment: glyphs may stick out of the box sideways by at most 8 units.
        EXPECT_GE(b.x, box.x - 8);
        EXPECT_LE(b.x + b.width, box.x + box.width + 8);
    }
}

TEST(Text, LongLinesWrapAtSpacesAndLineFeedsBreak) {
    Text t;
    t.fontSize = 50;
    t.text = "Throw the pie at every target on the stage";
    std::vector<Text::PlacedGlyph> one, wrapped;
    t.wrap = false;
    // At 4000 units the sentence has ample room, which gives a glyph count to compare the wrapped
    // layout with.
    t.Layout({0, 0, 4000, 400}, one);
    t.wrap = true;
    t.Layout({0, 0, 500, 400}, wrapped);
    EXPECT_EQ(one.size(), wrapped.size());  // the same glyphs, spaces dropped at breaks only
    const Rect b = Bounds(wrapped);
    EXPECT_LE(b.width, 505);
    EXPECT_GT(b.height, 100);  // more than one line
    t.text = "Coins\nx2";
    std::vector<Text::PlacedGlyph> lines;
    t.Layout({0, 0, 4000, 400}, lines);
    // Five glyphs for "Coins" and two for "x2": the line feed places none, so index 5 is the "x".
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_LT(lines[5].origin.y, lines[0].origin.y - 30);  // "x" on the line below
}

TEST(Text, BestFitShrinksUntilTheTextFits) {
    Text t;
    t.text = "A rather long message for a small box";
    t.fontSize = 80;
    t.bestFit = true;
    t.minSize = 10;
    std::vector<Text::PlacedGlyph> glyphs;
    // Layout returns the font size it settled on. It must lie below the requested 80, which is too
    // big for this box, and not below minSize.
    const float used = t.Layout({0, 0, 300, 60}, glyphs);
    EXPECT_LT(used, 80);
    EXPECT_GE(used, 10);
    const Rect b = Bounds(glyphs);
    EXPECT_LE(b.width, 302);
    EXPECT_LE(b.height, 62);
}

TEST(Text, BrokenUtf8ShowsAReplacementInsteadOfFailing) {
    // The byte C3 announces a two-byte character, but E2 is not a continuation byte. The decoder
    // has to replace C3 alone and start again at E2, so the euro sign after it survives: "o", "k",
    // U+FFFD, U+20AC make four.
    const std::u32string decoded = engine::DecodeUtf8(std::string("ok\xC3", 3) + "\xE2\x82\xAC");
    ASSERT_EQ(decoded.size(), 4u);
    EXPECT_EQ(decoded[2], 0xFFFDu);
    EXPECT_EQ(decoded[3], 0x20ACu);
    Text t;
    // Neither byte can occur in valid UTF-8, and each gets its own replacement glyph instead of
    // the pair sharing one.
    t.text = "\xFF\xFE";
    std::vector<Text::PlacedGlyph> glyphs;
    t.Layout({0, 0, 400, 100}, glyphs);
    EXPECT_EQ(glyphs.size(), 2u);
}

TEST(Image, FillAmountShapesTheGeometry) {
    UiWorld ui;
    // 400 wide and centred on the 1080 canvas, so the bar spans x = 340 to 740.
    auto* rt = ui.Rect("Bar", nullptr, {400, 100});
    auto* image = rt->sceneObject().AddComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    // Collects and populates from scratch on each call, so a change to the image's fields shows up
    // in the next mesh.
    auto build = [&] {
        std::vector<engine::UiNode> nodes;
        engine::CollectCanvas(*ui.canvas, nodes);
        engine::UiMesh mesh;
        for (const auto& n : nodes) n.graphic->Populate(mesh, n);
        return mesh;
    };
    image->fillMethod = engine::FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    engine::UiMesh bar = build();
    ASSERT_EQ(bar.vertices.size(), 4u);
    float maxX = 0;
    for (const auto& v : bar.vertices) maxX = std::max(maxX, v.position.x);
    // A quarter of 400 is 100, measured from the left edge at 340.
    EXPECT_NEAR(maxX, 340 + 100, 0.01f);
    image->fillAmount = 0.0f;
    EXPECT_TRUE(build().vertices.empty());
    image->fillMethod = engine::FillMethod::Radial360;
    image->fillAmount = 0.5f;
    engine::UiMesh half = build();
    // Makes sure there is geometry, because the loop below would pass on an empty mesh.
    ASSERT_GT(half.vertices.size(), 3u);
    // Clockwise from the bottom: the left half of the box.
    for (const auto& v : half.vertices) EXPECT_LE(v.position.x, 540.01f);
    image->color.a = 0.0f;
    EXPECT_TRUE(build().vertices.empty());  // invisible graphics cost nothing
}

TEST(Image, SlicedSpritesKeepTheirCornersAndStretchTheMiddle) {
    UiWorld ui;
    auto* rt = ui.Rect("Panel", nullptr, {400, 200});
    auto* image = rt->sceneObject().AddComponent<engine::Image>();
    image->sprite = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(64, 64));
    // A 16 texel border on a 64 texel texture puts the inner edge at u = 16 / 64 = 0.25.
    image->sprite->border = {16, 16, 16, 16};
    image->type = engine::ImageType::Sliced;
    std::vector<engine::UiNode> nodes;
    engine::CollectCanvas(*ui.canvas, nodes);
    engine::UiMesh mesh;
    // The panel is the only graphic on this canvas, so its node is the first.
    nodes[0].graphic->Populate(mesh, nodes[0]);
    // Three columns by three rows, and each piece has four vertices of its own rather than sharing
    // them with its neighbours.
    ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
    // The first piece is the bottom-left corner: 16 x 16 units showing the texture's 16 x 16 corner.
    EXPECT_NEAR(mesh.vertices[2].position.x - mesh.vertices[0].position.x, 16, 1e-3f);
    EXPECT_NEAR(mesh.vertices[2].uv.x, 0.25f, 1e-4f);
}
