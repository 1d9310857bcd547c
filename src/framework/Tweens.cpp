#include "framework/Tweens.h"

#include <algorithm>

#include "engine/World.h"

namespace Kelvo {
namespace {

engine::SceneObject* ObjectOf(const engine::Ref<engine::Component>& component) {
    engine::Component* c = component.get();
    return c ? &c->sceneObject() : nullptr;
}

// Local or world position, Euler angles or scale of an object's transform.
enum class Pose { LocalPosition, WorldPosition, LocalEuler, LocalScale };

Vec3Access TransformAccess(engine::SceneObject& object, Pose pose) {
    engine::Ref<engine::SceneObject> ref(&object);
    Vec3Access access;
    access.get = [ref, pose]() -> engine::Vec3 {
        engine::SceneObject* o = ref.get();
        if (!o) return engine::Vec3(0.0f);
        switch (pose) {
            case Pose::LocalPosition: return o->transform().localPosition();
            case Pose::WorldPosition: return o->transform().position();
            case Pose::LocalEuler: return o->transform().localEulerAngles();
            case Pose::LocalScale: return o->transform().localScale();
        }
        return engine::Vec3(0.0f);
    };
    access.set = [ref, pose](const engine::Vec3& value) {
        engine::SceneObject* o = ref.get();
        if (!o) return;
        switch (pose) {
            case Pose::LocalPosition: o->transform().setLocalPosition(value); break;
            case Pose::WorldPosition: o->transform().setPosition(value); break;
            case Pose::LocalEuler: o->transform().setLocalEulerAngles(value); break;
            case Pose::LocalScale: o->transform().setLocalScale(value); break;
        }
    };
    return access;
}

// Alpha through a colour: the other channels stay as they are.
FloatAccess AlphaOf(ColorAccess color) {
    if (!color) return {};
    FloatAccess access;
    access.get = [color]() { return color.Get(engine::Vec4(1.0f)).a; };
    access.set = [color](const float& alpha) {
        engine::Vec4 c = color.Get(engine::Vec4(1.0f));
        c.a = alpha;
        color.set(c);
    };
    return access;
}

}  // namespace

void Tween_Alpha::UpdateValue(float value) {
    if (FloatAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

FloatAccess Tween_Alpha::FindTarget() {
    if (engine::SceneObject* o = ObjectOf(_target_canvas_group))
        if (auto a = tween_targets::CanvasGroupAlpha(*o)) return a;
    if (engine::SceneObject* o = ObjectOf(_target_ui_renderer))
        if (auto a = AlphaOf(tween_targets::GraphicColor(*o))) return a;
    if (engine::SceneObject* o = ObjectOf(_target_renderer))
        if (auto a = AlphaOf(tween_targets::RendererColor(*o))) return a;
    engine::SceneObject& self = sceneObject();
    if (auto a = tween_targets::CanvasGroupAlpha(self)) return a;
    if (auto a = AlphaOf(tween_targets::GraphicColor(self))) return a;
    return AlphaOf(tween_targets::RendererColor(self));
}

void Tween_CameraSize::UpdateValue(float value) {
    if (FloatAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

FloatAccess Tween_CameraSize::FindTarget() {
    engine::SceneObject* o = ObjectOf(_target_camera);
    return tween_targets::CameraOrthographicSize(o ? *o : sceneObject());
}

void Tween_Color::UpdateValue(float value) {
    if (ColorAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

ColorAccess Tween_Color::FindTarget() {
    if (engine::SceneObject* o = ObjectOf(_target_ui_renderer))
        if (auto a = tween_targets::GraphicColor(*o)) return a;
    if (engine::SceneObject* o = ObjectOf(_target_renderer))
        if (auto a = tween_targets::RendererColor(*o)) return a;
    if (auto a = tween_targets::GraphicColor(sceneObject())) return a;
    return tween_targets::RendererColor(sceneObject());
}

void Tween_MaterialColor::UpdateValue(float value) {
    if (ColorAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

ColorAccess Tween_MaterialColor::FindTarget() {
    engine::SceneObject* o = ObjectOf(_material);
    return tween_targets::MaterialColor(o ? *o : sceneObject(), _target_property_name);
}

void Tween_MaterialFloat::UpdateValue(float value) {
    if (FloatAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

FloatAccess Tween_MaterialFloat::FindTarget() {
    engine::SceneObject* o = ObjectOf(_material);
    return tween_targets::MaterialFloat(o ? *o : sceneObject(), _target_property_name);
}

void Tween_MaterialVector::UpdateValue(float value) {
    if (Vec4Access& t = target()) t.set(TweenLerp(_from, _to, value));
}

Vec4Access Tween_MaterialVector::FindTarget() {
    engine::SceneObject* o = ObjectOf(_material);
    return tween_targets::MaterialVector(o ? *o : sceneObject(), _target_property_name);
}

void Tween_PhysicalPosition::UpdateValue(float value) {
    Vec3Access& t = target();
    if (!t) return;
    engine::Vec3 p = TweenLerp(_from, _to, value);
    if (!_rigidbody && _rigidbody2D) p.z = t.Get(p).z;
    t.set(p);
}

Vec3Access Tween_PhysicalPosition::FindTarget() {
    if (engine::SceneObject* o = ObjectOf(_rigidbody))
        if (auto a = tween_targets::BodyPosition(*o)) return a;
    if (engine::SceneObject* o = ObjectOf(_rigidbody2D))
        if (auto a = tween_targets::BodyPosition(*o)) return a;
    return tween_targets::BodyPosition(sceneObject());
}

void Tween_Position::UpdateValue(float value) {
    Vec3Access& t = target();
    if (!t) return;
    engine::Vec3 p = TweenLerp(_from, _to, value);
    if (_is_freeze_x || _is_freeze_y || _is_freeze_z) {
        const engine::Vec3 now = t.Get(p);
        if (_is_freeze_x) p.x = now.x;
        if (_is_freeze_y) p.y = now.y;
        if (_is_freeze_z) p.z = now.z;
    }
    t.set(p);
}

Vec3Access Tween_Position::FindTarget() {
    if (engine::SceneObject* o = ObjectOf(_target_rect_transform))
        if (auto a = tween_targets::AnchoredPosition(*o)) return a;
    if (engine::SceneObject* o = _target_transform.get())
        return TransformAccess(*o, _is_world ? Pose::WorldPosition : Pose::LocalPosition);
    if (auto a = tween_targets::AnchoredPosition(sceneObject())) return a;
    return TransformAccess(sceneObject(), _is_world ? Pose::WorldPosition : Pose::LocalPosition);
}

void Tween_Rotation::UpdateValue(float value) {
    if (Vec3Access& t = target()) t.set(TweenLerp(_from, _to, value));
}

Vec3Access Tween_Rotation::FindTarget() {
    // A UI rectangle turns with its object's transform like anything else.
    engine::SceneObject* o = ObjectOf(_target_rect_transform);
    if (!o) o = _target_transform.get();
    return TransformAccess(o ? *o : sceneObject(), Pose::LocalEuler);
}

void Tween_Scale::UpdateValue(float value) {
    if (Vec3Access& t = target()) t.set(TweenLerp(_from, _to, value));
}

Vec3Access Tween_Scale::FindTarget() {
    engine::SceneObject* o = ObjectOf(_target_rect_transform);
    if (!o) o = _target_transform.get();
    return TransformAccess(o ? *o : sceneObject(), Pose::LocalScale);
}

void Tween_SpriteRendererColor::UpdateValue(float value) {
    if (ColorAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

ColorAccess Tween_SpriteRendererColor::FindTarget() {
    if (engine::SceneObject* o = ObjectOf(_target_sprite_renderer))
        if (auto a = tween_targets::SpriteColor(*o)) return a;
    if (engine::SceneObject* o = ObjectOf(_target_renderer))
        if (auto a = tween_targets::RendererColor(*o)) return a;
    if (auto a = tween_targets::SpriteColor(sceneObject())) return a;
    return tween_targets::RendererColor(sceneObject());
}

void Tween_Timescale::UpdateValue(float value) {
    world().time().setTimeScale(TweenLerp(_from, _to, std::clamp(value, 0.0f, 1.0f)));
}

}  // namespace Kelvo
