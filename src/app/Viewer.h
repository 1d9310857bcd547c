#pragma once
#include <string>

namespace engine {
class World;
}

namespace app {

// The body viewer: one character body on a small floor, playing every motion
// in turn and then falling over as a ragdoll, standing up again and repeating.
// False (logged) when the body template cannot be loaded.
bool BuildViewer(engine::World& world, const std::string& bodyName);

}  // namespace app
