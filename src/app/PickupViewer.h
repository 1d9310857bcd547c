#pragma once
// "--viewer Pickups": coins and keys collected, breakables coming apart, every
// effect once and cream on a character, each announced by a "viewer_show" or
// "viewer_effect" event so a script can take its picture.
namespace engine {
class World;
}

namespace app {

bool BuildPickupViewer(engine::World& world);

}  // namespace app
