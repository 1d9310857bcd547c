// The title screen (the first level waiting behind it) and the busiest stage
// of a level during play, each drawn windowed at 720 x 1280 by the whole game
// loop, beside a bare clear-and-present frame of the same window (see
// FrameRatio.h for how to run it pinned).
#include <filesystem>
#include <memory>
#include <string>

#include "FrameRatio.h"
#include "ads/ServiceSettings.h"
#include "app/Viewer.h"
#include "data/GameConstant.h"
#include "engine/Script.h"
#include "engine/assets/PackageStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "framework/AssetBundlePath.h"
#include "framework/PartManager.h"
#include "game/GameComponents.h"
#include "game/parts/PartDefinitions.h"
#include "game/parts/Parts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh save directory for each run, so the start-up is a first run's.
std::string FreshSaveDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / (std::string("pie-bench-") + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The game's windowed set-up: paths, services, the GL renderer, physics, components.
struct Game {
    engine::SdlPlatform* window = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PhysicsWorld> physics;

    bool Open(const char* name) {
        engine::AudioDevice::UseNull();
        engine = frame_ratio::OpenWindowedEngine(window);
        if (!engine) return false;
        auto renderer = std::make_unique<engine::GlRenderer>([this](int& w, int& h) {
            w = window->drawableWidth();
            h = window->drawableHeight();
        });
        if (!renderer->ok()) return false;
        engine->setRenderer(std::move(renderer));
        engine::World& world = engine->world();
        world.paths().privateDir = FreshSaveDir(name);
        world.paths().dataDir = world.paths().privateDir + "/no-packages";  // the built-in store
        world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
        ads::ServiceSettings::current() = ads::ResolveServiceSettings("instant", true, false, world.paths().privateDir);
        // Loads finish in the frame they start, so the same frame shows the same moment in every run.
        world.packages().setRunInline(true);
        world.packages().SetPackageLocator([&world](std::string_view packagePath) {
            return Kelvo::AssetBundlePath::GetStreamingLoadPath(packagePath, world.paths().dataDir);
        });
        physics = std::make_unique<engine::PhysicsWorld>(world);
        engine->SetPhysics(physics.get());
        RegisterGameComponents();
        return true;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame(kFrame);
    }
};

void BM_TitleScreen(benchmark::State& state) {
    Game game;
    if (!game.Open("title")) {
        state.SkipWithError("no display or no GL renderer");
        return;
    }
    engine::World& world = game.engine->world();
    RegisterGameParts();
    world.CreateObject("GameConstant")->AddComponent<GameConstant>();
    world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    auto* parts = world.CreateObject("PartManager")->AddComponent<Kelvo::PartManager>();
    parts->startPart = PartDefinitions::Name(PartDefinitions::ePart::Logo);
    // A first run: agree to the policy, then wait for the title.
    std::string error;
    auto commands = engine::ParseScript(
        "waitfor menu_open menu=Canvas_Policy timeout=60\n"
        "tap Canvas_Policy/Root/Panel/Button_Agree\n"
        "waitfor title_ready timeout=30\n",
        error);
    auto script = std::make_unique<engine::ScriptPlayer>(world, std::move(*commands));
    script->SetLocator([](engine::SceneObject& target) { return engine::LocateOnScreen(target); });
    game.engine->setScript(std::move(script));
    for (int i = 0; i < 3600 && !game.engine->script()->finished(); ++i) game.Frames(1);
    if (game.engine->script()->failed() || !game.engine->script()->finished()) {
        state.SkipWithError("the title did not come up");
        return;
    }
    game.Frames(120);  // the title's own entrance settles
    frame_ratio::TimeFrames(state, "title", [&] { game.Frames(1); });
}

// The level viewer plays Level_003 by itself on the game camera; its fourth stage
// is the busiest (most characters, three throws, pies in flight, paint and falls).
void BM_PlayStage(benchmark::State& state) {
    Game game;
    if (!game.Open("play")) {
        state.SkipWithError("no display or no GL renderer");
        return;
    }
    if (!app::BuildViewer(game.engine->world(), "Level_003")) {
        state.SkipWithError("the level viewer did not build");
        return;
    }
    game.Frames(820);  // the fourth stage's first throw comes at frame 832, its end at 1232
    frame_ratio::TimeFrames(state, "play_stage4", [&] { game.Frames(1); });
}

BENCHMARK(frame_ratio::BareFrame)->Name("BM_BareFrame")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK(BM_TitleScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK(BM_PlayStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(410);

}  // namespace

int main(int argc, char** argv) { return frame_ratio::Main(argc, argv); }
