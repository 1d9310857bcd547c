#pragma once
// --autoplay [--levels N]: the game plays itself through the real screens, as a
// player who declines advertisements: it agrees to the policy, starts each level
// from the title, aims every throw by trying drag amounts on the pie's curve,
// takes the result screen's plain reward and retries a failed level. After N
// levels it prints a table (level, cleared, pies used of pies given, first-try
// success, time) and ends the run.
namespace engine {
class World;
}

namespace app {

// The window size is that of the run (drags are given in window pixels, as a finger moves).
void StartAutoPlay(engine::World& world, int levels, int window_width, int window_height);

}  // namespace app
