#pragma once
#include <string>

#include "engine/Platform.h"

struct SDL_Window;

namespace engine {

// Desktop window through SDL2 with an OpenGL 3.3 core context; the mouse is
// the single touch, the Escape key is the phone's back key.
class SdlPlatform : public Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;

    bool Open(int width, int height, const std::string& title) override;
    void PollEvents(Input& input) override;
    double nowSeconds() override;
    void SleepSeconds(double seconds) override;
    void Present() override;
    bool headless() const override { return false; }
    bool TakeWindowExposed() override;

    SDL_Window* window() const { return window_; }
    int drawableWidth() const;
    int drawableHeight() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool exposed_ = true;
};

// Fallback when the scene renderer cannot start (no usable shaders): the window is cleared
// to the sky colour, so the game still runs and says why in the log.
class ClearRenderer : public Renderer {
public:
    explicit ClearRenderer(SdlPlatform& platform) : platform_(platform) {}
    void Render(World& world) override;
    bool SaveScreenshot(const std::string& path) override;

private:
    SdlPlatform& platform_;
};

// Reads the window's last presented frame and writes it as PNG.
bool SaveWindowPng(int width, int height, const std::string& path);

}  // namespace engine
