/*
 * Draws icons from signed distance functions and keeps sprites in a map by name. Draw evaluates
 * each layer at the pixel centres, turns distance into coverage and blends the layers into a new
 * texture with a sprite around it. The map is a function-local static that draws the built-in
 * icons on first use, so the first Find or Add pays for that. DrawSprite and the distance helpers
 * never touch the map.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr int kSize = 128;

// Projects p onto the line through a and b and clamps the fraction h to 0..1, so a point beyond an
// end is measured to that end. The two ends must differ, as h is divided by the squared length.
float Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Signed distance to a closed polygon (negative inside).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is covered. With no points the
    // loop is skipped and the result is 1e9, far outside.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, Segment(p, v[j], v[i]));
        // Even-odd test: each edge crossed to the right of p toggles the flag. The first condition
        // rejects horizontal edges, so the division below cannot be by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// Ten points 36 degrees apart, starting straight up at 90 degrees. Even ones lie on the outer
// radius and odd ones on the inner, which gives five tips.
std::vector<Vec2> StarPoints(float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = std::numbers::pi_v<float> * (0.5f + i * 0.2f);
        const float r = i % 2 ? inner : outer;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

// Paints layers back to front; each layer is a distance function (in units of
// the half size, -1..1) and a colour. Edges get one pixel of smoothing.
using Layer = SpriteLibrary::Layer;

std::shared_ptr<Sprite> Draw(const std::string& name, const std::vector<Layer>& layers) {
    auto t = std::make_shared<Texture>(kSize, kSize);
    t->name = name;
    const float pixel = 2.0f / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vec2 p((x + 0.5f) * pixel - 1.0f, (y + 0.5f) * pixel - 1.0f);
            Color out(0.0f);
            for (const auto& [distance, color] : layers) {
                // A distance of 0 covers half the pixel, half a pixel inside covers all of it and
                // half a pixel outside none.
                const float cover = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f) * color.a;
                // Straight alpha "over".
                const float a = cover + out.a * (1.0f - cover);
                // Where nothing has been painted yet a is 0, and the division by it must be
                // skipped.
                if (a > 0.0f) {
                    const Vec3 rgb = (Vec3(color) * cover + Vec3(out) * out.a * (1.0f - cover)) / a;
                    out = Color(rgb, a);
                }
            }
            t->SetPixel(x, y, out);
        }
    auto sprite = Sprite::FromTexture(t, name);
    // 128 pixels to the unit makes each drawn sprite one unit wide.
    sprite->pixelsPerUnit = kSize;
    return sprite;
}

std::map<std::string, std::shared_ptr<Sprite>>& Library() {
    static std::map<std::string, std::shared_ptr<Sprite>> library = [] {
        std::map<std::string, std::shared_ptr<Sprite>> l;
        const auto circle = [](float r, Vec2 c = Vec2(0.0f)) {
            return [r, c](Vec2 p) { return glm::length(p - c) - r; };
        };
        const auto star = [](float outer, float inner) {
            return [pts = StarPoints(outer, inner)](Vec2 p) { return Polygon(p, pts); };
        };
        // Distance to the nearest segment less width, so width is half the line's thickness, and
        // ends and joints come out round.
        const auto stroke = [](std::vector<Vec2> line, float width) {
            return [line = std::move(line), width](Vec2 p) {
                float d = 1e9f;
                for (size_t i = 0; i + 1 < line.size(); ++i)
                    d = std::min(d, Segment(p, line[i], line[i + 1]));
                return d - width;
            };
        };
        l["Circle"] = Draw("Circle", {{circle(0.96f), palette::kWhite}});
        l["Star"] = Draw("Star", {{star(0.97f, 0.42f), palette::kWhite}});
        l["Coin"] = Draw("Coin", {{circle(0.96f), Hex(0xE09A2E)},
                                  {circle(0.8f, {0.0f, 0.04f}), palette::kSun},
                                  {star(0.5f, 0.22f), Hex(0xFFF0B8)}});
        const Color key = palette::kSun, keyEdge = Hex(0xE0A458);
        // Joins four parts by taking the smallest distance. Adding grow to each radius pushes the
        // whole outline out evenly, which is how the rim layer gets its 0.06 margin.
        auto keyShape = [circle, stroke](float grow) {
            auto ring = circle(0.36f + grow, {-0.45f, 0.0f});
            auto shaft = stroke({{-0.2f, 0.0f}, {0.9f, 0.0f}}, 0.11f + grow);
            auto tooth1 = stroke({{0.55f, 0.0f}, {0.55f, -0.32f}}, 0.1f + grow);
            auto tooth2 = stroke({{0.8f, 0.0f}, {0.8f, -0.26f}}, 0.1f + grow);
            return [=](Vec2 p) { return std::min({ring(p), shaft(p), tooth1(p), tooth2(p)}); };
        };
        auto hole = circle(0.16f, {-0.45f, 0.0f});
        auto outerKey = keyShape(0.06f), innerKey = keyShape(0.0f);
        // max with a negated distance cuts that shape out. The rim's hole is 0.06 smaller, radius
        // 0.10 against 0.16, so the edge colour also shows as a ring inside the hole.
        l["Key"] = Draw("Key", {{[=](Vec2 p) { return std::max(outerKey(p), -hole(p) - 0.06f); }, keyEdge},
                                {[=](Vec2 p) { return std::max(innerKey(p), -hole(p)); }, key}});
        l["Play"] = Draw("Play", {{circle(0.96f), palette::kWhite},
                                  {[](Vec2 p) {
                                       return Polygon(p, {{-0.28f, -0.42f}, {-0.28f, 0.42f}, {0.46f, 0.0f}});
                                   },
                                   palette::kStrawberry}});
        l["Check"] = Draw(
            "Check", {{stroke({{-0.62f, 0.02f}, {-0.2f, -0.45f}, {0.66f, 0.5f}}, 0.16f), palette::kWhite}});
        l["Cross"] = Draw("Cross", {{stroke({{-0.55f, -0.55f}, {0.55f, 0.55f}}, 0.16f), palette::kWhite},
                                    {stroke({{-0.55f, 0.55f}, {0.55f, -0.55f}}, 0.16f), palette::kWhite}});
        return l;
    }();
    return library;
}

}  // namespace

std::shared_ptr<Sprite> SpriteLibrary::Find(const std::string& name) {
    auto& library = Library();
    const auto it = library.find(name);
    return it == library.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> SpriteLibrary::DrawSprite(const std::string& name, const std::vector<Layer>& layers) {
    return Draw(name, layers);
}

float SpriteLibrary::SegmentDistance(Vec2 p, Vec2 a, Vec2 b) { return Segment(p, a, b); }

float SpriteLibrary::PolygonDistance(Vec2 p, const std::vector<Vec2>& points) { return Polygon(p, points); }

void SpriteLibrary::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    // std::move is only a cast here: the name is read before the assignment empties the pointer.
    Library()[sprite->name] = std::move(sprite);
}

}  // namespace engine
