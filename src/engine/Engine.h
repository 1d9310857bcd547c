#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Platform.h"
#include "engine/World.h"

namespace engine {

class ScriptPlayer;

struct EngineConfig {
    bool headless = false;
    int width = 720;
    int height = 1280;
    int64_t maxFrames = -1;     // stop after this many frames (below 0: no limit)
    double maxSeconds = -1.0;   // stop after this much unscaled time (below 0: no limit)
    uint64_t seed = 1;
    std::string title = "Pie Party";
};

// The main loop. Each frame: input, physics steps (each: physics-step hooks
// with the fixed-step routines first, then the physics world and its contact
// callbacks), per-frame hooks, after-frame hooks, deferred destroys, draw, and present when
// the drawing changed what the window shows.
class Engine {
public:
    Engine(EngineConfig config, std::unique_ptr<Platform> platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return world_; }
    Platform& platform() { return *platform_; }
    Renderer& renderer() { return *renderer_; }
    void setRenderer(std::unique_ptr<Renderer> renderer);
    void SetPhysics(PhysicsStepper* physics) { physics_ = physics; }
    void setScript(std::unique_ptr<ScriptPlayer> script);
    ScriptPlayer* script() { return script_.get(); }

    bool Open();
    // Runs frames until the player quits, a limit is reached or the script ends the run.
    // Returns the process exit code: 0, or 3 when the script failed.
    int Run();
    // One frame with the given unscaled frame time.
    void RunFrame(float unscaledDelta);
    // Frame time a headless run uses: one frame of the target rate, 60 fps when none is set.
    float simulatedFrameTime() const;
    // Windowed runs on the simulated clock too (paced to the target rate), so a
    // tool's show reaches the same moment at the same frame windowed or headless.
    void setSimulatedClock(bool on) { simulatedClock_ = on; }

private:
    bool limitReached() const;
    // One turn of the loop: false once the run is over. `last` is when the last frame began.
    bool LoopFrame(double& last);
    // The exit code once the loop is over.
    int FinishRun();

    EngineConfig config_;
    bool simulatedClock_ = false;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Renderer> renderer_;
    PhysicsStepper* physics_ = nullptr;
    std::unique_ptr<ScriptPlayer> script_;
    World world_;
};

}  // namespace engine
