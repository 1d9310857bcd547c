#pragma once
// The pie wipe: a pie that spins in to cover the screen (group "start") and
// out again (group "end"), made of tweens under the fade's object.
#include "framework/FadeBase.h"
#include "framework/TweenUtility.h"

namespace Kelvo {

class PieFade : public FadeBase {
public:
    TweenList _tweens;

    const char* typeName() const override { return "Kelvo.PieFade"; }

    Routine FadeStart() override;
    Routine FadeEnd() override;

    void Awake() override;
};

}  // namespace Kelvo
