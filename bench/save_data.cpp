// Saving and loading the player record (30 skins): encryption alone, the whole
// save (encrypt, write a temporary file, flush it to disk, rename), and the
// whole load (read, decrypt, parse). Then the master data: parsing the eleven
// shipped tables from memory, and the whole start-up load through the package
// loader. Run with the save directory on the disk that matters:
//   bench-save_data [--benchmark_filter=...]   (PIE_BENCH_SAVE_DIR overrides /tmp)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/Aes.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Co.h"

namespace fs = std::filesystem;

namespace {

// The source tree (for the shipped content), from this file's own path.
const std::string kSourceDir = fs::path(__FILE__).parent_path().parent_path().string();

struct BenchWorld {
    engine::World world;
    fs::path dir;
    BenchWorld() {
        world.MakeCurrent();
        const char* base = std::getenv("PIE_BENCH_SAVE_DIR");
        dir = fs::path(base ? base : fs::temp_directory_path().string()) /
              ("pie-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        world.paths().privateDir = dir.string();
        world.paths().contentDir = kSourceDir + "/content";
        world.paths().dataDir = (dir / "no-data").string();
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    }
    ~BenchWorld() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Frame() {
        world.time().BeginFrame(1.0f / 30.0f);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
};

void FillRecord(SystemSaveData& d) {
    d.level = 42;
    d.coin_num = 5678;
    d.end_game_time = 639000000123456789LL;
    for (int i = 1; i <= 30; ++i) {
        SaveData_Skin& s = d.FindSkin(i);
        s.isOpen = i % 3 == 0;
        s.openCount = i;
    }
}

void BM_EncryptRecord(benchmark::State& state) {
    BenchWorld w;
    SystemSaveData d;
    FillRecord(d);
    size_t bytes = 0;
    for (auto _ : state) {
        auto sealed = Aes::Encrypt(d.ToBytes(), true);
        bytes = sealed.size();
        benchmark::DoNotOptimize(sealed);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncryptRecord)->Unit(benchmark::kMicrosecond);

void BM_SaveRecord(benchmark::State& state) {
    BenchWorld w;
    SaveDataHolder* holder = SaveDataHolder::instance();
    FillRecord(holder->system_data);
    for (auto _ : state) holder->SystemSave();
    if (!holder->isSuccess()) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadRecord(benchmark::State& state) {
    BenchWorld w;
    SaveDataHolder* holder = SaveDataHolder::instance();
    FillRecord(holder->system_data);
    holder->SystemSave();
    for (auto _ : state) {
        // Every step of the load happens inside the first advance.
        Kelvo::Routine load = Kelvo::Co::Run(holder->SystemLoad());
        if (Kelvo::Co::IsRun(load)) state.SkipWithError("load took more than one step");
    }
    if (holder->system_data.skinList.size() != 30) state.SkipWithError("record not read back");
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMicrosecond);

void BM_ParseAllTables(benchmark::State& state) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < MasterDataManager::kTableCount; ++i) {
        std::ifstream in(kSourceDir + "/content/" + MasterDataManager::kPackagePath + "/" +
                         MasterDataManager::TableFile(i) + ".json");
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) {
            std::string error;
            auto table = MasterDataManager::ParseTable(i, texts[i], error);
            if (!table) state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(table);
        }
    }
}
BENCHMARK(BM_ParseAllTables)->Unit(benchmark::kMicrosecond);

// Wall time of the start-up load with frames ticking as fast as the worker
// thread allows (a frame every 100 microseconds); reports the frames it took.
void BM_LoadAllTables(benchmark::State& state) {
    double frames = 0;
    for (auto _ : state) {
        BenchWorld w;
        MasterDataManager* manager = MasterDataManager::instance();
        Kelvo::Routine load = Kelvo::Co::Run(manager->LoadAll());
        int n = 0;
        while (Kelvo::Co::IsRun(load) && n < 100000) {
            w.Frame();
            ++n;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        frames += n;
        if (!manager->Get<MasterData_StageData>()) state.SkipWithError("tables not loaded");
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
