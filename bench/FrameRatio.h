#pragma once
// Frame time of a screen beside a bare frame of the same window: one that only
// clears and presents. Absolute times move from machine to machine (and with
// the load of a shared one); the ratio of the two, taken in the same run on the
// same cores, is the figure to compare. Needs a display (run under xvfb-run);
// pin the run as a small machine would be, e.g.
//   LP_NUM_THREADS=2 taskset -c 4,5 xvfb-run -a -s "-screen 0 720x1280x24" build/bench/bench-screens
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/SdlPlatform.h"

namespace frame_ratio {

struct Figures {
    double wallMs = 0;  // per frame
    double cpuMs = 0;   // per frame, all threads of the process (the driver's rasteriser included)
};

inline std::map<std::string, Figures>& Table() {
    static std::map<std::string, Figures> table;
    return table;
}

inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times the benchmark's frames (`frame` draws and presents one) and keeps the figures under `name`.
inline void TimeFrames(benchmark::State& state, const std::string& name, const std::function<void()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) frame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const double frames = static_cast<double>(state.iterations());
    Figures& figures = Table()[name];
    figures.wallMs = 1000.0 * wall / frames;
    figures.cpuMs = 1000.0 * cpu / frames;
    state.counters["fps"] = frames / wall;
    state.counters["cpu_ms"] = figures.cpuMs;
}

// A windowed engine at 720 x 1280 on the simulated clock, so a screen reaches the
// same moment at the same frame however slowly it draws.
inline std::unique_ptr<engine::Engine> OpenWindowedEngine(engine::SdlPlatform*& window) {
    if (!std::getenv("DISPLAY")) return nullptr;
    engine::EngineConfig config;
    auto platform = std::make_unique<engine::SdlPlatform>();
    window = platform.get();
    auto engine = std::make_unique<engine::Engine>(config, std::move(platform));
    if (!engine->Open()) return nullptr;
    engine->setSimulatedClock(true);
    return engine;
}

// The bare frame: the same window cleared and presented.
inline void BareFrame(benchmark::State& state) {
    engine::SdlPlatform* window = nullptr;
    auto engine = OpenWindowedEngine(window);
    if (!engine) {
        state.SkipWithError("no display");
        return;
    }
    engine::ClearRenderer clear(*window);
    TimeFrames(state, "bare", [&] {
        clear.Render(engine->world());
        window->Present();
    });
}

// Runs the benchmarks, then prints each screen's figures as multiples of the bare frame.
inline int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto bare = Table().find("bare");
    if (bare == Table().end() || bare->second.wallMs <= 0) return 0;
    std::printf("\n%-16s %10s %10s %12s %12s\n", "frame", "wall ms", "cpu ms", "wall ratio", "cpu ratio");
    for (const auto& [name, figures] : Table())
        std::printf("%-16s %10.2f %10.2f %12.2f %12.2f\n", name.c_str(), figures.wallMs, figures.cpuMs,
                    figures.wallMs / bare->second.wallMs,
                    bare->second.cpuMs > 0 ? figures.cpuMs / bare->second.cpuMs : 0.0);
    return 0;
}

}  // namespace frame_ratio
