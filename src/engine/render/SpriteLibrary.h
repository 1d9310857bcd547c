#pragma once
// Sprites by name, for templates ("sprite": "Coin"). The icons every screen
// needs are drawn here in code, in the game's palette: "Circle", "Star",
// "Coin" (gold disc with a star), "Key" (sun-coloured), "Play" (the ad badge),
// "Check" and "Cross". Asset loaders add more under their own names.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class SpriteLibrary {
public:
    // None (the caller logs) when there is no sprite of that name.
    static std::shared_ptr<Sprite> Find(const std::string& name);
    // Adds or replaces the sprite under its name.
    static void Add(std::shared_ptr<Sprite> sprite);
};

}  // namespace engine
