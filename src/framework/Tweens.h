#pragma once
// The tween family: one property each. Every tween writes
// from × (1 − v) + to × v, v being its curve value (per channel for colours
// and vectors). Targets left unset are looked up on the tween's own object at
// the first write, in the order the fields are declared.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "framework/Tween.h"
#include "framework/TweenTargets.h"

namespace Kelvo {

template <typename V>
V TweenLerp(const V& from, const V& to, float v) {
    return from * (1.0f - v) + to * v;
}

// A property tween with a cached way to its target. Handing in a target
// replaces the lookup (tests and custom widgets use this).
template <typename Access>
class TargetedTween : public Tween {
public:
    void SetTarget(Access access) {
        custom_ = std::move(access);
        resolved_ = Access{};
    }
    // Forgets the looked-up target so the next write looks again.
    void RefreshTarget() { resolved_ = Access{}; }

protected:
    virtual Access FindTarget() = 0;
    Access& target() {
        if (custom_) return custom_;
        if (!resolved_) resolved_ = FindTarget();
        return resolved_;
    }

private:
    Access custom_;
    Access resolved_;
};

class Tween_Alpha : public TargetedTween<FloatAccess> {
public:
    engine::Ref<engine::CanvasGroup> _target_canvas_group;
    engine::Ref<engine::Graphic> _target_ui_renderer;
    engine::Ref<engine::MeshRenderer> _target_renderer;
    float _from = 0.0f;
    float _to = 1.0f;
    engine::Vec4 _temp_color{1.0f};

    const char* typeName() const override { return "Kelvo.Tween_Alpha"; }
    void UpdateValue(float value) override;

protected:
    FloatAccess FindTarget() override;
};

class Tween_CameraSize : public TargetedTween<FloatAccess> {
public:
    engine::Ref<engine::Camera> _target_camera;
    float _from = 0.0f;
    float _to = 0.0f;

    const char* typeName() const override { return "Kelvo.Tween_CameraSize"; }
    void UpdateValue(float value) override;

protected:
    FloatAccess FindTarget() override;
};

class Tween_Color : public TargetedTween<ColorAccess> {
public:
    engine::Ref<engine::Graphic> _target_ui_renderer;
    engine::Ref<engine::MeshRenderer> _target_renderer;
    engine::Vec4 _from{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Vec4 _to{0.0f, 0.0f, 0.0f, 1.0f};

    const char* typeName() const override { return "Kelvo.Tween_Color"; }
    void UpdateValue(float value) override;

protected:
    ColorAccess FindTarget() override;
};

class Tween_MaterialColor : public TargetedTween<ColorAccess> {
public:
    // None: the material of the renderer on this object, else of its UI graphic.
    std::shared_ptr<engine::Material> _material;
    std::string _target_property_name = "_Color";
    engine::Vec4 _from{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Vec4 _to{1.0f, 1.0f, 1.0f, 1.0f};

    const char* typeName() const override { return "Kelvo.Tween_MaterialColor"; }
    void UpdateValue(float value) override;

protected:
    ColorAccess FindTarget() override;
};

class Tween_MaterialFloat : public TargetedTween<FloatAccess> {
public:
    std::shared_ptr<engine::Material> _material;
    std::string _target_property_name;
    float _from = 0.0f;
    float _to = 0.0f;

    const char* typeName() const override { return "Kelvo.Tween_MaterialFloat"; }
    void UpdateValue(float value) override;

protected:
    FloatAccess FindTarget() override;
};

class Tween_MaterialVector : public TargetedTween<Vec4Access> {
public:
    std::shared_ptr<engine::Material> _material;
    std::string _target_property_name;
    engine::Vec4 _from{0.0f};
    engine::Vec4 _to{0.0f};

    const char* typeName() const override { return "Kelvo.Tween_MaterialVector"; }
    void UpdateValue(float value) override;

protected:
    Vec4Access FindTarget() override;
};

// Drives nothing: a timer, or the end marker of a group.
class Tween_NoAction : public Tween {
public:
    const char* typeName() const override { return "Kelvo.Tween_NoAction"; }
};

class Tween_PhysicalPosition : public TargetedTween<Vec3Access> {
public:
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Rigidbody> _rigidbody2D;  // a body kept in its plane: moves in x and y only
    engine::Vec3 _from{0.0f};
    engine::Vec3 _to{0.0f};

    const char* typeName() const override { return "Kelvo.Tween_PhysicalPosition"; }
    void UpdateValue(float value) override;

protected:
    Vec3Access FindTarget() override;
};

class Tween_Position : public TargetedTween<Vec3Access> {
public:
    engine::Ref<engine::RectTransform> _target_rect_transform;
    engine::Ref<engine::SceneObject> _target_transform;
    bool _is_world = false;
    bool _is_freeze_x = false;
    bool _is_freeze_y = false;
    bool _is_freeze_z = false;
    engine::Vec3 _from{0.0f};
    engine::Vec3 _to{0.0f};

    const char* typeName() const override { return "Kelvo.Tween_Position"; }
    void UpdateValue(float value) override;

protected:
    Vec3Access FindTarget() override;
};

class Tween_Rotation : public TargetedTween<Vec3Access> {
public:
    engine::Ref<engine::RectTransform> _target_rect_transform;
    engine::Ref<engine::SceneObject> _target_transform;
    engine::Vec3 _from{0.0f};
    engine::Vec3 _to{0.0f};

    const char* typeName() const override { return "Kelvo.Tween_Rotation"; }
    void UpdateValue(float value) override;

protected:
    Vec3Access FindTarget() override;
};

class Tween_Scale : public TargetedTween<Vec3Access> {
public:
    engine::Ref<engine::RectTransform> _target_rect_transform;
    engine::Ref<engine::SceneObject> _target_transform;
    engine::Vec3 _from{1.0f};
    engine::Vec3 _to{1.0f};

    const char* typeName() const override { return "Kelvo.Tween_Scale"; }
    void UpdateValue(float value) override;

protected:
    Vec3Access FindTarget() override;
};

class Tween_SpriteRendererColor : public TargetedTween<ColorAccess> {
public:
    engine::Ref<engine::SpriteRenderer> _target_sprite_renderer;
    engine::Ref<engine::MeshRenderer> _target_renderer;
    engine::Vec4 _from{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Vec4 _to{0.0f, 0.0f, 0.0f, 1.0f};

    const char* typeName() const override { return "Kelvo.Tween_SpriteRendererColor"; }
    void UpdateValue(float value) override;

protected:
    ColorAccess FindTarget() override;
};

// Slow motion and its recovery: writes the global time scale. Counts real
// time by default, since it changes the very clock it would otherwise follow.
class Tween_Timescale : public Tween {
public:
    Tween_Timescale() { _is_ignore_timescale = true; }
    float _from = 1.0f;
    float _to = 1.0f;

    const char* typeName() const override { return "Kelvo.Tween_Timescale"; }
    void UpdateValue(float value) override;
};

}  // namespace Kelvo
