#pragma once
// The path of a throw: a parabola in the curve node's horizontal plane whose
// sideways bend follows the drag amount, and its dotted preview that stops
// where the path first meets an obstacle.
#include <vector>

#include "data/GameSettings.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class BallCurveLine : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _transform;
    engine::Ref<engine::SceneObject> _dot_content;
    std::vector<engine::Ref<engine::SceneObject>> _dots;
    uint32_t _target_layer = 0;
    float _length = 16.0f;
    AnimationCurve _w_curve;
    AnimationCurve _l_curve;

    const char* typeName() const override { return "BallCurveLine"; }
    void Awake() override;

    void Setup(const engine::Vec3& position, const engine::Quat& rotation);
    void ShowDots(float x, bool is_visible);
    void HideDots();
    // The world point at flight fraction t (0 the origin, 1 the curve's end,
    // beyond 1 the parabola goes on) and the unit direction of travel there.
    void GetPosition(float t, engine::Vec3& position, engine::Vec3& direction) const;
    float GetX() const { return _x; }

    // The parabola of a drag amount, without showing anything.
    void Evaluate(float x);
    float vertexDistance() const { return _l; }
    float vertexOffset() const { return _h; }
    float curvature() const { return _a; }
    // Dots shown by the last preview.
    int visibleDotCount() const;

private:
    engine::Transform& node() const { return _transform ? _transform->transform() : transform(); }
    float _x = 0.0f;
    float _l = 8.0f;
    float _h = 0.0f;
    float _a = 0.0f;
};
