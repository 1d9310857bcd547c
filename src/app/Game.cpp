#include "app/Game.h"

#include <csignal>
#include <filesystem>
#include <memory>

#include "ads/AdShowcase.h"
#include "menus/LoopShowcase.h"
#include "ads/ServiceSettings.h"
#include "app/AutoPlay.h"
#include "app/Viewer.h"
#include "data/GameConstant.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/assets/PackageStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/EventSystem.h"
#include "framework/AssetBundlePath.h"
#include "framework/PartManager.h"
#include "game/GameComponents.h"
#include "game/parts/PartDefinitions.h"
#include "game/parts/Parts.h"

namespace app {
namespace {

std::string ExecutableDir() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

engine::Paths ResolvePaths(const Options& options) {
    engine::Paths paths;
    paths.privateDir = options.saveDir.empty() ? engine::DefaultPrivateDir() : options.saveDir;
    const std::string exeDir = ExecutableDir();
    paths.dataDir = options.dataDir.empty() ? exeDir + "/data" : options.dataDir;
    // The built-in store: content/ beside the binary when installed, else the source tree's.
    paths.contentDir = std::filesystem::is_directory(exeDir + "/content")
                           ? exeDir + "/content"
#ifdef PIE_SOURCE_DIR
                           : std::string(PIE_SOURCE_DIR) + "/content";
#else
                           : exeDir + "/../content";
#endif
    return paths;
}

int RunAndSaveScreenshot(engine::Engine& engine, const Options& options) {
    // The start-up stops the game rather than play on without what it must have (the consent).
    bool stopped = false;
    const int listener = engine.world().events().AddListener([&stopped](const engine::EventLog::Record& record) {
        if (record.event == "startup_stopped") stopped = true;
    });
    const int code = engine.Run();
    engine.world().events().RemoveListener(listener);
    if (code == 0 && !options.screenshot.empty() && !engine.renderer().SaveScreenshot(options.screenshot)) {
        engine::Log::Error("cannot save screenshot '", options.screenshot, "'");
        return 4;
    }
    if (code == 0 && engine.world().events().writeFailed()) return 5;
    if (code == 0 && stopped) return 6;
    return code;
}

}  // namespace

int RunGame(const Options& options) {
    // A file-size limit makes a write fail rather than kill the game: a save that cannot be
    // written is reported and the previous file kept, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // One game per save directory: a second copy would keep a record of its own and the last
    // one to save would put the other's progress back.
    const engine::Paths paths = ResolvePaths(options);
    engine::DirectoryLock save_lock;
    std::string lock_error;
    switch (save_lock.Lock(paths.privateDir, lock_error)) {
        case engine::DirectoryLock::eResult::Locked:
            break;
        case engine::DirectoryLock::eResult::Busy:
            engine::Log::Error(lock_error, "; stopping");
            return 7;
        case engine::DirectoryLock::eResult::Failed:
            engine::Log::Warning("save directory: ", lock_error, "; playing without the claim on it");
            break;
    }

    engine::EngineConfig config;
    config.headless = options.headless;
    config.width = options.width;
    config.height = options.height;
    config.maxFrames = options.frames;
    config.maxSeconds = options.seconds;
    config.seed = options.seed;

    std::unique_ptr<engine::Platform> platform;
    engine::WindowPlatform* window = nullptr;
    if (options.headless) {
        platform = std::make_unique<engine::HeadlessPlatform>();
        engine::AudioDevice::UseNull();  // a headless run stays off the sound card
    } else {
        auto sdl = std::make_unique<engine::WindowPlatform>();
        window = sdl.get();
        platform = std::move(sdl);
    }
    engine::Engine engine(config, std::move(platform));
    if (!engine.Open()) return 1;
    if (window) {
        auto renderer = std::make_unique<engine::GlRenderer>([window](int& w, int& h) {
            w = window->drawableWidth();
            h = window->drawableHeight();
        });
        if (renderer->ok())
            engine.setRenderer(std::move(renderer));
        else
            engine.setRenderer(std::make_unique<engine::ClearRenderer>(*window));
    } else {
        // Nothing is drawn per frame; screenshots are drawn on the CPU when asked for.
        engine.setRenderer(std::make_unique<engine::HeadlessRenderer>());
    }

    engine::World& world = engine.world();
    world.paths() = paths;
    // The stand-ins of the ad, banner and network services.
    ads::ServiceSettings::current() =
        ads::ResolveServiceSettings(options.ads, options.offline, options.headless, world.paths().privateDir);
    // Headless runs are repeatable frame for frame, so their asset loads finish in the frame they
    // start; so do a web page's, which has no worker threads.
    world.packages().setRunInline(options.headless || engine::kInBrowser);
    // Content that other content names by path (animations) is read from the installed packages too.
    world.packages().SetPackageLocator([&world](std::string_view packagePath) {
        return Kelvo::AssetBundlePath::GetStreamingLoadPath(packagePath, world.paths().dataDir);
    });
    if (!options.events.empty() && !world.events().Open(options.events)) {
        engine::Log::Error("cannot write events to '", options.events, "'");
        return 2;
    }
    if (!options.script.empty()) {
        std::string error;
        auto commands = engine::LoadScript(options.script, error);
        if (!commands) {
            engine::Log::Error(error);
            return 2;
        }
        auto script = std::make_unique<engine::ScriptPlayer>(world, std::move(*commands));
        // "tap PATH" aims at the middle of the object as the screen shows it.
        script->SetLocator([](engine::SceneObject& target) { return engine::LocateOnScreen(target); });
        engine.setScript(std::move(script));
        // A scripted page keeps the headless run's clock: the same moments at the same frames.
        if (engine::kInBrowser) engine.setSimulatedClock(true);
    }

    // One physics world for the run; the loop steps it after the fixed-step hooks.
    engine::PhysicsWorld physics(world);
    engine.SetPhysics(&physics);

    // Every component type templates may name, before the first template loads.
    RegisterGameComponents();
    if (!options.viewer.empty()) {
        if (!BuildViewer(world, options.viewer)) return 2;
        engine.setSimulatedClock(true);
        return RunAndSaveScreenshot(engine, options);
    }
    if (options.adsShowcase) {
        world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        if (!AdShowcase::Build()) return 2;
        return RunAndSaveScreenshot(engine, options);
    }
    // The start-up scene: the part manager, which begins with the logo part.
    RegisterGameParts();
    // The start-up scene also carries the settings every part reads.
    world.CreateObject("GameConstant")->AddComponent<GameConstant>();
    // Touches reach the UI through the event system.
    world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    auto* parts = world.CreateObject("PartManager")->AddComponent<Kelvo::PartManager>();
    parts->startPart = PartDefinitions::Name(PartDefinitions::ePart::Logo);
    if (!options.openScreen.empty()) LoopShowcase::Start(options.openScreen);
    if (options.autoplay) {
        AutoPlaySettings autoplay;
        autoplay.levels = options.autoplayLevels;
        autoplay.journey = options.journey;
        autoplay.seed = options.seed;
        autoplay.windowWidth = options.width;
        autoplay.windowHeight = options.height;
        StartAutoPlay(world, autoplay);
    }

    return RunAndSaveScreenshot(engine, options);
}

}  // namespace app
