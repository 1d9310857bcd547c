#pragma once
// Rectangle layout of a UI node, kept beside its Transform. The Transform
// still carries the node's rotation and scale (tweens squash and spin it);
// where the node sits comes from anchors, pivot, size and anchored position.
#include "engine/SceneObject.h"
#include "engine/render/Color.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    const char* typeName() const override { return "RectTransform"; }

    // Corners of the parent rectangle the node hangs from (0..1 each axis).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // Point of the node's own rectangle that sits on the anchor point.
    Vec2 pivot{0.5f, 0.5f};
    // Size added to the distance between the anchors.
    Vec2 sizeDelta{100.0f, 100.0f};
    // Offset of the pivot from the anchor point.
    Vec2 anchoredPosition{0.0f, 0.0f};

    void SetAnchors(const Vec2& min, const Vec2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent (anchors 0..1, no size delta, no offset).
    void Stretch();

    // The node's rectangle in its own space: the pivot is the origin.
    Rect rect() const;
    // Places the pivot at a point of the parent's own space (pivot origin, as rect() is).
    void SetLocalPosition(const Vec2& parentLocal);
    Vec2 localPosition2D() const;

    // From the node's own space to screen pixels (bottom-left origin).
    Mat4 localToScreenMatrix() const;
    // Screen corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vec2 corners[4]) const;
    // Axis-aligned screen bounds of the corners.
    Rect screenRect() const;
    Vec2 screenCenter() const;

    // Nearest canvas at or above the node.
    Canvas* canvas() const;

    // Extra scale of the drawing only (a button's squash), on top of the Transform's.
    float visualScale = 1.0f;
};

// Layout of one node, computed from its parent's: the parent's rectangle (in
// its own space) and matrix to the screen.
struct NodeLayout {
    Mat4 toScreen{1.0f};
    Rect rect;  // own space, pivot at the origin
};

// Child layout from the parent's; `rt` may be none (then the object is a
// point at the parent's pivot offset by its local position).
NodeLayout LayoutChild(const NodeLayout& parent, const RectTransform* rt, const Transform& transform);

}  // namespace engine
