// Start-up cost of the texts: parsing the shipped "US" message table, and the
// whole load through a package loader (built-in store and zip package), which
// the logo part waits for before the first screen shows. Budget: 5 ms each.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/World.h"
#include "framework/AssetBundlePath.h"
#include "framework/Co.h"
#include "framework/MessageManager.h"

namespace fs = std::filesystem;

namespace {

// Times the message table twice over: the bare parse of text already in memory, and complete loads
// through the MessageManager singleton. Both load benchmarks set up a current World, point its
// paths at the content and data folders, and then repeat LoadOnce, which plays frames by hand
// until the manager stops loading. They differ in the data folder: one is left without a package,
// the other gets a zip written just before the loop.
const fs::path kContent = fs::path(__FILE__).parent_path().parent_path() / "content";

// Binary mode keeps the bytes exactly as shipped. A file that cannot be opened gives an empty
// string and no error.
std::string UsTable() {
    std::ifstream in(kContent / "AssetBundles/InApp/Message/US_msg_game.txt", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void BM_ParseUsTable(benchmark::State& state) {
    const std::string text = UsTable();
    for (auto _ : state) {
        // A new table each pass makes every parse start from empty; building and freeing it is
        // part of the measured time.
        Kelvo::MessageManager::Table table;
        Kelvo::MessageManager::ParseTable(text, table);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseUsTable)->Unit(benchmark::kMicrosecond);

// One full load: package opening (or not), the asset request on the worker, the parse.
void LoadOnce(engine::World& world) {
    Kelvo::MessageManager* messages = Kelvo::MessageManager::instance();
    messages->LoadAll();
    while (messages->isLoading()) {
        world.time().BeginFrame(1.0f / 30.0f);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
        // Asking again skips the yield after the frame that finished the load; otherwise the core
        // is offered to the worker thread instead of spinning through frames.
        if (messages->isLoading()) std::this_thread::yield();
    }
    benchmark::DoNotOptimize(messages->GetMessage(1));
}

void BM_LoadUsTableFromBuiltInStore(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::World world;
    world.MakeCurrent();
    world.paths().contentDir = kContent.string();
    world.paths().dataDir = (fs::temp_directory_path() / "pie-bench-no-packages").string();
    for (auto _ : state) LoadOnce(world);
}
BENCHMARK(BM_LoadUsTableFromBuiltInStore)->Unit(benchmark::kMicrosecond);

void BM_LoadUsTableFromPackage(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const fs::path data = fs::temp_directory_path() / "pie-bench-packages";
    const std::string table = UsTable();
    const std::string location =
        Kelvo::AssetBundlePath::GetStreamingLoadPath(Kelvo::MessageManager::RESOURCES_PATH, data.string());
    fs::create_directories(fs::path(location).parent_path());
    // ZIP_CREATE opens an archive that already exists, and adding a name it already holds fails
    // with flags of 0, so a package left by an earlier run has to go first.
    fs::remove(location);
    int error = 0;
    zip_t* archive = zip_open(location.c_str(), ZIP_CREATE, &error);
    if (!archive) {
        state.SkipWithError("cannot write the package");
        return;
    }
    // The final 0 of zip_source_buffer leaves ownership here: libzip reads straight from `table`,
    // which must stay alive and unchanged until zip_close.
    zip_file_add(archive, "US_msg_game.txt", zip_source_buffer(archive, table.data(), table.size(), 0), 0);
    // Closing is what writes the file to disk, so it has to come before the first load.
    zip_close(archive);

    engine::World world;
    world.MakeCurrent();
    world.paths().contentDir = kContent.string();
    world.paths().dataDir = data.string();
    for (auto _ : state) LoadOnce(world);
    fs::remove_all(data);
}
BENCHMARK(BM_LoadUsTableFromPackage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
