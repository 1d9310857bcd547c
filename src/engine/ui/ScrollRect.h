#pragma once
#include "engine/Ref.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A scrolled strip: dragging moves the content inside the viewport (its own
// rectangle when no viewport is set), with inertia and an elastic edge.
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    const char* typeName() const override { return "ScrollRect"; }

    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity{0.0f};  // canvas units per second
    Signal onValueChanged;

    bool dragging() const { return dragging_; }
    // 0..1 per axis: 0 shows the left / bottom end of the content, 1 the right / top end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(const Vec2& position);
    void StopMovement() { velocity = Vec2(0.0f); }

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void LateUpdate() override;

private:
    // How far the content sticks out past the viewport (zero when inside), canvas units.
    Vec2 Overshoot(const Vec2& offset) const;
    const RectTransform* effectiveViewport() const;
    float canvasScale() const;

    bool dragging_ = false;
    Vec2 dragStartContent_{0.0f};
    Vec2 dragStartPointer_{0.0f};
    Vec2 lastContent_{0.0f};
};

// Lines up the children of its object in a row, a column or a grid, in
// sibling order, and can size its own rectangle to fit them (a strip's content).
class LayoutGroup : public Component {
public:
    const char* typeName() const override { return "LayoutGroup"; }

    enum class Axis { Horizontal, Vertical, Grid };
    Axis axis = Axis::Horizontal;
    float spacing = 0.0f;
    Vec4 padding{0.0f};       // left, right, top, bottom
    Vec2 cellSize{0.0f};      // grid cells; also the child size in rows and columns when not zero
    int constraintCount = 0;  // grid: columns (0: as many as fit)
    bool fitContent = false;  // grow the own size along the axis to hold the children
    bool includeInactive = false;

    // Places the children now (the canvas calls this before it lays out the tree).
    void Apply();
};

}  // namespace engine
