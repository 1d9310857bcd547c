/*
 * Gives a waking part its menu root, a child such as "Part_Logo_MenuRoot".
 */
#include "framework/PartBase.h"

#include "engine/World.h"

namespace Kelvo {

void PartBase::Awake() {
    menuRoot_ = world().CreateObject(sceneObject().name() + "_MenuRoot", &sceneObject());
}

}  // namespace Kelvo
