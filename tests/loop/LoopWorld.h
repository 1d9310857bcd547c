/*
 * Sets up an engine world for one test, with a fresh save directory, and steps it by hand so that
 * routines and screens run without a real clock. The constructor makes the world current and
 * points its paths before any test code runs. Frame is the single step on which Frames, Seconds
 * and Run are built. Logged events collect in one list that Count, Last and Field search, while
 * LoadTables and MakePack read shipped content on request.
 */
#pragma once
// A world driven frame by frame with its own save directory, the source tree's
// content, the master tables the loop reads, and helpers to build screens.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ServiceSettings.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataBase.h"
#include "data/SaveDataHolder.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/MessageManager.h"
#include "framework/ResourcePack.h"
#include "game/GameComponents.h"

struct LoopWorld {
    engine::World world;
    std::filesystem::path saveDir;
    std::vector<engine::EventLog::Record> events;

    LoopWorld() {
        world.MakeCurrent();
        RegisterGameComponents();
        // The process id and this counter keep save directories apart, both between test processes
        // running at once and between worlds of one process.
        static int serial = 0;
        saveDir = std::filesystem::temp_directory_path() /
                  ("pie-loop-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // Process ids can be reused, so leftovers under the same name are cleared before the
        // directory is made.
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        world.paths().privateDir = saveDir.string();
        world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
        world.paths().dataDir = (saveDir / "no-data").string();
        SaveDataBase::ResetSharedState();
        // The listener captures this, so a LoopWorld must stay where it was constructed and not be
        // copied or moved.
        world.events().AddListener([this](const engine::EventLog::Record& r) { events.push_back(r); });
        world.input().SetScreenSize(1080, 1920);
        // Advertisements answer as with a network, whatever this machine has.
        ads::ServiceSettings::current().network = ads::eNetworkState::Online;
        Kelvo::MessageManager::instance()->AddTable(
            "19|MAX\n24|x\n85|So close! [%0000]% done\n102|MAX\n127|Pie-fect!\n134|Spot on!\n10000|[%0000]\n");
    }
    ~LoopWorld() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test process.
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    SystemSaveData& record() { return SaveDataHolder::instance()->system_data; }

    void Frame(float delta = 1.0f / 30.0f) {
        world.input().BeginFrame();
        world.time().BeginFrame(delta);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // The cast drops the fraction and one frame is added, so 0.5 gives 15 + 1 = 16 frames and 0
    // still gives one.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30.0f) + 1); }
    // Runs frames until the routine has finished or the limit is reached.
    bool Run(const Kelvo::Routine& routine, int limit = 600) {
        // A false result means the routine was still running after limit frames; it is not stopped
        // here. The default of 600 frames is 20 seconds.
        Kelvo::Routine started = Kelvo::Co::Run(routine);
        for (int i = 0; i < limit && Kelvo::Co::IsRun(started); ++i) Frame();
        return !Kelvo::Co::IsRun(started);
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& r : events)
            if (r.event == event) ++n;
        return n;
    }
    // The result points into events, so a newly recorded event may invalidate it; read it before
    // running another frame.
    const engine::EventLog::Record* Last(const std::string& event) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->event == event) return &*it;
        return nullptr;
    }
    std::string Field(const std::string& event, const std::string& key) const {
        const auto* r = Last(event);
        // A missing event and a missing key both end as an empty string.
        const std::string* v = r ? r->Find(key) : nullptr;
        return v ? *v : "";
    }

    // The stat tables of the shipped balance data, registered with the master-data manager.
    void LoadTables() {
        MasterDataManager* master = MasterDataManager::instance();
        for (size_t i = 0; i < MasterDataManager::kTableCount; ++i) {
            std::string file = MasterDataManager::TableFile(i);
            if (!file.ends_with(".json")) file += ".json";
            std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Parameter/" + file);
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            // A table that does not parse is skipped, and the remaining ones are still registered.
            if (auto table = MasterDataManager::ParseTable(i, text.str(), error)) master->Register(std::move(table), false);
        }
    }

    // A resource pack whose pools hold one copy each of the shipped screen templates.
    Kelvo::ResourcePack* MakePack(const std::vector<std::string>& names) {
        world.BeginBatch();
        engine::SceneObject* root = world.CreateObject("ResourcePack");
        auto* pack = root->AddComponent<Kelvo::ResourcePack>();
        for (const std::string& name : names) {
            std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Resource/Menus/" + name +
                             ".template.json");
            std::stringstream text;
            text << in.rdbuf();
            Kelvo::ObjectPool pool;
            pool.template_.name = name;
            pool.template_.ptr = engine::Template::Parse(text.str(), name);
            pool.parent = root;
            // Without a usable template the pool is still added to the pack, but with an empty
            // list.
            if (pool.template_) {
                engine::SceneObject* copy = pool.template_.get()->Instantiate(world, root);
                copy->SetActive(false);
                pool.list.emplace_back(copy);
            }
            pack->_resource_table.push_back(std::move(pool));
        }
        world.EndBatch();
        return pack;
    }
};
