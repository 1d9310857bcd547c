// The policy consent drawn windowed at 720 x 1280, the first screen a new
// player waits on (needs a display: run under xvfb-run). Frame time here is
// what decides whether the screen keeps 60 frames per second. Printed beside a
// bare clear-and-present frame of the same window, as a ratio.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "FrameRatio.h"
#include "GlWindow.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/GameComponents.h"

namespace {

// A "kB" line of /proc/self/status, 0 when it is not there.
double ResidentKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    double kilobytes = 0;
    while (status >> name) {
        if (name == field && status >> kilobytes) return kilobytes;
        status.ignore(256, '\n');
    }
    return 0;
}

void BM_PolicyScreenFrame(benchmark::State& state) {
    GlWindow window("policy benchmark");
    if (!window.ok()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    engine::World world;
    world.MakeCurrent();
    world.input().SetScreenSize(720, 1280);
    RegisterGameComponents();
    std::ifstream in(std::string(PIE_SOURCE_DIR) +
                     "/content/AssetBundles/InApp/Part/Logo/Canvas_Policy.template.json");
    std::stringstream text;
    text << in.rdbuf();
    auto policy = engine::Template::Parse(text.str(), "Canvas_Policy.template.json");
    if (!policy) {
        state.SkipWithError("policy template did not load");
        return;
    }
    engine::SceneObject* screen = policy->Instantiate(world);
    screen->SetActive(true);
    world.RunStartPhase();
    window.renderer->Render(world);
    frame_ratio::TimeFrames(state, "policy", [&] {
        world.RunUpdatePhase();
        window.renderer->Render(world);
        // As the game's loop does: a frame that left the window's picture as it was is not presented.
        if (window.renderer->windowChanged()) window.platform.Present();
    });
    // What the process holds while the screen is up: the driver's share comes in "file" (its
    // code pages) and "anon" (its buffers), next to the game's own.
    for (const auto& [field, counter] : {std::pair{"VmRSS:", "resident_MB"}, std::pair{"RssAnon:", "anon_MB"},
                                         std::pair{"RssFile:", "file_MB"}})
        state.counters[counter] = ResidentKilobytes(field) / 1024.0;
}
BENCHMARK(frame_ratio::BareFrame)->Name("BM_BareFrame")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK(BM_PolicyScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace

int main(int argc, char** argv) { return frame_ratio::Main(argc, argv); }
