#pragma once
#include "engine/SceneObject.h"
#include "framework/PartArguments.h"
#include "framework/Routine.h"

namespace Kelvo {

// One top-level phase of the program. Everything a part places under its
// object (its menu root and the menus there) goes when the part is left.
class PartBase : public engine::Component {
public:
    engine::SceneObject* menuRoot() const { return menuRoot_.get(); }

    void Awake() override;

    virtual void Initialize() {}
    virtual Routine Setup(PartArgumentsPtr arguments) = 0;
    virtual Routine Execute() = 0;
    virtual Routine OnTerminate() = 0;

private:
    engine::Ref<engine::SceneObject> menuRoot_;
};

}  // namespace Kelvo
