#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Script.h"

using namespace engine;

namespace {

struct PhaseLog : Component {
    std::vector<std::string>* log;
    explicit PhaseLog(std::vector<std::string>* l) : log(l) {}
    void FixedUpdate() override { log->push_back("fixed"); }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
    void OnDestroy() override { log->push_back("destroy"); }
};

// One entry per call whatever the time step, so the number of entries is the number of steps.
struct PhysicsLog : PhysicsStepper {
    std::vector<std::string>* log;
    explicit PhysicsLog(std::vector<std::string>* l) : log(l) {}
    void Step(World&, float) override { log->push_back("physics"); }
};

// A window whose picture is lost at one frame, and a renderer that changes it at chosen frames.
struct CountingPlatform : HeadlessPlatform {
    std::vector<std::string>* log;
    int exposeAtPoll = -1;
    int polls = 0;
    explicit CountingPlatform(std::vector<std::string>* l) : log(l) {}
    void PollEvents(Input&) override { ++polls; }
    // Stays true until the next poll, not just for the first call. The default of -1 never
    // matches, since polls counts up from 0.
    bool TakeWindowExposed() override { return polls == exposeAtPoll; }
    void Present() override { log->push_back("present"); }
};

struct ScriptedRenderer : Renderer {
    std::vector<std::string>* log;
    std::vector<bool> changes;  // per frame: whether the picture changed
    size_t frame = 0;
    bool redraw = false;      // asked to copy the frame to the window again
    bool redrawn = false;     // the last frame did
    explicit ScriptedRenderer(std::vector<std::string>* l) : log(l) {}
    void Render(World&) override {
        log->push_back(redraw ? "render (again)" : "render");
        // The request moves into redrawn and is cleared, so one RedrawWindow() covers just the
        // next render.
        redrawn = redraw;
        redraw = false;
        ++frame;
    }
    bool SaveScreenshot(const std::string&) override { return false; }
    // Render() has already counted the frame, so the last one drawn is at frame - 1; a Render()
    // must therefore come before this call. Frames beyond the end of changes count as unchanged.
    bool windowChanged() const override { return redrawn || (frame <= changes.size() && changes[frame - 1]); }
    void RedrawWindow() override { redraw = true; }
};

}  // namespace

TEST(MainLoop, AFrameThatLeftThePictureAsItWasIsNotPresented) {
    std::vector<std::string> log;
    auto platform = std::make_unique<CountingPlatform>(&log);
    platform->exposeAtPoll = 3;
    Engine engine({}, std::move(platform));
    auto renderer = std::make_unique<ScriptedRenderer>(&log);
    renderer->changes = {true, false, false, false};
    engine.setRenderer(std::move(renderer));
    for (int i = 0; i < 4; ++i) engine.RunFrame(0.02f);
    // Frame 1 changes the picture and is presented; frame 2 does not and is only rendered. The
    // third poll reports the window exposed, so frame 3 is copied again and presented although its
    // own entry is false. Frame 4 is back to a plain render.
    EXPECT_EQ(log, (std::vector<std::string>{"render", "present", "render", "render (again)", "present", "render"}));
}

TEST(MainLoop, PhasesRunInOrderEachFrame) {
    std::vector<std::string> log;
    Engine engine({}, std::make_unique<HeadlessPlatform>());
    PhysicsLog physics(&log);
    engine.SetPhysics(&physics);
    // A fixed step as long as the frame gives exactly one step in the first frame; the 0.04 frame
    // further down gives two.
    engine.world().time().setFixedDeltaTime(0.02f);
    SceneObject* object = engine.world().CreateObject("o");
    object->AddComponent<PhaseLog>(&log);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "physics", "update", "late"}));
    log.clear();
    // Destroy() only marks the object: "destroy" is logged after the next frame's physics, not at
    // this call.
    engine.world().Destroy(object);
    engine.RunFrame(0.04f);
    // An object on its way out gets no more hooks but OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"physics", "physics", "destroy"}));
}

TEST(MainLoop, PhysicsFollowsTheScaledClock) {
    struct Case {
        float scale;
        float frame;
        int frames;
        int steps;
    };
    // The expected counts rest on the default fixed step of 0.02. Ten frames of 0.02 at scale 0.5
    // make 0.1 seconds of scaled time, which is 5 steps; at scale 0 no time builds up and no step
    // runs.
    const Case cases[] = {{1.0f, 0.02f, 10, 10}, {0.5f, 0.02f, 10, 5}, {0.0f, 0.02f, 10, 0}, {1.0f, 0.01f, 10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " frame " << c.frame);
        std::vector<std::string> log;
        Engine engine({}, std::make_unique<HeadlessPlatform>());
        PhysicsLog physics(&log);
        engine.SetPhysics(&physics);
        engine.world().time().setTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) engine.RunFrame(c.frame);
        EXPECT_EQ(static_cast<int>(log.size()), c.steps);
        EXPECT_NEAR(engine.world().time().unscaledTime(), c.frame * c.frames, 1e-5);
        EXPECT_NEAR(engine.world().time().time(), c.frame * c.frames * c.scale, 1e-5);
    }
}

TEST(MainLoop, HeadlessRunStopsAtTheFrameLimitOnTheSimulatedClock) {
    EngineConfig config;
    config.headless = true;
    config.maxFrames = 90;
    Engine engine(config, std::make_unique<HeadlessPlatform>());
    // 90 frames at 30 a second make the 3.0 seconds checked below, however fast the frames really
    // run.
    engine.world().time().setTargetFrameRate(30);
    EXPECT_EQ(engine.Run(), 0);
    EXPECT_EQ(engine.world().time().frameCount(), 90);
    EXPECT_NEAR(engine.world().time().unscaledTime(), 3.0, 1e-4);
}

TEST(MainLoop, FailedScriptEndsTheRunWithItsOwnCode) {
    EngineConfig config;
    // A backstop far above the 100 frames allowed below, so a script that never timed out would
    // fail the test instead of hanging it.
    config.maxFrames = 1000;
    Engine engine(config, std::make_unique<HeadlessPlatform>());
    std::string error;
    auto commands = ParseScript("waitfor never_happens timeout=0.5\n", error);
    ASSERT_TRUE(commands) << error;
    engine.setScript(std::make_unique<ScriptPlayer>(engine.world(), std::move(*commands)));
    EXPECT_EQ(engine.Run(), 3);
    EXPECT_LT(engine.world().time().frameCount(), 100);
    EXPECT_NE(engine.script()->error().find("line 1"), std::string::npos);
}
