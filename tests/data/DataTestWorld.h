#pragma once
// A world driven frame by frame, with its own empty save directory and the
// source tree's content.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "data/SaveDataBase.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Co.h"

struct DataTestWorld {
    engine::World world;
    std::filesystem::path saveDir;

    DataTestWorld() {
        world.MakeCurrent();
        static int serial = 0;
        saveDir = std::filesystem::temp_directory_path() /
                  ("pie-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(saveDir);
        world.paths().privateDir = saveDir.string();
        world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
        world.paths().dataDir = (saveDir / "no-data").string();
        SaveDataBase::ResetSharedState();
    }
    ~DataTestWorld() {
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    void Frame(float delta = 1.0f / 30.0f) {
        world.time().BeginFrame(delta);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
    // Runs frames until the routine has finished; false when it has not within
    // `limit` frames. Asset loads finish on a worker thread in real time, so
    // each frame leaves it a moment.
    bool RunToEnd(const Kelvo::Routine& routine, int limit = 3000) {
        Kelvo::Routine started = Kelvo::Co::Run(routine);
        for (int i = 0; i < limit; ++i) {
            if (!Kelvo::Co::IsRun(started)) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return !Kelvo::Co::IsRun(started);
    }
};
