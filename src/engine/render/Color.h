#pragma once
// Colours are linear RGBA floats in 0..1 held in a 4-vector, so tweens blend
// them channel by channel like any other vector.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

using Color = Vec4;

// 0xRRGGBB with a separate alpha, the way the palette is written down.
constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                 alpha);
}

// The game's palette.
namespace palette {
inline constexpr Color kCream = Hex(0xFFF4DC);
inline constexpr Color kCrust = Hex(0xE0A458);
inline constexpr Color kStrawberry = Hex(0xFF5A7A);
inline constexpr Color kMint = Hex(0x4ED6B5);
inline constexpr Color kSky = Hex(0x7FD3FF);
inline constexpr Color kSun = Hex(0xFFD34E);
inline constexpr Color kInk = Hex(0x2B2140);
inline constexpr Color kWhite = Hex(0xFFFFFF);
}  // namespace palette

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
