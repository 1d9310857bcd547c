/*
 * Builds the flat effect pictures from signed distance shapes and registers them in the sprite
 * library. Small builders return a function that gives the distance from a point to a shape's
 * edge; Union merges several of them, and Add stacks the result into coloured layers and hands the
 * drawn sprite over. AddEffectSprites holds the picture data, in coordinates running from about -1
 * to 1 on both axes, and does its work on the first call.
 */
#include "game/pickup/EffectSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/Texture.h"

namespace {

using engine::Vec2;
using Shape = std::function<float(Vec2)>;  // signed distance, negative inside, in half sizes

// In half sizes, so a shape that stays within 0.9 of the centre has room for it: the sparkle's tip
// at 0.86 ends at 0.96 with its outline.
constexpr float kOutline = 0.1f;

Shape Circle(Vec2 c, float r) {
    return [c, r](Vec2 p) { return glm::length(p - c) - r; };
}
Shape Ellipse(Vec2 c, Vec2 r) {
    // Close enough to a distance for shapes this round.
    return [c, r](Vec2 p) {
        // The zero line is exact, but away from it the value falls short along the longer axis, so
        // an outline comes out wider there: with radii 0.84 and 0.58, a point 0.1 past the long
        // end gives about 0.07.
        const Vec2 q = (p - c) / r;
        return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
    };
}
Shape Line(Vec2 a, Vec2 b, float width) {
    return [a, b, width](Vec2 p) { return engine::SpriteLibrary::SegmentDistance(p, a, b) - width; };
}
Shape Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) { return engine::SpriteLibrary::PolygonDistance(p, points); };
}
Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](Vec2 p) {
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
    };
}
std::vector<Vec2> StarPoints(int tips, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < tips * 2; ++i) {
        // Starts at the top and steps by pi / tips, alternating the radii: four tips give eight
        // points 45 degrees apart, an outer one at 90 degrees, then an inner one at 135.
        const float a = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / static_cast<float>(tips));
        const float r = i % 2 ? inner : outer;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

// An outline (ink unless told), the white body, then ink details on top.
void Add(const std::string& name, const Shape& body, const Shape& details = {},
         engine::Color edge = engine::palette::kInk, float outline = kOutline) {
    // Subtracting the outline grows the body by that width; the white body drawn over it leaves
    // just the rim in the edge colour.
    std::vector<engine::SpriteLibrary::Layer> layers = {
        {[body, outline](Vec2 p) { return body(p) - outline; }, edge}, {body, engine::palette::kWhite}};
    if (details) layers.push_back({details, engine::palette::kInk});
    engine::SpriteLibrary::Add(engine::SpriteLibrary::DrawSprite(name, layers));
}

}  // namespace

void AddEffectSprites() {
    static bool done = false;
    if (done) return;
    done = true;
    Add("Note",
        Union({Ellipse({-0.32f, -0.52f}, {0.34f, 0.26f}), Line({-0.02f, -0.5f}, {-0.02f, 0.8f}, 0.08f),
               Line({-0.02f, 0.8f}, {0.5f, 0.42f}, 0.09f)}));
    Add("Heart", Union({Circle({-0.36f, 0.22f}, 0.44f), Circle({0.36f, 0.22f}, 0.44f),
                        Polygon({{-0.78f, 0.08f}, {0.78f, 0.08f}, {0.0f, -0.82f}})}));
    Add("Bubble",
        Union({Ellipse({0.0f, 0.12f}, {0.84f, 0.58f}),
               Polygon({{-0.55f, -0.2f}, {-0.1f, -0.3f}, {-0.72f, -0.84f}})}),
        Union({Circle({-0.38f, 0.12f}, 0.11f), Circle({0.0f, 0.12f}, 0.11f), Circle({0.38f, 0.12f}, 0.11f)}));
    // The triangle's lower corners lie just inside the circle (0.503 from its centre, radius
    // 0.52), so the sides leave it without a notch.
    Add("Drop",
        Union({Circle({0.0f, -0.3f}, 0.52f), Polygon({{-0.47f, -0.12f}, {0.47f, -0.12f}, {0.0f, 0.86f}})}));
    Add("Exclamation", Union({Polygon({{-0.2f, 0.86f}, {0.2f, 0.86f}, {0.1f, -0.25f}, {-0.1f, -0.25f}}),
                              Circle({0.0f, -0.64f}, 0.17f)}));
    Add("Bell",
        Union({Circle({0.0f, 0.18f}, 0.5f),
               Polygon({{-0.5f, 0.18f}, {0.5f, 0.18f}, {0.72f, -0.42f}, {-0.72f, -0.42f}}),
               Circle({0.0f, -0.6f}, 0.16f), Circle({0.0f, 0.76f}, 0.12f)}),
        Line({-0.62f, -0.3f}, {0.62f, -0.3f}, 0.035f));
    Add("Sparkle", Polygon(StarPoints(4, 0.86f, 0.22f)));
    Add("Splat",
        Union({Circle({0.0f, 0.0f}, 0.52f), Circle({0.55f, 0.3f}, 0.22f), Circle({-0.5f, 0.42f}, 0.2f),
               Circle({0.42f, -0.55f}, 0.2f), Circle({-0.6f, -0.35f}, 0.24f), Circle({0.05f, 0.72f}, 0.14f),
               Circle({-0.1f, -0.78f}, 0.12f), Circle({0.78f, -0.1f}, 0.12f)}),
        // Cream: a thin crust-coloured edge instead of ink, so a burst reads as cream, not smoke.
        {}, engine::Hex(0xE8C9A0), 0.05f);
}
