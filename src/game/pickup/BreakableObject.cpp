/*
 * Lets the kinematic parts of an object go in groups, one group per frame, optionally pushing each
 * one outwards, and reports the break and each step as events. The coroutine holds a Ref instead
 * of a bare pointer and checks it after each yield, as the object may be gone by then.
 */
#include "game/pickup/BreakableObject.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Co.h"

void BreakableObject::Awake() {
    if (!_rigidbodies.empty()) return;
    std::vector<engine::Rigidbody*> bodies;
    sceneObject().GetComponentsInChildren<engine::Rigidbody>(bodies, true);
    for (engine::Rigidbody* body : bodies) _rigidbodies.emplace_back(body);
}

void BreakableObject::Break() {
    Kelvo::Co::Run(_StepBreak());
}

Kelvo::Routine BreakableObject::_StepBreak() {
    return _StepBreak(engine::Ref<BreakableObject>(this));
}

Kelvo::Routine BreakableObject::_StepBreak(engine::Ref<BreakableObject> self) {
    if (!self) co_return;
    const int frames = std::max(1, self->_frame_per_break);
    const int shift = self->world().RandomRange(0, frames);
    if (!self->_is_broken) {
        self->_is_broken = true;
        self->world().events().Emit(
            "break", {{"object", self->name()}, {"parts", static_cast<int>(self->_rigidbodies.size())}});
    }
    for (int k = 0; k < frames; ++k) {
        if (!self) co_return;
        int released = 0;
        for (size_t j = 0; j < self->_rigidbodies.size(); ++j) {
            // With 3 frames and shift 1, frame 0 frees parts 2 and 5, frame 1 parts 0 and 3, frame
            // 2 parts 1 and 4.
            if ((shift + static_cast<int>(j)) % frames != k) continue;
            if (engine::Rigidbody* body = self->_rigidbodies[j].get()) {
                body->setIsKinematic(false);
                if (self->_scatter_speed > 0.0f) {
                    const engine::Vec3 out = body->transform().position() - self->transform().position();
                    // The lift keeps y at 0.35 or more, so normalize never gets a zero vector,
                    // even for a part right at the foot.
                    const engine::Vec3 away(out.x, std::max(out.y, 0.0f) + 0.35f, out.z);
                    body->setVelocity(glm::normalize(away) * self->_scatter_speed);
                }
                ++released;
            }
        }
        self->world().events().Emit("break_step",
                                    {{"object", self->name()}, {"step", k}, {"released", released}});
        co_yield nullptr;
    }
}
