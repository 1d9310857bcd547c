#pragma once
// Headless runs draw nothing per frame; a screenshot asked for by a script or
// --screenshot is drawn on the CPU from the current scene (sky, cartoon-lit
// meshes and the canvases), so tests can look at what a player would see.
#include <string>

#include "engine/Platform.h"

namespace engine {

class HeadlessRenderer : public Renderer {
public:
    void Render(World& world) override { world_ = &world; }
    bool SaveScreenshot(const std::string& path) override;

private:
    World* world_ = nullptr;
};

class Texture;
// Draws the world as the screen would show it into an RGBA texture of the screen's size.
void DrawWorldOnCpu(World& world, Texture& target);

}  // namespace engine
