#pragma once
// Pulls a transform towards a local position by a fixed share of the
// remaining distance every frame, and stops once it is close.
#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace Kelvo {

class SimpleEasing : public engine::Component {
public:
    engine::Vec3 _target_position{0.0f};
    engine::Ref<engine::SceneObject> _move_transform;
    float _easing_coefficient = 0.15f;

    const char* typeName() const override { return "Kelvo.SimpleEasing"; }

    bool isEasing() const { return _is_easing; }
    void StartEasing(engine::Transform& move_transform, const engine::Vec3& target);
    void StopEasing();

    void Update() override;

private:
    bool _is_easing = false;
};

}  // namespace Kelvo
