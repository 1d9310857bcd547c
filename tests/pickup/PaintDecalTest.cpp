/*
 * Paints splats onto mesh parts through a projector and reads the result back from the parts'
 * materials, pixel by pixel. The scene tests go through one fixture that sets up the projector,
 * its paint and its aim; a hit then binds a table entry to the character, gives each painted part
 * a square of that entry's texture and sets texture and square on the part's materials. The table
 * is static and outlives a test, so the fixture resets it at both ends. Further tests exercise the
 * projection into a texture directly and the allocator of squares without any scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PickupWorld.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintProjection.h"
#include "game/pickup/PaintAtlas.h"
#include "game/pickup/PaintDecal.h"

namespace {

using engine::Color;
using engine::Vec3;

// Count divides by the red channel, so a test colour needs a red above zero. With red at 1 the
// quotient is the shade itself.
const Color kStrawberry(1.0f, 0.353f, 0.478f, 1.0f);

// The destructor's body runs before the members are destroyed, so the table is reset while the
// world and its painted parts still exist.
struct Painting {
    PickupWorld w;
    engine::SceneObject* paintNode;
    PaintDecal* decal;
    engine::Projector* projector;
    std::shared_ptr<engine::Material> paint = std::make_shared<engine::Material>("pie_paint");

    Painting() {
        PaintDecal::ResetRenderTexture();
        paintNode = w.world.CreateObject("Paint");
        projector = paintNode->AddComponent<engine::Projector>();
        // Seen from the default aim at z = -1, these planes reach from z = -0.95 to z = 1. Parts
        // placed outside that range cannot be hit.
        projector->nearClipPlane = 0.05f;
        projector->farClipPlane = 2.0f;
        decal = paintNode->AddComponent<PaintDecal>();
        paint->setColor(kStrawberry);
        decal->SetDecalMaterial(paint);
        Aim({0, 1, -1});
        w.Frame();
    }
    ~Painting() { PaintDecal::ResetRenderTexture(); }

    // The projector looks along +z from `from`.
    void Aim(Vec3 from) { paintNode->transform().setPosition(from); }

    engine::MeshRenderer* Part(const std::string& name, Vec3 at, engine::SceneObject* parent = nullptr,
                               float size = 0.5f) {
        engine::SceneObject* o = w.world.CreateObject(name, parent);
        o->transform().setPosition(at);
        o->transform().setLocalScale(Vec3(size));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Sphere);
        // Two materials per part let the tests check that paint is set on both and not just on the
        // first.
        r->materials = {std::make_shared<engine::Material>(name + "_body"),
                        std::make_shared<engine::Material>(name + "_tint", "Rim")};
        return r;
    }
    // Entries bound to a part (the table is shared by every test of the run).
    static int Bound() {
        // Freed entries stay in the table, so its size says nothing about how many characters are
        // painted; only the entries in use are counted.
        int n = 0;
        for (const RenderTextureSet& e : PaintDecal::table()) n += !e.isFree();
        return n;
    }
    static std::shared_ptr<engine::Texture> Decal(const engine::MeshRenderer* r) {
        // Null as long as the part is unpainted. Only the first material is read, so tests that
        // care about the second check it themselves.
        return r->materials[0]->GetTexture("_DecalTex");
    }
    // The square of the paint atlas a part's materials read (x, y, size in pixels).
    static PaintSquare Square(const engine::MeshRenderer* r) {
        const auto texture = Decal(r);
        // Scale is in x and y, offset in z and w. For a 256 pixel texture and a 128 pixel square
        // at x = 64, the offset is 65/256 and the scale 126/256, which the lines below turn back
        // into 64 and 128. The part must already be painted, as the texture's width is needed.
        const engine::Vec4 st = r->materials[0]->GetVector("_DecalTex_ST");
        const float edge = static_cast<float>(texture->width());
        // The part's coordinates lie a pixel inside its square.
        return {static_cast<int>(std::lround(st.z * edge)) - 1, static_cast<int>(std::lround(st.w * edge)) - 1,
                static_cast<int>(std::lround(st.x * edge)) + 2};
    }
    // Painted pixels, and how many of them are not the paint's colour (the splat
    // shades it darker towards its rim, never to another colour). The paint is
    // stored premultiplied.
    static std::pair<int, int> Count(const engine::Texture& t, const Color& colour,
                                     PaintSquare in = {0, 0, 1 << 20}) {
        int painted = 0, other = 0;
        // The default square is far larger than any texture here; clamping to the texture's size
        // makes it mean the whole texture.
        for (int y = std::max(0, in.y); y < std::min(t.height(), in.y + in.size); ++y)
            for (int x = std::max(0, in.x); x < std::min(t.width(), in.x + in.size); ++x) {
                Color c = t.GetPixel(x, y);
                if (c.a <= 0.0f) continue;
                // Counted before the faintness check, so a faint pixel adds to the painted total
                // but can never count as a wrong colour.
                ++painted;
                if (c.a < 0.3f) continue;  // too faint to tell its colour after rounding
                c = Color(c.r / c.a, c.g / c.a, c.b / c.a, c.a);
                // The shade is taken from red, and green and blue must follow it. Strawberry
                // shaded to 0.8 reads (0.8, 0.282, 0.382): k is 0.8, and 0.353 * 0.8 and 0.478 *
                // 0.8 give the other two channels. A foreign colour breaks that ratio or leaves
                // the range of k.
                const float k = c.r / colour.r;
                if (k < 0.6f || k > 1.04f || std::abs(c.g - colour.g * k) > 0.05f ||
                    std::abs(c.b - colour.b * k) > 0.05f)
                    ++other;
            }
        return {painted, other};
    }
};

TEST(PaintDecal, AHitPaintsThePiesColourIntoTheStruckPartOnly) {
    Painting p;
    engine::SceneObject* body = p.w.world.CreateObject("Body");
    engine::MeshRenderer* torso = p.Part("Torso", {0, 1, 0}, body);
    engine::MeshRenderer* feet = p.Part("Feet", {0, 0.2f, 0}, body);
    // Passing the root object makes the hit consider the parts below it. The projector is at the
    // torso's height, while the feet are 0.8 lower and outside the splat.
    const int pixels = p.decal->__PaintDecal(body);
    EXPECT_GT(pixels, 0);
    ASSERT_EQ(Painting::Bound(), 1);
    auto painted = Painting::Decal(torso);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(torso->materials[1]->GetTexture("_DecalTex"), painted);  // every material of the part
    EXPECT_EQ(Painting::Decal(feet), nullptr);
    const auto [count, other] = Painting::Count(*painted, kStrawberry);
    EXPECT_GE(count, pixels);  // spread by a pixel to close seams
    EXPECT_EQ(other, 0);
    EXPECT_LT(count, painted->width() * painted->height() / 2) << "a splat, not the whole part";
    ASSERT_NE(p.w.Last("paint"), nullptr);
    // The event names the struck part by its path from the root, which tells equal part names on
    // different characters apart.
    EXPECT_EQ(*p.w.Last("paint")->Find("object"), "Body/Torso");
    EXPECT_EQ(*p.w.Last("paint")->Find("pixels"), std::to_string(pixels));
    EXPECT_FALSE(p.paintNode->activeSelf()) << "the paint node rests after painting";
}

TEST(PaintDecal, ThePaintStaysWithThePartAsItMoves) {
    Painting p;
    engine::MeshRenderer* torso = p.Part("Torso", {0, 1, 0});
    p.decal->__PaintDecal(torso);
    auto painted = Painting::Decal(torso);
    ASSERT_NE(painted, nullptr);
    const auto before = Painting::Count(*painted, kStrawberry);
    torso->transform().setPosition({3, 0.2f, 4});
    torso->transform().setEulerAngles({80, 30, 0});
    EXPECT_EQ(Painting::Decal(torso), painted);
    // Paint lives in the part's own texture space, so moving and turning the part must change
    // neither the bound texture nor a single count in it.
    EXPECT_EQ(Painting::Count(*painted, kStrawberry), before);
}

TEST(PaintDecal, PartsBehindTheStruckSurfaceStayClean) {
    Painting p;
    engine::SceneObject* body = p.w.world.CreateObject("Body");
    engine::MeshRenderer* chest = p.Part("Chest", {0, 1, 0}, body);
    engine::MeshRenderer* hand = p.Part("Hand", {0.15f, 1, 0.05f}, body, 0.2f);  // beside it, as near
    // Its centre is 1.9 from the projector, still within the far plane of 2, so range alone would
    // not keep it clean. It has to be rejected for lying well behind the nearest surface.
    engine::MeshRenderer* back = p.Part("Backpack", {0, 1, 0.9f}, body, 0.3f);   // behind the chest
    p.decal->__PaintDecal(body);
    EXPECT_NE(Painting::Decal(chest), nullptr);
    EXPECT_NE(Painting::Decal(hand), nullptr);
    EXPECT_EQ(Painting::Decal(back), nullptr);
    EXPECT_EQ(Painting::Bound(), 1) << "one paint texture for the character";
}

// Every painted part of a character reads its own square of one texture: the
// squares do not overlap, big parts get big ones, and each part's paint stays in its square.
TEST(PaintDecal, ACharactersPartsShareOneAtlasInSquaresOfTheirOwn) {
    Painting p;
    engine::SceneObject* body = p.w.world.CreateObject("Body");
    std::vector<engine::MeshRenderer*> parts = {
        p.Part("Chest", {0, 1, 0}, body, 0.6f),          p.Part("Hand_L", {-0.3f, 1.1f, -0.05f}, body, 0.16f),
        p.Part("Hand_R", {0.3f, 0.9f, -0.05f}, body, 0.16f), p.Part("Arm", {0.25f, 1.25f, 0}, body, 0.25f),
        p.Part("Belt", {0, 0.8f, -0.02f}, body, 0.3f)};
    // Enlarged so that one hit reaches all five parts; each of them needs paint for the comparison
    // of squares below.
    p.decal->_decal_size = 0.6f;
    ASSERT_GT(p.decal->__PaintDecal(body), 0);
    ASSERT_EQ(Painting::Bound(), 1);
    const auto atlas = Painting::Decal(parts[0]);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width(), p.decal->_resolution);
    EXPECT_EQ(atlas->filterMode, engine::FilterMode::Bilinear);
    std::vector<PaintSquare> squares;
    for (engine::MeshRenderer* r : parts) {
        SCOPED_TRACE(r->sceneObject().name());
        ASSERT_EQ(Painting::Decal(r), atlas);
        EXPECT_EQ(r->materials[1]->GetTexture("_DecalTex"), atlas);
        // Both materials must read the same square, or one of them would show another part's
        // paint.
        EXPECT_EQ(r->materials[1]->GetVector("_DecalTex_ST"), r->materials[0]->GetVector("_DecalTex_ST"));
        const PaintSquare sq = Painting::Square(r);
        EXPECT_GE(sq.x, 0);
        EXPECT_GE(sq.y, 0);
        EXPECT_LE(sq.x + sq.size, atlas->width());
        EXPECT_LE(sq.y + sq.size, atlas->height());
        // Overlap is symmetric, so comparing each square with the earlier ones covers every pair.
        // Two squares are apart when one ends at or before the start of the other on either axis;
        // touching edges are allowed.
        for (const PaintSquare& other : squares)
            EXPECT_TRUE(sq.x + sq.size <= other.x || other.x + other.size <= sq.x || sq.y + sq.size <= other.y ||
                        other.y + other.size <= sq.y)
                << "overlaps another part's square";
        squares.push_back(sq);
    }
    EXPECT_EQ(squares[0].size, p.decal->_resolution / 2) << "the chest is big";
    EXPECT_EQ(squares[1].size, p.decal->_resolution / 8) << "a hand is small";
    // All the paint lies in the parts' squares.
    int inSquares = 0;
    for (const PaintSquare& sq : squares) inSquares += Painting::Count(*atlas, kStrawberry, sq).first;
    // The squares are disjoint, so no pixel is counted twice in the sum. Paint outside them would
    // make the count over the whole atlas larger than the sum.
    EXPECT_EQ(inSquares, Painting::Count(*atlas, kStrawberry).first);
    EXPECT_EQ(Painting::Count(*atlas, kStrawberry).second, 0);
}

// However many parts a character has, its paint takes one texture of a fixed
// size: parts beyond what the atlas holds stay clean instead of growing it.
TEST(PaintDecal, PaintMemoryIsOneAtlasPerCharacter) {
    Painting p;
    engine::SceneObject* body = p.w.world.CreateObject("Body");
    std::vector<engine::MeshRenderer*> parts;
    // A grid seven wide: part 9 is in column 2 of row 1, at x = -0.45 + 0.30 = -0.15 and y = 0.6 +
    // 0.12 = 0.72. The first two parts are big, so they compete with the many small ones for room.
    for (int i = 0; i < 40; ++i)
        parts.push_back(p.Part("Bit_" + std::to_string(i), {-0.45f + 0.15f * (i % 7), 0.6f + 0.12f * (i / 7), 0},
                               body, i < 2 ? 0.5f : 0.16f));
    // Both sizes are raised so that the hit spans the grid. Otherwise parts would stay clean for
    // being out of reach, not because the atlas is full.
    p.projector->orthographicSize = 1.0f;
    p.decal->_decal_size = 1.0f;
    ASSERT_GT(p.decal->__PaintDecal(body), 0);
    EXPECT_EQ(Painting::Bound(), 1);
    // Four bytes per pixel.
    const size_t atlasBytes = static_cast<size_t>(p.decal->_resolution) * p.decal->_resolution * 4;
    size_t bound = 0;
    for (const RenderTextureSet& e : PaintDecal::table()) bound += e.isFree() ? 0 : 1;
    EXPECT_EQ(bound, 1u);
    // Entries left by earlier tests are still in the table, so the limit is one atlas for each
    // entry, not one in total.
    EXPECT_LE(PaintDecal::TextureBytes(), atlasBytes * PaintDecal::table().size());
    int painted = 0;
    for (engine::MeshRenderer* r : parts) painted += Painting::Decal(r) != nullptr;
    // Both limits matter: some parts beyond the first two must get paint, and some must go
    // without.
    EXPECT_GT(painted, 2);
    EXPECT_LT(painted, 40) << "the atlas holds a bounded number of parts";
}

// The paint's edge is soft coverage with the colour premultiplied, so the body
// shader can filter it and cut a smooth edge at any size (one bit of alpha
// gave a pixel-stepped edge).
TEST(PaintDecal, ThePaintsEdgeIsSoftCoverageWithItsColourPremultiplied) {
    Painting p;
    engine::MeshRenderer* torso = p.Part("Torso", {0, 1, 0}, nullptr, 1.0f);
    ASSERT_GT(p.decal->__PaintDecal(torso), 0);
    const auto& t = *Painting::Decal(torso);
    int soft = 0, solid = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Color c = t.GetPixel(x, y);
            if (c.a <= 0.0f) continue;
            if (c.a >= 1.0f) {
                ++solid;
                continue;
            }
            ++soft;
            // The paint's red is 1, so premultiplied red equals coverage times shade and cannot
            // pass alpha. The 0.01 is slack for rounding.
            EXPECT_LE(c.r, c.a + 0.01f) << "premultiplied colour never exceeds its coverage";
        }
    EXPECT_GT(solid, 0) << "the middle of a splat is opaque";
    EXPECT_GT(soft, 0) << "its edge fades";
}

TEST(PaintDecal, PaintingTwiceShowsBothSplatsInOneTexture) {
    Painting p;
    engine::MeshRenderer* torso = p.Part("Torso", {0, 1, 0}, nullptr, 1.0f);
    p.decal->__PaintDecal(torso);
    auto painted = Painting::Decal(torso);
    const int first = Painting::Count(*painted, kStrawberry).first;
    // Moved by 0.3 both ways so that the second splat covers fresh surface as well.
    p.Aim({0.3f, 1.3f, -1});
    p.decal->__PaintDecal(torso);
    EXPECT_EQ(Painting::Decal(torso), painted);
    EXPECT_EQ(Painting::Bound(), 1);
    // A second hit that wiped the first would leave roughly the first count. With 1000 pixels
    // painted at first, more than 1250 are required now.
    EXPECT_GT(Painting::Count(*painted, kStrawberry).first, first + first / 4);
}

TEST(PaintDecal, TwoCharactersGetTextureEach) {
    Painting p;
    engine::MeshRenderer* a = p.Part("A", {0, 1, 0});
    engine::MeshRenderer* b = p.Part("B", {2, 1, 0});
    p.decal->__PaintDecal(a);
    // The parts are two units apart, so the projector has to move for the second hit. They have no
    // common root, and so each counts as a character with an entry of its own.
    p.Aim({2, 1, -1});
    p.decal->__PaintDecal(b);
    ASSERT_NE(Painting::Decal(a), nullptr);
    ASSERT_NE(Painting::Decal(b), nullptr);
    EXPECT_NE(Painting::Decal(a), Painting::Decal(b));
    EXPECT_EQ(Painting::Bound(), 2);
}

TEST(PaintDecal, OpeningALevelClearsAllPaintAndTheNextHitReusesAnEntry) {
    Painting p;
    engine::MeshRenderer* a = p.Part("A", {0, 1, 0});
    engine::MeshRenderer* b = p.Part("B", {2, 1, 0});
    p.decal->__PaintDecal(a);
    p.Aim({2, 1, -1});
    p.decal->__PaintDecal(b);
    const size_t entries = PaintDecal::table().size();
    // Resetting must also take the texture off the parts' materials, because the entry will be
    // cleared and handed to another character while the old parts may still be drawn.
    PaintDecal::ResetRenderTexture();
    EXPECT_EQ(Painting::Decal(a), nullptr);
    EXPECT_EQ(Painting::Decal(b), nullptr);
    ASSERT_EQ(PaintDecal::table().size(), entries) << "entries stay for reuse";
    EXPECT_EQ(Painting::Bound(), 0);

    engine::MeshRenderer* c = p.Part("C", {-2, 1, 0});
    p.Aim({-2, 1.2f, -1});
    const int pixels = p.decal->__PaintDecal(c);
    // An unchanged size shows that a freed entry was taken again and no new one was added.
    EXPECT_EQ(PaintDecal::table().size(), entries);
    auto reused = Painting::Decal(c);
    ASSERT_NE(reused, nullptr);
    // Only the new splat is on it: whatever it held before was cleared.
    const int count = Painting::Count(*reused, kStrawberry).first;
    EXPECT_GE(count, pixels);
    // The splat is widened by a pixel, so it may exceed the projected count somewhat. Three times
    // that count leaves room for this, while leftover paint would push the total up.
    EXPECT_LT(count, pixels * 3);
}

TEST(PaintDecal, APieWithoutPaintPaintsNothing) {
    Painting p;
    p.decal->SetDecalMaterial(nullptr);
    engine::MeshRenderer* torso = p.Part("Torso", {0, 1, 0});
    // Both overloads, for a single renderer and for an object with its parts, have to return
    // early, before an entry is bound or an event logged.
    EXPECT_EQ(p.decal->__PaintDecal(torso), 0);
    EXPECT_EQ(p.decal->__PaintDecal(&torso->sceneObject()), 0);
    EXPECT_EQ(Painting::Decal(torso), nullptr);
    EXPECT_EQ(Painting::Bound(), 0);
    EXPECT_EQ(p.w.Count("paint"), 0);
}

TEST(PaintDecal, APartOutOfReachGetsNoEntry) {
    Painting p;
    // Six units from the projector at z = -1, with the far plane at 2.
    engine::MeshRenderer* far = p.Part("Far", {0, 1, 5});
    const size_t entries = PaintDecal::table().size();
    EXPECT_EQ(p.decal->__PaintDecal(far), 0);
    // Reach must be settled before an entry is looked for, or every miss would make the shared
    // table grow.
    EXPECT_EQ(PaintDecal::table().size(), entries);
    EXPECT_EQ(Painting::Bound(), 0);
}

// The detailed copy is the plain one moved by one pixel along each diagonal.
TEST(PaintDecal, TheDetailedCopySpreadsEachPixelDiagonally) {
    Painting p;
    engine::MeshRenderer* torso = p.Part("Torso", {0, 1, 0});
    ASSERT_GT(p.decal->__PaintDecal(torso), 0);
    const PaintSquare square = Painting::Square(torso);
    auto plain = p.decal->GetClearRT(nullptr);
    auto detailed = p.decal->GetClearRT(nullptr);
    // No source is passed, so both copies depend on the hit above having been painted first. They
    // use the same square size and differ only in the flag.
    p.decal->DrawTexture(*plain, false, {0, 0, square.size});
    p.decal->DrawTexture(*detailed, true, {0, 0, square.size});
    const int w = plain->width(), h = plain->height();
    auto at = [&](int x, int y) {
        // Neighbours outside the texture count as unpainted, which keeps the comparison valid
        // along the borders.
        return x >= 0 && y >= 0 && x < w && y < h && plain->GetPixel(x, y).a > 0.0f;
    };
    int mismatches = 0, painted = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The pixel itself is left out on purpose: a lone painted pixel at (5, 5) gives (4,
            // 4), (6, 4), (4, 6) and (6, 6), but not (5, 5).
            const bool expected =
                at(x - 1, y - 1) || at(x + 1, y - 1) || at(x - 1, y + 1) || at(x + 1, y + 1);
            const bool got = detailed->GetPixel(x, y).a > 0.0f;
            mismatches += expected != got;
            painted += got;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(painted, Painting::Count(*plain, kStrawberry).first);
}

}  // namespace

namespace {

// Half-covered paint landing on a clear texture keeps the paint's own colour
// (blending it with the clear texture's black would leave a dark rim round every splat).
TEST(PaintProjection, SoftEdgesKeepThePaintsColourOnAClearTexture) {
    PickupWorld w;
    engine::SceneObject* node = w.world.CreateObject("Projector");
    node->transform().setPosition({0, 0, -1});
    auto* projector = node->AddComponent<engine::Projector>();
    projector->orthographicSize = 0.3f;
    engine::SceneObject* ball = w.world.CreateObject("Ball");
    auto* renderer = ball->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Sphere);
    // One texel of half coverage, so every pixel the projection reaches should end with the same
    // alpha of 0.5.
    engine::Texture half(1, 1, engine::TextureFormat::RGBA32, Color(1, 1, 1, 0.5f));
    engine::RenderTexture target(64, 64);
    ASSERT_GT(engine::ProjectIntoTextureSpace(*projector, half, *renderer, target, kStrawberry), 0);
    int seen = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color c = target.GetPixel(x, y);
            if (c.a <= 0.0f) continue;
            ++seen;
            // This target holds the plain colour, not the premultiplied one of the character
            // atlas: red stays near 1 although alpha is 0.5.
            EXPECT_NEAR(c.r, kStrawberry.r, 0.01f);
            EXPECT_NEAR(c.g, kStrawberry.g, 0.01f);
            EXPECT_NEAR(c.a, 0.5f, 0.01f);
        }
    EXPECT_GT(seen, 0);
}

}  // namespace

namespace {

// A box's faces each own a part of its texture: paint on the front stays off the sides.
TEST(PaintDecal, PaintOnOneFaceOfABoxStaysOnThatFace) {
    Painting p;
    engine::MeshRenderer* crate = p.Part("Crate", {0, 1, 0}, nullptr, 0.6f);
    // The mesh has to be swapped before the hit, because the paint is laid out by the mesh's own
    // texture coordinates.
    crate->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    ASSERT_GT(p.decal->__PaintDecal(crate), 0);
    const auto& texture = *Painting::Decal(crate);
    const PaintSquare sq = Painting::Square(crate);
    // The front face (towards -z, the projector) is the sixth: the top-right cell of the square.
    int front = 0, elsewhere = 0;
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            if (texture.GetPixel(x, y).a > 0.0f) {
                const int u = x - sq.x, v = y - sq.y;
                // The faces fill three columns by two rows. In a square of 96 pixels the front
                // cell starts at u = 64 and v = 48; two pixels of slack, giving 62 and 46, allow
                // for the inset and the spread of the paint.
                const bool inFront = u >= sq.size * 2 / 3 - 2 && v >= sq.size / 2 - 2 && u < sq.size && v < sq.size;
                (inFront ? front : elsewhere) += 1;
            }
    EXPECT_GT(front, 0);
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace

namespace {

// The two lists run in parallel: given[i] is the size expected for asked[i], so they need the same
// length.
struct AtlasCase {
    const char* name;
    std::vector<int> asked;
    std::vector<int> given;  // 0: none
};

// Squares come in the size asked while there is room, then smaller, then none;
// whatever is given never overlaps.
TEST(PaintAtlas, HandsOutSquaresThatNeverOverlap) {
    // The third case shows the fallback: three squares of 128 and one of 64 leave only 64s in the
    // last quarter, so an ask for 128 gets 64. The fourth shows that a 32 must be cut from a
    // single quarter, leaving three whole ones for the 128s.
    const std::vector<AtlasCase> cases = {
        {"four big fill it", {128, 128, 128, 128, 128}, {128, 128, 128, 128, 0}},
        {"a big one then smaller ones", {128, 64, 64, 32}, {128, 64, 64, 32}},
        {"big asked when only small is left", {128, 128, 128, 64, 128}, {128, 128, 128, 64, 64}},
        {"small ones leave big ones whole", {32, 128, 128, 128}, {32, 128, 128, 128}},
        {"smaller than the smallest gets the smallest", {8}, {32}},
        {"the whole atlas", {256, 32}, {256, 0}},
    };
    for (const AtlasCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An edge of 256 with 32 as the smallest square; a fresh atlas for each case keeps them
        // independent.
        PaintAtlas atlas(256, 32);
        std::vector<PaintSquare> taken;
        for (size_t i = 0; i < c.asked.size(); ++i) {
            const auto sq = atlas.Take(c.asked[i]);
            ASSERT_EQ(sq ? sq->size : 0, c.given[i]) << "ask " << i;
            if (!sq) continue;
            EXPECT_TRUE(sq->x >= 0 && sq->y >= 0 && sq->x + sq->size <= 256 && sq->y + sq->size <= 256);
            for (const PaintSquare& o : taken)
                EXPECT_TRUE(sq->x + sq->size <= o.x || o.x + o.size <= sq->x || sq->y + sq->size <= o.y ||
                            o.y + o.size <= sq->y);
            taken.push_back(*sq);
        }
    }
    PaintAtlas atlas(256, 32);
    // 256 / 32 = 8 squares along each edge, so exactly 64 fit and the next ask must fail.
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(atlas.Take(32));
    EXPECT_FALSE(atlas.Take(32));
    atlas.Clear();
    // Getting the full edge at the origin proves that Clear joined all the small squares into one
    // again.
    EXPECT_EQ(atlas.Take(256), (PaintSquare{0, 0, 256}));
}

}  // namespace
