// Painting happens on render textures that the CPU can read back: clearing by
// copying a texture over them and drawing a texture into a rectangle.
#include <gtest/gtest.h>

#include <set>

#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintProjection.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::Rect;
using engine::RenderTexture;
using engine::Texture;

namespace {

bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Color(tolerance)));
}

// Top half green, bottom half blue: shows which way up a draw came out.
std::shared_ptr<Texture> TwoTone(int size) {
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y, y >= size / 2 ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1));
    t->filterMode = engine::FilterMode::Point;
    return t;
}

int Painted(const Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, y).a > 0.0f;
    return n;
}

}  // namespace

TEST(RenderTexture, CopyOfOneTransparentPixelClearsEverything) {
    RenderTexture rt(32, 32);
    rt.Fill(Color(1, 0, 0, 1));
    Texture clear(1, 1, engine::TextureFormat::RGBA32, Color(0.0f));
    rt.CopyFrom(clear);
    EXPECT_EQ(Painted(rt), 0);
    EXPECT_TRUE(Near(rt.GetPixel(31, 31), Color(0.0f)));
}

TEST(RenderTexture, CopyStretchesTheSourceOverTheWholeTarget) {
    RenderTexture rt(16, 16);
    rt.CopyFrom(*TwoTone(2));
    EXPECT_TRUE(Near(rt.GetPixel(3, 15), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(rt.GetPixel(12, 0), Color(0, 0, 1, 1)));
}

TEST(RenderTexture, DrawIntoRectangleWithTopDownPixelMatrix) {
    RenderTexture rt(16, 16);
    auto source = TwoTone(4);
    // x 2..6, y 2..6 counted from the top.
    rt.DrawTexture(Rect{2, 2, 4, 4}, *source, RenderTexture::PixelMatrix(16, 16, true));
    EXPECT_EQ(Painted(rt), 16);
    // Rows from the top 2..5 are rows 13..10 from the bottom.
    for (int x = 2; x < 6; ++x) {
        EXPECT_TRUE(Near(rt.GetPixel(x, 13), Color(0, 1, 0, 1))) << x;  // the picture's top stays on top
        EXPECT_TRUE(Near(rt.GetPixel(x, 10), Color(0, 0, 1, 1))) << x;
    }
    EXPECT_EQ(rt.GetPixel(1, 13).a, 0.0f);
    EXPECT_EQ(rt.GetPixel(6, 13).a, 0.0f);
    EXPECT_EQ(rt.GetPixel(2, 14).a, 0.0f);
    EXPECT_EQ(rt.GetPixel(2, 9).a, 0.0f);
}

TEST(RenderTexture, DrawIntoRectangleWithBottomUpPixelMatrix) {
    RenderTexture rt(16, 16);
    rt.DrawTexture(Rect{2, 2, 4, 4}, *TwoTone(4), RenderTexture::PixelMatrix(16, 16, false));
    EXPECT_EQ(Painted(rt), 16);
    EXPECT_TRUE(Near(rt.GetPixel(2, 5), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(rt.GetPixel(2, 2), Color(0, 0, 1, 1)));
}

TEST(RenderTexture, DrawsBlendOverWhatIsThere) {
    struct Case {
        Color under, over, expected;
    };
    const Case cases[] = {
        {Color(0, 0, 0, 1), Color(1, 1, 1, 0.5f), Color(0.5f, 0.5f, 0.5f, 1)},
        {Color(0, 0, 0, 0), Color(1, 0, 0, 1), Color(1, 0, 0, 1)},
        {Color(0, 0, 1, 1), Color(1, 0, 0, 0), Color(0, 0, 1, 1)},  // transparent paint leaves it alone
        {Color(0, 0, 0, 0), Color(1, 1, 1, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        RenderTexture rt(4, 4);
        rt.Fill(c.under);
        Texture paint(1, 1, engine::TextureFormat::RGBA32, c.over);
        rt.DrawTexture(Rect{0, 0, 4, 4}, paint, RenderTexture::PixelMatrix(4, 4, true));
        EXPECT_TRUE(Near(rt.GetPixel(1, 1), c.expected))
            << c.over.r << "," << c.over.a << " over " << c.under.a;
    }
}

TEST(RenderTexture, RepeatedDrawsKeepEarlierPaint) {
    RenderTexture rt(16, 16);
    Texture red(1, 1, engine::TextureFormat::RGBA32, Color(1, 0, 0, 1));
    const auto m = RenderTexture::PixelMatrix(16, 16, true);
    rt.DrawTexture(Rect{0, 0, 4, 4}, red, m);
    rt.DrawTexture(Rect{10, 10, 4, 4}, red, m);
    EXPECT_EQ(Painted(rt), 32);
}

TEST(RenderTexture, FourShiftedDrawsSpreadPaintDiagonally) {
    // The seam-closing draw: the same texture at (+-1, +-1) offsets.
    const int w = 16, h = 16;
    Texture splat(w, h);
    splat.filterMode = engine::FilterMode::Point;
    splat.SetPixel(8, 8, Color(1, 1, 1, 1));
    RenderTexture rt(w, h);
    const auto m = RenderTexture::PixelMatrix(w, h, true);
    for (Rect r : {Rect{1, 1, w - 1.0f, h - 1.0f}, Rect{1, -1, w - 1.0f, h - 1.0f},
                   Rect{-1, 1, w - 1.0f, h - 1.0f}, Rect{-1, -1, w - 1.0f, h - 1.0f}})
        rt.DrawTexture(r, splat, m);
    // Each draw is the picture shrunk by a pixel and moved by one, so the
    // single painted pixel lands on neighbouring columns and rows too.
    std::set<int> columns, rows;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rt.GetPixel(x, y).a > 0) {
                columns.insert(x);
                rows.insert(y);
                EXPECT_LE(std::abs(x - 8), 2);
                EXPECT_LE(std::abs(y - 8), 2);
            }
    EXPECT_GE(columns.size(), 2u);
    EXPECT_GE(rows.size(), 2u);
}

TEST(RenderTexture, OneBitAlphaFormatStoresAlphaAsOnOrOff) {
    RenderTexture rt(4, 4, 0, engine::TextureFormat::ARGB1555);
    rt.SetPixel(0, 0, Color(1, 1, 1, 0.3f));
    rt.SetPixel(1, 0, Color(1, 1, 1, 0.7f));
    EXPECT_EQ(rt.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(rt.GetPixel(1, 0).a, 1.0f);
}

TEST(RenderTexture, ChangesMoveTheVersionSoTheGpuCopyIsRefreshed) {
    RenderTexture rt(4, 4);
    const auto before = rt.version();
    rt.DrawTexture(Rect{0, 0, 4, 4}, *Texture::white(), RenderTexture::PixelMatrix(4, 4, true));
    EXPECT_GT(rt.version(), before);
}

TEST(Texture, AlphaOnlyFormatKeepsCoverageAndReadsAsWhite) {
    Texture glyphs(4, 2, engine::TextureFormat::Alpha8, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(glyphs.bytesPerPixel(), 1);
    glyphs.SetPixel(1, 0, Color(0, 0, 0, 1));
    glyphs.mutablePixels()[3 + 4] = 128;  // (3, 1), written the way a glyph baker does
    EXPECT_TRUE(Near(glyphs.GetPixel(0, 0), Color(1, 1, 1, 0)));
    EXPECT_TRUE(Near(glyphs.GetPixel(1, 0), Color(1, 1, 1, 1)));
    EXPECT_TRUE(Near(glyphs.GetPixel(3, 1), Color(1, 1, 1, 0.5f)));
    // Drawn into a colour texture it tints like any other picture.
    RenderTexture rt(4, 2, 0, engine::TextureFormat::Alpha8);
    EXPECT_EQ(rt.bytesPerPixel(), 4);
    glyphs.filterMode = engine::FilterMode::Point;
    rt.DrawTexture(Rect{0, 0, 4, 2}, glyphs, RenderTexture::PixelMatrix(4, 2, false), Color(1, 0, 0, 1));
    EXPECT_TRUE(Near(rt.GetPixel(1, 0), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(rt.GetPixel(0, 0), Color(0, 0, 0, 0)));
}

TEST(Texture, DecodeRejectsGarbageWithoutCrashing) {
    const char junk[] = "not a png";
    EXPECT_EQ(Texture::Decode(junk, sizeof junk, "junk"), nullptr);
}

TEST(PaintProjection, ProjectorPaintsTheFacingSideInTextureSpace) {
    engine::World world;
    auto* body = world.CreateObject("Body");
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Quad);  // faces -z, uv 0..1 over x, y
    auto* projectorObject = world.CreateObject("Projector");
    projectorObject->transform().setPosition({0, 0, -2});  // looks along +z at the quad's front
    auto* projector = projectorObject->AddComponent<engine::Projector>();
    projector->orthographicSize = 0.25f;  // covers the middle half of the quad
    RenderTexture paint(64, 64);
    Texture cream(1, 1, engine::TextureFormat::RGBA32, Color(1, 0.9f, 0.8f, 1));
    const int painted = engine::ProjectIntoTextureSpace(*projector, cream, *renderer, paint);
    EXPECT_NEAR(painted, 32 * 32, 80);
    EXPECT_TRUE(Near(paint.GetPixel(32, 32), Color(1, 0.9f, 0.8f, 1)));
    EXPECT_EQ(paint.GetPixel(4, 4).a, 0.0f);
    EXPECT_EQ(paint.GetPixel(60, 32).a, 0.0f);
    // From behind, the back of the quad is not the painted side.
    projectorObject->transform().setPosition({0, 0, 2});
    projectorObject->transform().setEulerAngles({0, 180, 0});
    RenderTexture back(64, 64);
    EXPECT_EQ(engine::ProjectIntoTextureSpace(*projector, cream, *renderer, back), 0);
}

TEST(PaintProjection, ASplatOnASphereStaysOnTheSideItHit) {
    engine::World world;
    auto* renderer = world.CreateObject("Head")->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Sphere);
    auto* projectorObject = world.CreateObject("Projector");
    // In front of the sphere, looking back at it along -z.
    projectorObject->transform().setPosition({0, 0, 2});
    projectorObject->transform().setEulerAngles({0, 180, 0});
    auto* projector = projectorObject->AddComponent<engine::Projector>();
    projector->orthographicSize = 0.2f;
    RenderTexture paint(128, 128);
    EXPECT_GT(engine::ProjectIntoTextureSpace(*projector, *Texture::white(), *renderer, paint), 50);
    // Sphere u runs around y from its back (-z, u = 0, the seam); its front (+z) is near u = 0.5.
    int front = 0, back = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (paint.GetPixel(x, y).a > 0) (std::abs(x - 64) < 20 ? front : back)++;
    EXPECT_GT(front, 0);
    EXPECT_EQ(back, 0);
}
