#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Platform.h"

namespace engine {

// The game in a web page (WebAssembly): a WebGL 2 context on the page's canvas, its touches
// (one at a time, the single touch) and mouse, keys (Escape and the page's back gesture are the
// back key), page hidden and shown as going to the background and back, and the loop on the
// browser's frame callback so that the page's thread never waits.
//
// The game's screen fills the canvas's box at the device's pixel ratio, capped so that a dense
// phone screen does not cost the frame rate; where the browser draws on the CPU the canvas holds
// fewer pixels than the screen, and the picture is scaled up to it.
class BrowserPlatform : public Platform {
public:
    BrowserPlatform() = default;
    ~BrowserPlatform() override;

    bool Open(int width, int height, const std::string& title) override;
    void PollEvents(Input& input) override;
    double nowSeconds() override;
    void SleepSeconds(double) override {}
    void Present() override {}  // the browser shows the canvas when the frame callback returns
    bool headless() const override { return false; }
    bool canWait() const override { return false; }
    bool TakeWindowExposed() override;
    void RunLoop(std::function<bool()> frame, std::function<void()> finished) override;

    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }

    // Called by the page's event callbacks (they are registered in Open).
    void QueueEvent(const InputEvent& event) { pending_.push_back(event); }
    void QueueTouch(InputEvent::Type type, long id, float cssX, float cssY);
    void QueuePointer(InputEvent::Type type, float cssX, float cssY);
    void Resize();
    void StepLoop();

private:
    std::vector<InputEvent> pending_;
    std::function<bool()> frame_;
    std::function<void()> finished_;
    int width_ = 0, height_ = 0;              // the canvas: what the renderer draws
    int screenWidth_ = 0, screenHeight_ = 0;  // the game's screen: touches and layout
    double scale_ = 1.0;                      // screen pixels per CSS pixel
    double maxPixelRatio_ = 1.0;              // canvas pixels per CSS pixel at most, by what draws
    long touchId_ = -1;   // the tracked touch; others are ignored until it ends
    bool resized_ = true;
    bool exposed_ = true;
    int context_ = 0;
};

// Fallback when the scene renderer cannot start: the canvas is cleared to the sky colour, so
// the game still runs and says why in the log.
class ClearRenderer : public Renderer {
public:
    explicit ClearRenderer(BrowserPlatform& platform) : platform_(platform) {}
    void Render(World& world) override;
    bool SaveScreenshot(const std::string&) override { return false; }

private:
    BrowserPlatform& platform_;
};

}  // namespace engine
