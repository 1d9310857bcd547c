#pragma once
// The whole game, headless, in this process: the start-up scene of a real run (part
// manager from the logo part on, settings, event system, physics) on a window of the
// given size, driven frame by frame on the simulated clock, with touches queued as the
// window would give them and the game's events kept for the test.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ServiceSettings.h"
#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Platform.h"
#include "engine/Script.h"
#include "engine/assets/PackageStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "framework/PartManager.h"
#include "game/GameComponents.h"
#include "game/parts/PartDefinitions.h"
#include "game/parts/Parts.h"

class GameSession {
public:
    GameSession(int width, int height, ads::eAdSimulatorMode ads = ads::eAdSimulatorMode::Instant)
        : engine_(Config(width, height), std::make_unique<engine::HeadlessPlatform>()) {
        static int serial = 0;
        saveDir_ = std::filesystem::temp_directory_path() /
                   ("pie-touch-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(saveDir_);
        std::filesystem::create_directories(saveDir_);
        engine::World& w = world();
        w.paths().privateDir = saveDir_.string();
        // No packed zips: every asset comes from the source tree's content, as the generators wrote it.
        w.paths().dataDir = (saveDir_ / "no-data").string();
        w.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
        ads::ServiceSettings::current() = ads::ServiceSettings{};  // always online
        ads::ServiceSettings::current().ads_mode = ads;
        w.packages().setRunInline(true);
        w.events().AddListener([this](const engine::EventLog::Record& r) { events_.push_back(r); });
        physics_ = std::make_unique<engine::PhysicsWorld>(w);
        engine_.SetPhysics(physics_.get());
        RegisterGameComponents();
        RegisterGameParts();
        w.CreateObject("GameConstant")->AddComponent<GameConstant>();
        eventSystem_ = w.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        auto* parts = w.CreateObject("PartManager")->AddComponent<Kelvo::PartManager>();
        parts->startPart = PartDefinitions::Name(PartDefinitions::ePart::Logo);
    }
    ~GameSession() {
        std::error_code ec;
        std::filesystem::remove_all(saveDir_, ec);
    }

    engine::World& world() { return engine_.world(); }
    engine::EventSystem& eventSystem() { return *eventSystem_; }
    SystemSaveData& record() { return SaveDataHolder::instance()->system_data; }
    int width() const { return width_; }
    int height() const { return height_; }

    // From here on the physics world is not stepped (for a test in which nothing flies or falls).
    void StopPhysics() { engine_.SetPhysics(nullptr); }

    void Frame() { engine_.RunFrame(engine_.simulatedFrameTime()); }
    void Seconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += engine_.simulatedFrameTime()) Frame();
    }
    // Runs frames until `done` holds; false when `seconds` of game time pass first.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += engine_.simulatedFrameTime()) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Events seen so far; a mark taken before an action lets a wait look only at what followed.
    size_t mark() const { return events_.size(); }
    int Count(const std::string& event, size_t since = 0) const {
        int n = 0;
        for (size_t i = since; i < events_.size(); ++i)
            if (events_[i].event == event) ++n;
        return n;
    }
    bool Saw(const std::string& event, size_t since, const std::string& key = "",
             const std::string& value = "") const {
        for (size_t i = since; i < events_.size(); ++i) {
            if (events_[i].event != event) continue;
            const std::string* v = key.empty() ? nullptr : events_[i].Find(key);
            if (key.empty() || (v && *v == value)) return true;
        }
        return false;
    }
    bool WaitFor(const std::string& event, float seconds, const std::string& key = "",
                 const std::string& value = "", size_t since = 0) {
        return RunUntil([&] { return Saw(event, since, key, value); }, seconds);
    }

    // The pointer as the window reports it. Points are screen pixels, bottom-left origin.
    void PointerDown(engine::Vec2 screen) {
        Queue(engine::InputEvent::Type::PointerMove, screen);
        Queue(engine::InputEvent::Type::PointerDown, screen);
        Frame();
    }
    void PointerMove(engine::Vec2 screen) {
        Queue(engine::InputEvent::Type::PointerMove, screen);
        Frame();
    }
    void PointerUp(engine::Vec2 screen) {
        Queue(engine::InputEvent::Type::PointerUp, screen);
        Frame();
    }
    void Tap(engine::Vec2 screen) {
        PointerDown(screen);
        PointerUp(screen);
    }
    // A tap at the middle of an object, as a play script's "tap PATH"; false when it is not on screen.
    bool Tap(const std::string& path) {
        engine::SceneObject* object = engine::FindTapTarget(world(), path);
        const auto window = object ? engine::LocateOnScreen(*object) : std::nullopt;
        if (!window) return false;
        Tap(engine::Vec2(window->x, static_cast<float>(height_) - window->y));
        return true;
    }

private:
    static engine::EngineConfig Config(int width, int height) {
        engine::AudioDevice::UseNull();  // as a headless run: off the sound card
        engine::EngineConfig config;
        config.headless = true;
        config.width = width;
        config.height = height;
        return config;
    }
    void Queue(engine::InputEvent::Type type, engine::Vec2 screen) {
        world().input().Queue({type, {screen.x, static_cast<float>(height_) - screen.y}, engine::Key::None});
    }

    engine::Engine engine_;
    int width_ = engine_.world().input().screenWidth();
    int height_ = engine_.world().input().screenHeight();
    std::unique_ptr<engine::PhysicsWorld> physics_;
    engine::EventSystem* eventSystem_ = nullptr;
    std::filesystem::path saveDir_;
    std::vector<engine::EventLog::Record> events_;
};
