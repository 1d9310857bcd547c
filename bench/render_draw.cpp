// One frame of the demo stage and title screen drawn through OpenGL at the
// default 720 x 1280 window (needs a display: run under xvfb-run; without one
// the benchmark reports an error and measures nothing). Also the CPU drawing
// of a headless screenshot of the same scene.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../tests/render/DemoScene.h"
#include "GlWindow.h"
#include "engine/render/HeadlessRenderer.h"

namespace {

void BM_GlFrame(benchmark::State& state) {
    GlWindow window("render benchmark");
    if (!window.ok()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    engine::World world;
    world.MakeCurrent();
    world.input().SetScreenSize(720, 1280);
    demo::Stage(world);
    demo::Screen(world);
    window.renderer->Render(world);
    for (auto _ : state) {
        window.renderer->Render(world);
        window.platform.Present();
    }
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond);

void BM_CpuScreenshot(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    world.input().SetScreenSize(720, 1280);
    demo::Stage(world);
    demo::Screen(world);
    engine::Texture image(720, 1280);
    for (auto _ : state) engine::DrawWorldOnCpu(world, image);
}
BENCHMARK(BM_CpuScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
