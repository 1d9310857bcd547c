#pragma once
// Viewers of the throw: a level on its floor seen from the game camera,
// thrown at target by target, stage by stage; and a single pie.
#include <string>

namespace engine {
class World;
}

namespace app {

// "Level_003": the level plays itself; false (logged) when it cannot be set up.
bool BuildLevelViewer(engine::World& world, const std::string& levelName);
// "BallSkin_04": the pie turns in the light, bursts and comes back.
bool BuildPieViewer(engine::World& world, const std::string& pieName);

}  // namespace app
