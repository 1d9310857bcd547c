// The bare OpenGL window the game's memory is measured against: the same
// 720 x 1280 window and OpenGL 3.3 context, cleared and presented at 30 frames
// a second and nothing else. Prints "ready" once the first frame is shown and
// closes after the given seconds (8 by default). Needs a display.
//   build/bench/bench-bare_window [seconds]
#include <cstdio>
#include <cstdlib>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/platform/SdlPlatform.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 8.0;
    engine::SdlPlatform platform;
    if (!platform.Open(720, 1280, "bare window")) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    engine::World world;
    engine::Input input;
    engine::ClearRenderer clear(platform);
    const double start = platform.nowSeconds();
    bool shown = false;
    while (platform.nowSeconds() - start < seconds) {
        platform.PollEvents(input);
        clear.Render(world);
        platform.Present();
        if (!shown) {
            std::printf("ready\n");
            std::fflush(stdout);
            shown = true;
        }
        platform.SleepSeconds(1.0 / 30.0);
    }
    return 0;
}
