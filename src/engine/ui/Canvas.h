#pragma once
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// Root of a UI tree. Overlay canvases draw over everything; camera canvases
// draw after their camera's scene, seen only if the camera's culling mask
// holds the canvas object's layer. Both cover the whole screen in screen
// pixels, so hit-testing never needs a camera.
class Canvas : public Component {
public:
    const char* typeName() const override { return "Canvas"; }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    // A canvas inside another draws with its own sorting order only when this is set.
    bool overrideSorting = false;
    float planeDistance = 100.0f;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit (from a CanvasScaler on the root canvas, else 1).
    float scaleFactor() const;
    Vec2 screenSize() const;
    // The canvas rectangle in canvas units.
    Vec2 size() const { return screenSize() / scaleFactor(); }
    // Layout of the canvas node itself.
    NodeLayout rootLayout() const;
    // Drawing order position among canvases: overlay above camera canvases, then by camera depth and order.
    bool DrawsBefore(const Canvas& other) const;
    // Active root and override canvases in drawing order.
    static std::vector<Canvas*> Sorted(const World& world);
};

// Sizes the canvas for the screen: at the 1080 x 1920 reference on a 9:16
// phone; taller phones and wide windows get more room, never less (Expand).
class CanvasScaler : public Component {
public:
    const char* typeName() const override { return "CanvasScaler"; }

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;  // MatchWidthOrHeight: 0 width, 1 height
    float scaleFactor = 1.0f;         // ConstantPixelSize

    float ScaleFor(const Vec2& screen) const;
};

// Fades and disables a whole subtree. A group faded out completely is as good as hidden:
// touches pass through its subtree to what lies behind, unless it says that it still
// blocks them. Invisible touch catchers (BlockingGraphic) are not hidden by a fade.
class CanvasGroup : public Component {
public:
    const char* typeName() const override { return "CanvasGroup"; }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Its subtree keeps catching touches while the group is fully transparent.
    bool blocksRaycastsWhenTransparent = false;
    bool ignoreParentGroups = false;

    // Whether the group shows nothing a screen can show (below half a step of 8-bit colour).
    bool isTransparent() const { return alpha * 255.0f < 0.5f; }
};

// Clips the drawing and the touches of everything under it to its rectangle.
class RectMask : public Component {
public:
    const char* typeName() const override { return "RectMask"; }

    // The screen rectangle that the masks at and above `object` cut its subtree to, as the
    // canvas draws it; none when no mask is there.
    static std::optional<Rect> ClipOf(const SceneObject& object);
};

// One drawable or touchable node of a canvas, as the renderer and the pointer see it.
struct UiNode {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;  // none for nodes that only carry children
    NodeLayout layout;
    float alpha = 1.0f;          // product of the canvas groups above
    bool blocksRaycasts = true;  // no canvas group above turns touches off
    bool fadedOut = false;       // a fully transparent group above lets touches through
    bool interactable = true;
    bool clipped = false;
    Rect clip;  // screen rectangle, when clipped
};

// The graphics of a canvas (without nested override canvases) in drawing order.
void CollectCanvas(const Canvas& canvas, std::vector<UiNode>& out);

}  // namespace engine
