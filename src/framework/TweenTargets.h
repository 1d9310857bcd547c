#pragma once
// How the tween family reaches the properties it drives. Each access holds
// only weak references, so a tween whose target has gone writes nothing.
// A tween first uses a target handed to it (SetTarget), otherwise its target
// fields, otherwise the components on its own object.
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace engine {
class CanvasGroup;
class Graphic;
class MeshRenderer;
class SpriteRenderer;
class Camera;
class Material;
class Rigidbody;
class RectTransform;
}  // namespace engine

namespace Kelvo {

template <typename V>
struct PropertyAccess {
    std::function<V()> get;
    std::function<void(const V&)> set;
    explicit operator bool() const { return static_cast<bool>(set); }
    V Get(const V& fallback) const { return get ? get() : fallback; }
};

using ColorAccess = PropertyAccess<engine::Vec4>;
using FloatAccess = PropertyAccess<float>;
using Vec4Access = PropertyAccess<engine::Vec4>;
using Vec3Access = PropertyAccess<engine::Vec3>;

namespace tween_targets {

// Each answers an empty access for none.
FloatAccess CanvasGroupAlpha(engine::CanvasGroup* group);
ColorAccess GraphicColor(engine::Graphic* graphic);
ColorAccess RendererColor(engine::MeshRenderer* renderer);  // its first material's "_Color"
ColorAccess SpriteColor(engine::SpriteRenderer* sprite);
ColorAccess MaterialColor(const std::shared_ptr<engine::Material>& material, const std::string& property);
FloatAccess MaterialFloat(const std::shared_ptr<engine::Material>& material, const std::string& property);
Vec4Access MaterialVector(const std::shared_ptr<engine::Material>& material, const std::string& property);
FloatAccess CameraOrthographicSize(engine::Camera* camera);
// Anchored position (x, y; z reads 0 and is ignored).
Vec3Access AnchoredPosition(engine::RectTransform* rect);
// World position of a body's object; a kinematic body follows it into the simulation.
Vec3Access BodyPosition(engine::Rigidbody* body);

// The components the family looks for on an object.
engine::CanvasGroup* FindCanvasGroup(engine::SceneObject& object);  // on itself or a child
engine::Graphic* FindGraphic(engine::SceneObject& object);
engine::MeshRenderer* FindRenderer(engine::SceneObject& object);
engine::SpriteRenderer* FindSprite(engine::SceneObject& object);
engine::Camera* FindCamera(engine::SceneObject& object);
engine::RectTransform* FindRect(engine::SceneObject& object);
engine::Rigidbody* FindBody(engine::SceneObject& object);
// The renderer's material, else the UI graphic's.
std::shared_ptr<engine::Material> FindMaterial(engine::SceneObject& object);

}  // namespace tween_targets
}  // namespace Kelvo
