/*
 * Moves one object's local position towards a target, a share of the gap per Update, from
 * StartEasing until the gap is small, the object is gone or StopEasing is called. Starting and
 * stopping also switch the component's enabled state.
 */
#include "framework/SimpleEasing.h"

#include <glm/geometric.hpp>

namespace Kelvo {

void SimpleEasing::StartEasing(engine::Transform& move_transform, const engine::Vec3& target) {
    _move_transform = &move_transform.sceneObject();
    _target_position = target;
    _is_easing = true;
    setEnabled(true);
}

void SimpleEasing::StopEasing() {
    _is_easing = false;
    _target_position = engine::Vec3(0.0f);
    _move_transform.reset();
    setEnabled(false);
}

void SimpleEasing::Update() {
    if (!_is_easing) return;
    engine::SceneObject* moving = _move_transform.get();
    if (!moving) {
        StopEasing();
        return;
    }
    engine::Transform& t = moving->transform();
    const engine::Vec3 d = _target_position - t.localPosition();
    // Per frame, not per second: the approach is the same at any frame time.
    t.setLocalPosition(t.localPosition() + d * _easing_coefficient);
    // d is the gap before this step, and its squared length is compared: 0.1 means about 0.32
    // units.
    if (glm::dot(d, d) < 0.1f) StopEasing();
}

}  // namespace Kelvo
