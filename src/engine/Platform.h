#pragma once
// What the main loop needs from the machine it runs on. A phone build
// replaces these implementations; nothing above the engine sees them.
#include <functional>
#include <string>

namespace engine {

class Input;
class World;

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool Open(int width, int height, const std::string& title) = 0;
    // Queues what the player did since the last call.
    virtual void PollEvents(Input& input) = 0;
    virtual double nowSeconds() = 0;
    virtual void SleepSeconds(double seconds) = 0;
    virtual void Present() = 0;
    virtual bool headless() const = 0;
    // True once after the window lost its picture (shown, uncovered, resized): the next frame
    // is copied to it again even if nothing in it changed.
    virtual bool TakeWindowExposed() { return false; }
    // False where the loop must never sleep or spin (a web page): a frame not yet due is skipped.
    virtual bool canWait() const { return true; }
    // Calls `frame` until it returns false, then `finished`. A plain loop here; a web page calls
    // `frame` from the browser's frame callback instead, and this returns only when it is over.
    virtual void RunLoop(std::function<bool()> frame, std::function<void()> finished) {
        while (frame()) {
        }
        finished();
    }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(World& world) = 0;
    // Writes the last drawn frame as PNG. False when nothing can be read back.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // False when the last Render left the window's picture as it was: nothing to present.
    virtual bool windowChanged() const { return true; }
    // The window lost its picture: the next Render copies the frame to it again.
    virtual void RedrawWindow() {}
};

// The physics world: one fixed step, including its contact callbacks.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void Step(World& world, float deltaTime) = 0;
};

// Headless runs: no window, a simulated clock that the loop advances itself.
class HeadlessPlatform : public Platform {
public:
    bool Open(int, int, const std::string&) override { return true; }
    void PollEvents(Input&) override {}
    double nowSeconds() override { return 0.0; }
    void SleepSeconds(double) override {}
    void Present() override {}
    bool headless() const override { return true; }
};

class NullRenderer : public Renderer {
public:
    void Render(World&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

}  // namespace engine
