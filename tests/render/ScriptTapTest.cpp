// "tap PATH" in a script finds the UI object, taps its middle, and the button clicks (headless).
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace {

// Runs a script against a whole headless engine with one button on a canvas. The click listener
// captures this, so the object must stay where it was constructed for as long as the engine runs.
struct ScriptedRun {
    engine::Engine engine{engine::EngineConfig{.headless = true, .width = 720, .height = 1280},
                          std::make_unique<engine::HeadlessPlatform>()};
    int clicks = 0;

    ScriptedRun(const std::string& script, engine::Vec2 buttonPosition) {
        engine::World& world = engine.world();
        world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        auto* canvas = world.CreateObject("Canvas_Policy");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
        auto* root = world.CreateObject("Root", canvas);
        // The button is placed relative to Root, so Root has to fill the canvas for buttonPosition
        // to count from the middle of the screen.
        root->AddComponent<engine::RectTransform>()->Stretch();
        auto* button = world.CreateObject("Button_Agree", root);
        auto* rt = button->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {300, 140};
        rt->anchoredPosition = buttonPosition;
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
        std::string error;
        auto commands = engine::ParseScript(script, error);
        EXPECT_TRUE(commands) << error;
        auto player = std::make_unique<engine::ScriptPlayer>(world, std::move(*commands));
        // The player gets its way of turning an object into a screen point from here.
        // LocateOnScreen gives no point for an inactive object, which is how a tap on a hidden one
        // can be noticed.
        player->SetLocator([](engine::SceneObject& o) { return engine::LocateOnScreen(o); });
        engine.setScript(std::move(player));
    }
    // Steps by the engine's simulated frame time, so the outcome depends on the number of frames,
    // not on the speed of the machine.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(engine.simulatedFrameTime());
    }
};

}  // namespace

TEST(ScriptTap, TapOnAPathClicksTheButtonThere) {
    // The button is off centre on purpose of the check: a tap that merely went to the middle of
    // the screen would miss it.
    ScriptedRun run("wait 2\ntap Canvas_Policy/Root/Button_Agree\nwait 2\n", {200, -500});
    run.Run(10);
    EXPECT_EQ(run.clicks, 1);
    EXPECT_FALSE(run.engine.script()->failed()) << run.engine.script()->error();
}

TEST(ScriptTap, TapBesideTheButtonDoesNothing) {
    // Plain coordinates need no object lookup; (20, 20) is in a corner, far from the centred
    // button.
    ScriptedRun run("tap 20 20\nwait 2\n", {0, 0});
    run.Run(10);
    EXPECT_EQ(run.clicks, 0);
}

TEST(ScriptTap, TapOnAHiddenObjectFailsTheScript) {
    ScriptedRun run("tap Canvas_Policy/Root/Button_Agree\n", {0, 0});
    // Hidden after construction but before the first frame, so the script is already loaded when
    // its target disappears. The script has to report failure instead of passing over the tap.
    run.engine.world().Find("Canvas_Policy/Root/Button_Agree")->SetActive(false);
    run.Run(3);
    EXPECT_TRUE(run.engine.script()->failed());
    EXPECT_EQ(run.clicks, 0);
}
