#include "framework/FrameworkComponents.h"

#include "engine/ComponentRegistry.h"
#include "framework/CameraHolder.h"
#include "framework/MenuBase.h"
#include "framework/ResourcePack.h"
#include "framework/SimpleMessage.h"
#include "framework/TweenComponents.h"

namespace Kelvo {

// Each framework module registers its component types here, in one call per module.
void RegisterFrameworkComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineComponents();
    RegisterMessageComponents();
    RegisterTweenComponents();
    MenuBase::RegisterComponent();
    ResourcePack::RegisterComponent();
    RegisterCameraHolderComponents();
}

}  // namespace Kelvo
