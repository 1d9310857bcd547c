/*
 * Gives each test a fresh world and undoes the process-wide settings afterwards. The constructor
 * makes the world current, points it at its directories and starts collecting events and log
 * lines; the test then builds menus with the Make helpers and moves time on by hand through Frame,
 * Frames or RunToEnd. Events and Field read back what was collected.
 */
#pragma once
// A world for the ad screen: the real content folder, a private directory of
// its own, the null audio device, the error dialog from its template, and every
// event of the run kept for the test to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/Menu_Ads.h"
#include "ads/ServiceSettings.h"
#include "engine/EventLog.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "framework/Co.h"
#include "framework/ResourceManager.h"
#include "framework/SoundManager.h"
#include "game/GameComponents.h"
#include "menus/Menu_Error.h"

class AdsWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    AdsWorld() {
        engine::AudioDevice::UseNull();
        RegisterGameComponents();
        world.MakeCurrent();
        dir = std::filesystem::temp_directory_path() /
              ("pie-ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and test name give the same path, so leftovers of an interrupted run are
        // cleared before the directory is made.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        world.paths().privateDir = dir.string();
        world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
        listener =
            world.events().AddListener([this](const engine::EventLog::Record& r) { events.push_back(r); });
        ads::ServiceSettings::current() = ads::ServiceSettings{};
        // Capture starts last, so log lines from the setup above do not land in the string the
        // tests search.
        engine::Log::Capture(&log);
    }
    ~AdsWorld() override {
        // The world is declared first and therefore destroyed last, after the events and log
        // members. Both hooks have to be taken off here, or anything reported during its teardown
        // would be written into destroyed members.
        engine::Log::Capture(nullptr);
        world.events().RemoveListener(listener);
        ads::ServiceSettings::current() = ads::ServiceSettings{};
        std::filesystem::remove_all(dir);
    }

    void Frame(float delta = kFrame) {
        // Input and clock are advanced before the phases so that these run on the new frame's
        // values, and destroyed objects are flushed only after all three. No real time passes: 30
        // frames of kFrame make one simulated second.
        world.input().BeginFrame();
        world.time().BeginFrame(delta);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
    void Frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) Frame(delta);
    }

    Menu_Ads* MakeAds() {
        engine::SceneObject* object = world.CreateObject(Menu_Ads::kPoolName);
        return object->AddComponent<Menu_Ads>();
    }

    // The error dialog of the game, registered where the logo part puts it.
    Menu_Error* MakeErrorDialog() {
        std::ifstream in(std::string(PIE_SOURCE_DIR) +
                         "/content/AssetBundles/InApp/Part/Logo/Canvas_Error.template.json");
        // A file that cannot be opened raises no error here; the text just stays empty and goes to
        // Parse.
        std::stringstream text;
        text << in.rdbuf();
        engine::TemplatePtr prototype = engine::Template::Parse(text.str(), "Canvas_Error");
        if (!prototype) return nullptr;
        engine::SceneObject* root = prototype->Instantiate(world);
        root->SetActive(false);
        auto* menu = root->GetComponent<Menu_Error>();
        Kelvo::Co::Run(menu->Initialize());
        Kelvo::ResourceManager::instance()->AddTemplate("MenuBase/Canvas_Error", root);
        return menu;
    }

    // Runs the routine frame by frame until it ends (at most `limit` frames), calling `each` after every
    // frame.
    int RunToEnd(const Kelvo::Routine& routine, int limit = 2000, const std::function<void()>& each = {}) {
        // Returns 0 when the routine already ends inside Run. A result equal to the limit can mean
        // it is still running, as nothing stops it; 2000 frames are about 67 simulated seconds.
        Kelvo::Routine running = Kelvo::Co::Run(routine);
        int frames = 0;
        while (Kelvo::Co::IsRun(running) && frames < limit) {
            Frame();
            ++frames;
            if (each) each();
        }
        return frames;
    }

    // The pointers lead into the events vector, which may move its storage when another event
    // arrives, so use them before running more frames.
    std::vector<const engine::EventLog::Record*> Events(const std::string& name) const {
        std::vector<const engine::EventLog::Record*> found;
        for (const auto& e : events)
            if (e.event == name) found.push_back(&e);
        return found;
    }
    // A null record and a missing key give the same marker text, so a comparison fails readably
    // instead of crashing.
    static std::string Field(const engine::EventLog::Record* r, const char* key) {
        const std::string* v = r ? r->Find(key) : nullptr;
        return v ? *v : std::string("<none>");
    }
    float MusicVolume() { return Kelvo::SoundManager::instance()->GetVolume(Kelvo::eAudioClipType::BGM); }

    engine::World world;
    std::filesystem::path dir;
    std::vector<engine::EventLog::Record> events;
    std::string log;
    int listener = 0;
};
