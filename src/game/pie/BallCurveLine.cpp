/*
 * Turns a drag amount into a sideways parabola and lays the preview dots along it. Setup places
 * the node the path is measured from, Evaluate stores the bend, vertex distance and curvature, and
 * GetPosition reads those stored values, so a new drag amount has to pass through Evaluate or
 * ShowDots before positions are asked for.
 */
#include "game/pie/BallCurveLine.h"

#include <cmath>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
using engine::Vec3;
}

void BallCurveLine::Awake() {
    if (!_transform) _transform = &sceneObject();
}

void BallCurveLine::Setup(const Vec3& position, const engine::Quat& rotation) {
    // A near-zero quaternion describes no rotation, so the identity takes its place.
    const bool valid = glm::dot(rotation, rotation) > 1e-6f;
    node().SetPositionAndRotation(position, valid ? rotation : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    HideDots();
    sceneObject().SetActive(true);
}

void BallCurveLine::Evaluate(float x) {
    if (!std::isfinite(x)) x = 0.0f;
    _x = x;
    // The curves are read by magnitude and the sign goes on the offset alone, so left and right
    // drags mirror each other.
    const float s = std::fabs(x);
    const float sign = x >= 0.0f ? 1.0f : -1.0f;
    _h = _w_curve.Evaluate(s) * sign;
    _l = _l_curve.Evaluate(s) * 0.5f;
    // A curve that gives no return distance (or none at all) would divide by
    // zero: the pie then flies straight.
    if (!std::isfinite(_h) || !std::isfinite(_l) || std::fabs(_l) < 1e-4f) {
        _h = 0.0f;
        _a = 0.0f;
        // GetPosition still subtracts _l, and zero times NaN or infinity is NaN, so a zero _a
        // alone would not give a straight path.
        if (!std::isfinite(_l)) _l = 0.0f;
        return;
    }
    // Makes the path start at the node: _h 2 and _l 8 give _a 0.03125, hence offset 0 at z 0, 2 at
    // z 8 and 0 again at z 16.
    _a = _h / _l / _l;
}

void BallCurveLine::GetPosition(float t, Vec3& position, Vec3& direction) const {
    auto local = [this](float z) { return Vec3(_h - _a * (z - _l) * (z - _l), 0.0f, z); };
    const Vec3 p0 = local(_length * t);
    const Vec3 p1 = local(_length * (t + 0.01f));
    const engine::Transform& n = node();
    position = n.TransformPoint(p0);
    const Vec3 d = n.TransformPoint(p1) - position;
    const float len = glm::length(d);
    direction = len > 1e-6f ? d / len : n.forward();
}

void BallCurveLine::ShowDots(float x, bool is_visible) {
    Evaluate(x);
    if (!is_visible) {
        HideDots();
        return;
    }
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world());
    if (physics) physics->SyncTransforms();
    const size_t n = _dots.size();
    bool blocked = false;
    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* dot = _dots[i].get();
        if (!dot) continue;
        if (blocked) {
            dot->SetActive(false);
            continue;
        }
        Vec3 p, d;
        GetPosition(static_cast<float>(i + 1) * 1.1f / static_cast<float>(n), p, d);
        dot->transform().SetPositionAndRotation(p, engine::LookRotation(d));
        dot->SetActive(true);
        engine::RaycastHit hit;
        // The dot whose ray hits stays shown and the ones after it are hidden; a zero mask skips
        // the test.
        if (physics && _target_layer != 0 &&
            physics->Raycast(p, d, _length / static_cast<float>(n), hit, _target_layer))
            blocked = true;
    }
    if (engine::SceneObject* content = _dot_content.get()) content->SetActive(true);
}

void BallCurveLine::HideDots() {
    if (engine::SceneObject* content = _dot_content.get()) content->SetActive(false);
}

int BallCurveLine::visibleDotCount() const {
    // HideDots switches off the content object alone and leaves each dot's own flag as it was, so
    // the flags can't be counted by themselves.
    if (_dot_content && !_dot_content->activeSelf()) return 0;
    int shown = 0;
    for (const auto& dot : _dots)
        if (dot && dot->activeSelf()) ++shown;
    return shown;
}
