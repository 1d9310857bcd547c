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

constexpr int kSize = 128;
constexpr float kOutline = 0.1f;

float Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, Segment(p, v[j], v[i]));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

Shape Circle(Vec2 c, float r) {
    return [c, r](Vec2 p) { return glm::length(p - c) - r; };
}
Shape Ellipse(Vec2 c, Vec2 r) {
    // Close enough to a distance for shapes this round.
    return [c, r](Vec2 p) {
        const Vec2 q = (p - c) / r;
        return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
    };
}
Shape Line(Vec2 a, Vec2 b, float width) {
    return [a, b, width](Vec2 p) { return Segment(p, a, b) - width; };
}
Shape Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) { return PolygonDistance(p, points); };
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
        const float a = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / static_cast<float>(tips));
        const float r = i % 2 ? inner : outer;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

// An outline (ink unless told), the white body, then ink details on top.
void Add(const std::string& name, const Shape& body, const Shape& details = {},
         engine::Color edge = engine::palette::kInk, float outline = kOutline) {
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    texture->name = name;
    const float pixel = 2.0f / kSize;
    const engine::Color ink = edge, white = engine::palette::kWhite;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vec2 p((x + 0.5f) * pixel - 1.0f, (y + 0.5f) * pixel - 1.0f);
            const float d = body(p);
            const float outer = std::clamp(0.5f - (d - outline) / pixel, 0.0f, 1.0f);
            float inner = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            if (details) inner *= 1.0f - std::clamp(0.5f - details(p) / pixel, 0.0f, 1.0f);
            const engine::Color rgb = ink * (1.0f - inner) + white * inner;
            texture->SetPixel(x, y, engine::Color(rgb.r, rgb.g, rgb.b, outer));
        }
    auto sprite = engine::Sprite::FromTexture(texture, name);
    sprite->pixelsPerUnit = kSize;
    engine::SpriteLibrary::Add(std::move(sprite));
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
               Circle({-0.1f, -0.78f}, 0.12f), Circle({0.78f, -0.1f}, 0.12f)}));
}
