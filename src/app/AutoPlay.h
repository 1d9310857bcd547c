#pragma once
// --autoplay [--levels N]: the game plays itself through the real screens, as a
// player who declines advertisements: it agrees to the policy, starts each level
// from the title, aims every throw by trying drag amounts on the pie's curve,
// takes the result screen's plain reward and retries a failed level. After N
// levels it prints a table (level, cleared, pies used of pies given, first-try
// success, time) and ends the run.
//
// --journey: a player's way through the game from a fresh save. Every throw is off
// the chosen drag by up to 0.1 either way (drawn from the seed, as a person misjudges
// it), the cheapest upgrade is bought whenever the coins reach it, and the run ends
// once level N is behind it, with a table per level: first-try clear, tries, skips,
// pies used of pies given, coins before and after, upgrades bought.
#include <cstdint>

namespace engine {
class World;
}

namespace app {

struct AutoPlaySettings {
    int levels = 1;
    bool journey = false;
    uint64_t seed = 1;  // the journey's aiming errors are drawn from it
    // The window the drags are given in, in pixels, as a finger moves.
    int windowWidth = 720;
    int windowHeight = 1280;
};

void StartAutoPlay(engine::World& world, const AutoPlaySettings& settings);

}  // namespace app
