#pragma once
// How the tween family reaches the properties it drives. A tween first uses a
// target handed to it (SetTarget), otherwise it looks up the engine's
// components on its own object; each lookup answers an empty access when the
// object has nothing of that kind.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"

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

// Alpha of a canvas group on the object or one of its children.
FloatAccess CanvasGroupAlpha(engine::SceneObject& object);
// Colour of a UI graphic (image or text) on the object.
ColorAccess GraphicColor(engine::SceneObject& object);
// Colour of the object's renderer's material ("_Color").
ColorAccess RendererColor(engine::SceneObject& object);
// Colour of a sprite renderer on the object.
ColorAccess SpriteColor(engine::SceneObject& object);
// A named slot of the material of the object's renderer, else of its UI graphic.
ColorAccess MaterialColor(engine::SceneObject& object, const std::string& property);
FloatAccess MaterialFloat(engine::SceneObject& object, const std::string& property);
Vec4Access MaterialVector(engine::SceneObject& object, const std::string& property);
// Orthographic size of a camera on the object.
FloatAccess CameraOrthographicSize(engine::SceneObject& object);
// Anchored position of a UI rectangle on the object (x, y; z kept 0).
Vec3Access AnchoredPosition(engine::SceneObject& object);
// Position of a physics body on the object, moved through the physics engine.
Vec3Access BodyPosition(engine::SceneObject& object);

}  // namespace tween_targets
}  // namespace Kelvo
