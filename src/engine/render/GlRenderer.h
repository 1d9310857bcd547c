#pragma once
// Draws the world with OpenGL 3.3 core into the current context: cameras in
// depth order (into the screen or their render textures), each followed by
// its canvases, then the overlay canvases. The frame is drawn off screen and
// copied to the window, so a screenshot can read the last frame at any time.
#include <functional>
#include <memory>
#include <string>

#include "engine/Platform.h"

namespace engine {

class GlRenderer : public Renderer {
public:
    // Size of the window's drawable in pixels (may differ from the window size on dense screens).
    using DrawableSize = std::function<void(int& width, int& height)>;

    explicit GlRenderer(DrawableSize drawableSize);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the context cannot run the shaders (the log says why).
    bool ok() const;

    void Render(World& world) override;
    bool SaveScreenshot(const std::string& path) override;
    bool windowChanged() const override;
    void RedrawWindow() override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
