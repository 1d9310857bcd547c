#include "framework/TweenTargets.h"

// The engine's UI graphics, renderers, materials, cameras and bodies are
// bound here, in one place, so the tweens themselves stay plain logic.

namespace Kelvo::tween_targets {

FloatAccess CanvasGroupAlpha(engine::SceneObject&) { return {}; }
ColorAccess GraphicColor(engine::SceneObject&) { return {}; }
ColorAccess RendererColor(engine::SceneObject&) { return {}; }
ColorAccess SpriteColor(engine::SceneObject&) { return {}; }
ColorAccess MaterialColor(engine::SceneObject&, const std::string&) { return {}; }
FloatAccess MaterialFloat(engine::SceneObject&, const std::string&) { return {}; }
Vec4Access MaterialVector(engine::SceneObject&, const std::string&) { return {}; }
FloatAccess CameraOrthographicSize(engine::SceneObject&) { return {}; }
Vec3Access AnchoredPosition(engine::SceneObject&) { return {}; }
Vec3Access BodyPosition(engine::SceneObject&) { return {}; }

}  // namespace Kelvo::tween_targets
