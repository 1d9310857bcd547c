/*
 * Fills ComponentRegistry once per process, describing Rect's fields here and leaving the other
 * types to the register functions of the modules.
 */
#include "engine/ComponentRegistry.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/MeshRendererFields.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/render/Color.h"

namespace engine {

// Each engine module registers its component types here, in one call per module.
void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call made during registration returns at once
    // instead of registering the types twice.
    done = true;
    ComponentRegistry::RegisterStruct<Rect>([](Fields<Rect>& f) {
        f.Field("x", &Rect::x);
        f.Field("y", &Rect::y);
        f.Field("width", &Rect::width);
        f.Field("height", &Rect::height);
    });
    RegisterAnimationComponents();
    RegisterPhysicsComponents();
    RegisterMeshRendererFields();
    RegisterRenderComponents();
    RegisterUiComponents();
}

}  // namespace engine
