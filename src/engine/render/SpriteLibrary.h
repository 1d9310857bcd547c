#pragma once
// Sprites by name, for templates ("sprite": "Coin"). The icons every screen
// needs are drawn here in code, in the game's palette: "Circle", "Star",
// "Coin" (gold disc with a star), "Key" (sun-coloured), "Play" (the ad badge),
// "Check" and "Cross". Asset loaders add more under their own names.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class SpriteLibrary {
public:
    // None (the caller logs) when there is no sprite of that name.
    static std::shared_ptr<Sprite> Find(const std::string& name);
    // Adds or replaces the sprite under its name.
    static void Add(std::shared_ptr<Sprite> sprite);

    // Drawing sprites in code: layers painted back to front, each a signed
    // distance (negative inside, in half sizes from -1 to 1) and its colour,
    // edges smoothed over a pixel. The sprite is not added to the library.
    using Layer = std::pair<std::function<float(Vec2)>, Color>;
    static std::shared_ptr<Sprite> DrawSprite(const std::string& name, const std::vector<Layer>& layers);
    // Distances for the layers: to a segment, and to a closed polygon (negative inside).
    static float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);
    static float PolygonDistance(Vec2 p, const std::vector<Vec2>& points);
};

}  // namespace engine
