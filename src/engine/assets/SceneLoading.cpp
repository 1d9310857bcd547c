/*
 * Keeps one process-wide scene-building function and runs scene assets through it, turning a
 * missing builder or a failed build into a warning and a false result.
 */
#include "engine/assets/SceneLoading.h"

#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {
// The function-local static is constructed on first use, so installing a builder works even during
// static initialisation elsewhere.
SceneInstantiator& Installed() {
    static SceneInstantiator instantiator;
    return instantiator;
}
}  // namespace

void SetSceneInstantiator(SceneInstantiator instantiator) { Installed() = std::move(instantiator); }

bool HasSceneInstantiator() { return static_cast<bool>(Installed()); }

bool InstantiateScene(World& world, const Asset& scene) {
    if (!Installed()) {
        Log::Warning("assets: no scene builder installed; scene '", scene.name(), "' (", scene.source(),
                     ") was not added");
        return false;
    }
    if (!Installed()(world, scene)) {
        Log::Warning("assets: scene '", scene.name(), "' (", scene.source(), ") could not be built");
        return false;
    }
    return true;
}

}  // namespace engine
