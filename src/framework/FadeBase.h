#pragma once
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace Kelvo {

// A full-screen transition: start covers the screen, end uncovers it.
class FadeBase : public engine::Component {
public:
    const char* typeName() const override { return "Kelvo.FadeBase"; }
    virtual Routine FadeStart() = 0;
    virtual Routine FadeEnd() = 0;
};

}  // namespace Kelvo
