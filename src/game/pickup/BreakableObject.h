#pragma once
// Scenery made of loose parts held still until a pie hits it: the parts are
// kinematic bodies, released over a few frames so the stack comes apart
// instead of exploding in one piece.
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace engine {
class Rigidbody;
}

class BreakableObject : public engine::Component {
public:
    // Every body under the object (gathered from the tree when the template lists none).
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    // Frames over which the parts are let go; below 1 counts as 1.
    int _frame_per_break = 3;
    // Speed each part is given outwards from the object's foot when it is let go;
    // 0 lets the parts simply fall (a stack that stands by itself then stays up).
    float _scatter_speed = 0.0f;

    const char* typeName() const override { return "BreakableObject"; }
    void Awake() override;

    // Starts the break on the scheduler.
    void Break();
    // Frame k of F releases every part j with (r + j) mod F = k, r drawn once per break.
    Kelvo::Routine _StepBreak();

    bool isBroken() const { return _is_broken; }

private:
    static Kelvo::Routine _StepBreak(engine::Ref<BreakableObject> self);
    bool _is_broken = false;
};
