#pragma once
// Adding a scene asset to the running scene. Scenes are templates added as a
// whole; the template system installs the function that builds them, so this
// layer does not need to know the template format.
#include <functional>

#include "engine/assets/Asset.h"

namespace engine {

class World;

// Builds the scene's objects in the world; false when the scene could not be built.
using SceneInstantiator = std::function<bool(World& world, const Asset& scene)>;

void SetSceneInstantiator(SceneInstantiator instantiator);
bool HasSceneInstantiator();
// Adds the scene, or logs why it could not (no instantiator installed, or it failed).
bool InstantiateScene(World& world, const Asset& scene);

}  // namespace engine
