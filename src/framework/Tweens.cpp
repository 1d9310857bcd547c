/*
 * Turns curve values into property writes. UpdateValue blends _from and _to, gets its access from
 * target() and writes through it; with an empty access nothing is written. FindTarget runs only
 * while no usable access is held, so changing a target field or _is_world after the first write
 * has no effect until RefreshTarget is called. Tween_Timescale stands apart: it has no target and
 * writes the world's clock directly.
 */
#include "framework/Tweens.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Kelvo {
namespace {

// Local or world position, Euler angles or scale of an object's transform.
enum class Pose { LocalPosition, WorldPosition, LocalEuler, LocalScale };

// The pose is fixed when the access is made. The result is never empty, and it still tests true
// after its object has gone, so target() keeps it and doesn't search again by itself.
Vec3Access TransformAccess(engine::SceneObject& object, Pose pose) {
    engine::Ref<engine::SceneObject> ref(&object);
    Vec3Access access;
    access.get = [ref, pose]() -> engine::Vec3 {
        engine::SceneObject* o = ref.get();
        if (!o) return engine::Vec3(0.0f);
        switch (pose) {
            case Pose::LocalPosition:
                return o->transform().localPosition();
            case Pose::WorldPosition:
                return o->transform().position();
            case Pose::LocalEuler:
                return o->transform().localEulerAngles();
            case Pose::LocalScale:
                return o->transform().localScale();
        }
        // Reached only by a value outside the enum; the closure has to return something on that
        // path too.
        return engine::Vec3(0.0f);
    };
    access.set = [ref, pose](const engine::Vec3& value) {
        engine::SceneObject* o = ref.get();
        if (!o) return;
        switch (pose) {
            case Pose::LocalPosition:
                o->transform().setLocalPosition(value);
                break;
            case Pose::WorldPosition:
                o->transform().setPosition(value);
                break;
            case Pose::LocalEuler:
                o->transform().setLocalEulerAngles(value);
                break;
            case Pose::LocalScale:
                o->transform().setLocalScale(value);
                break;
        }
    };
    return access;
}

// Alpha through a colour: the other channels stay as they are.
FloatAccess AlphaOf(ColorAccess color) {
    // An empty colour must stay empty here. Wrapped, it would test true, and calling its missing
    // setter would throw.
    if (!color) return {};
    FloatAccess access;
    access.get = [color]() { return color.Get(engine::Vec4(1.0f)).a; };
    access.set = [color](const float& alpha) {
        // The colour is read afresh at each write, so another tween can drive red, green and blue
        // meanwhile. With (0.2, 0.4, 0.6, 1) and alpha 0.5 it writes (0.2, 0.4, 0.6, 0.5).
        engine::Vec4 c = color.Get(engine::Vec4(1.0f));
        c.a = alpha;
        color.set(c);
    };
    return access;
}

}  // namespace

void Tween_Alpha::UpdateValue(float value) {
    // The blend isn't clamped: from 0 to 1, a curve value of 1.2 writes 1.2.
    if (FloatAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

FloatAccess Tween_Alpha::FindTarget() {
    using namespace tween_targets;
    if (_target_canvas_group) return CanvasGroupAlpha(_target_canvas_group.get());
    if (_target_ui_renderer) return AlphaOf(GraphicColor(_target_ui_renderer.get()));
    if (_target_renderer) return AlphaOf(RendererColor(_target_renderer.get()));
    engine::SceneObject& self = sceneObject();
    // FindCanvasGroup also looks in children, so a child's group wins over a graphic on this very
    // object.
    if (auto* group = FindCanvasGroup(self)) return CanvasGroupAlpha(group);
    if (auto* graphic = FindGraphic(self)) return AlphaOf(GraphicColor(graphic));
    // With no renderer either, the null passes through RendererColor and AlphaOf as an empty
    // access, and the search repeats at the next write.
    return AlphaOf(RendererColor(FindRenderer(self)));
}

void Tween_CameraSize::UpdateValue(float value) {
    if (FloatAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

FloatAccess Tween_CameraSize::FindTarget() {
    using namespace tween_targets;
    // A null from FindCamera is fine here, as it becomes an empty access.
    return CameraOrthographicSize(_target_camera ? _target_camera.get() : FindCamera(sceneObject()));
}

void Tween_Color::UpdateValue(float value) {
    if (ColorAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

ColorAccess Tween_Color::FindTarget() {
    using namespace tween_targets;
    if (_target_ui_renderer) return GraphicColor(_target_ui_renderer.get());
    if (_target_renderer) return RendererColor(_target_renderer.get());
    if (auto* graphic = FindGraphic(sceneObject())) return GraphicColor(graphic);
    return RendererColor(FindRenderer(sceneObject()));
}

void Tween_MaterialColor::UpdateValue(float value) {
    if (ColorAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

ColorAccess Tween_MaterialColor::FindTarget() {
    // The material found is stored in the field, so RefreshTarget alone comes back to the same
    // one; clear _material as well to search again. The field is also a strong hold, whereas the
    // access has just a weak one.
    if (!_material) _material = tween_targets::FindMaterial(sceneObject());
    return tween_targets::MaterialColor(_material, _target_property_name);
}

void Tween_MaterialFloat::UpdateValue(float value) {
    if (FloatAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

FloatAccess Tween_MaterialFloat::FindTarget() {
    // Fills _material in the same lasting way as Tween_MaterialColor.
    if (!_material) _material = tween_targets::FindMaterial(sceneObject());
    return tween_targets::MaterialFloat(_material, _target_property_name);
}

void Tween_MaterialVector::UpdateValue(float value) {
    if (Vec4Access& t = target()) t.set(TweenLerp(_from, _to, value));
}

Vec4Access Tween_MaterialVector::FindTarget() {
    if (!_material) _material = tween_targets::FindMaterial(sceneObject());
    return tween_targets::MaterialVector(_material, _target_property_name);
}

void Tween_PhysicalPosition::UpdateValue(float value) {
    Vec3Access& t = target();
    if (!t) return;
    engine::Vec3 p = TweenLerp(_from, _to, value);
    // Applies when only _rigidbody2D is set: z is taken from the object, so a body at z 3 stays
    // there whatever _from and _to say. A body found on the tween's own object moves in all three
    // axes.
    if (!_rigidbody && _rigidbody2D) p.z = t.Get(p).z;
    t.set(p);
}

Vec3Access Tween_PhysicalPosition::FindTarget() {
    using namespace tween_targets;
    if (_rigidbody) return BodyPosition(_rigidbody.get());
    if (_rigidbody2D) return BodyPosition(_rigidbody2D.get());
    return BodyPosition(FindBody(sceneObject()));
}

void Tween_Position::UpdateValue(float value) {
    Vec3Access& t = target();
    if (!t) return;
    engine::Vec3 p = TweenLerp(_from, _to, value);
    if (_is_freeze_x || _is_freeze_y || _is_freeze_z) {
        // Frozen axes are read back at each write, not remembered from the start, so something
        // else may move them. Going from (0, 0, 0) to (10, 10, 0) with x frozen and the object at
        // (3, 0, 0), a value of 0.5 writes (3, 5, 0).
        const engine::Vec3 now = t.Get(p);
        if (_is_freeze_x) p.x = now.x;
        if (_is_freeze_y) p.y = now.y;
        if (_is_freeze_z) p.z = now.z;
    }
    t.set(p);
}

Vec3Access Tween_Position::FindTarget() {
    using namespace tween_targets;
    // Matters for plain transforms only: a rectangle is driven by its anchored position, whatever
    // _is_world says.
    const Pose pose = _is_world ? Pose::WorldPosition : Pose::LocalPosition;
    if (_target_rect_transform) return AnchoredPosition(_target_rect_transform.get());
    if (engine::SceneObject* o = _target_transform.get()) return TransformAccess(*o, pose);
    // Checked after _target_transform, so an explicit target wins over a rectangle on the tween's
    // own object.
    if (auto* rect = FindRect(sceneObject())) return AnchoredPosition(rect);
    return TransformAccess(sceneObject(), pose);
}

namespace {
// A UI rectangle turns and scales with its object's transform like anything else.
engine::SceneObject& PoseTarget(const engine::Ref<engine::RectTransform>& rect,
                                const engine::Ref<engine::SceneObject>& transform,
                                engine::SceneObject& self) {
    // A reference that is unset or whose target has gone gives null and falls to the next choice,
    // ending at the tween's own object, so there is always something to drive.
    if (auto* r = rect.get()) return r->sceneObject();
    if (auto* o = transform.get()) return *o;
    return self;
}
}  // namespace

void Tween_Rotation::UpdateValue(float value) {
    // Angles are blended as plain numbers, not along the shortest turn: from 350 to 10, a value of
    // 0.5 writes 180. To pass through 360, set _to to 370.
    if (Vec3Access& t = target()) t.set(TweenLerp(_from, _to, value));
}

Vec3Access Tween_Rotation::FindTarget() {
    return TransformAccess(PoseTarget(_target_rect_transform, _target_transform, sceneObject()),
                           Pose::LocalEuler);
}

void Tween_Scale::UpdateValue(float value) {
    if (Vec3Access& t = target()) t.set(TweenLerp(_from, _to, value));
}

Vec3Access Tween_Scale::FindTarget() {
    return TransformAccess(PoseTarget(_target_rect_transform, _target_transform, sceneObject()),
                           Pose::LocalScale);
}

void Tween_SpriteRendererColor::UpdateValue(float value) {
    if (ColorAccess& t = target()) t.set(TweenLerp(_from, _to, value));
}

ColorAccess Tween_SpriteRendererColor::FindTarget() {
    using namespace tween_targets;
    if (_target_sprite_renderer) return SpriteColor(_target_sprite_renderer.get());
    // A mesh renderer set in the field is taken before any sprite on the object itself is looked
    // for.
    if (_target_renderer) return RendererColor(_target_renderer.get());
    if (auto* sprite = FindSprite(sceneObject())) return SpriteColor(sprite);
    return RendererColor(FindRenderer(sceneObject()));
}

void Tween_Timescale::UpdateValue(float value) {
    // Clamped, unlike the other tweens, so a curve that overshoots can't leave the range: from 1
    // to 0, a value of 1.2 would otherwise give a time scale of -0.2, but writes 0.
    world().time().setTimeScale(TweenLerp(_from, _to, std::clamp(value, 0.0f, 1.0f)));
}

}  // namespace Kelvo
