/*
 * Drives the game frame by frame. Run hands the platform's loop two callbacks, one that plays a
 * turn and one that settles the exit code. A turn checks the stop conditions, paces itself, picks
 * a frame time and passes it to RunFrame. Calling RunFrame directly skips the pacing and the
 * limits.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Script.h"

namespace engine {

Engine::Engine(EngineConfig config, std::unique_ptr<Platform> platform)
    : config_(std::move(config)), platform_(std::move(platform)), renderer_(std::make_unique<NullRenderer>()) {
    world_.MakeCurrent();
    world_.Seed(config_.seed);
    world_.input().SetScreenSize(config_.width, config_.height);
}

// world_ is declared after script_ and would be destroyed before it; the reset lets the script go
// while the world still exists.
Engine::~Engine() { script_.reset(); }

void Engine::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Null falls back to NullRenderer, so renderer_ can be used without a check.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Engine::setScript(std::unique_ptr<ScriptPlayer> script) {
    script_ = std::move(script);
    // The callback looks up renderer_ when it runs, so a renderer set later is the one that takes
    // the screenshot.
    if (script_)
        script_->SetScreenshot([this](const std::string& path) { return renderer_->SaveScreenshot(path); });
}

bool Engine::Open() { return platform_->Open(config_.width, config_.height, config_.title); }

float Engine::simulatedFrameTime() const {
    const int fps = world_.time().targetFrameRate() > 0 ? world_.time().targetFrameRate() : 60;
    return 1.0f / static_cast<float>(fps);
}

bool Engine::limitReached() const {
    const Time& time = world_.time();
    if (config_.maxFrames >= 0 && time.frameCount() >= config_.maxFrames) return true;
    if (config_.maxSeconds >= 0.0 && time.unscaledTime() >= config_.maxSeconds) return true;
    return false;
}

void Engine::RunFrame(float unscaledDelta) {
    World& w = world_;
    Time& time = w.time();
    time.BeginFrame(unscaledDelta);

    platform_->PollEvents(w.input());
    if (script_) script_->Tick();
    w.input().BeginFrame();

    w.RunStartPhase();
    for (int steps = time.PendingFixedSteps(); steps > 0; --steps) {
        time.BeginFixedStep();
        w.RunFixedUpdatePhase();
        if (physics_) physics_->Step(w, time.fixedDeltaTime());
        time.EndFixedStep();
    }
    w.RunUpdatePhase();
    w.RunLateUpdatePhase();
    w.FlushDestroyed();

    if (platform_->TakeWindowExposed()) renderer_->RedrawWindow();
    renderer_->Render(w);
    if (renderer_->windowChanged()) platform_->Present();
}

int Engine::Run() {
    double last = platform_->nowSeconds();
    int code = 0;
    // Both callbacks refer to locals of this function, so they must not be called after Run
    // returns.
    platform_->RunLoop([this, &last] { return LoopFrame(last); }, [this, &code] { code = FinishRun(); });
    return code;
}

bool Engine::LoopFrame(double& last) {
    if (world_.input().quitRequested() || limitReached()) return false;
    if (script_ && script_->failed()) return false;
    float delta;
    if (platform_->headless()) {
        delta = simulatedFrameTime();
    } else {
        const int fps = world_.time().targetFrameRate();
        if (fps > 0) {
            const double frame = 1.0 / fps;
            if (!platform_->canWait()) {
                // Called at the display's rate: a frame that is not yet due waits for the next
                // call (a few milliseconds early counts as due, as display frames jitter).
                if (platform_->nowSeconds() < last + frame - 0.004) return true;
            } else {
                // Pace the loop to the target rate; sleep most of the wait, spin the rest.
                double wait = last + frame - platform_->nowSeconds();
                // With 10 ms left this sleeps about 9 ms and spins the last one, since a sleep may
                // overrun.
                if (wait > 0.002) platform_->SleepSeconds(wait - 0.001);
                while (platform_->nowSeconds() < last + frame) {
                }
            }
        }
        const double now = platform_->nowSeconds();
        // On the real clock a stall of 2 s counts as 0.25 s, so one long pause cannot demand a
        // burst of simulation.
        delta = simulatedClock_ ? simulatedFrameTime() : static_cast<float>(std::clamp(now - last, 0.0, 0.25));
        // Taken from the clock, not last + frame, so a late frame is not made up by shorter ones.
        last = now;
    }
    RunFrame(delta);
    return true;
}

int Engine::FinishRun() {
    if (script_ && script_->failed()) {
        Log::Error("run failed: ", script_->error());
        return 3;
    }
    return 0;
}

}  // namespace engine
