/*
 * Scrolls content inside a viewport and lines up children in rows, columns or grids. Drag events
 * move the content straight from the pointer, while LateUpdate measures its speed during the drag
 * and afterwards lets it glide or brings it back to the edge. Both paths ask Overshoot how far the
 * content is out of place and report moves through onValueChanged. LayoutGroup::Apply works apart
 * from this, in a single pass over the children.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

const RectTransform* ScrollRect::effectiveViewport() const {
    if (viewport) return viewport.get();
    return sceneObject().GetComponent<RectTransform>();
}

float ScrollRect::canvasScale() const {
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// Signed distance the content would be out of place after moving by `offset`; subtracting it
// corrects the position. With a view of 0 to 100, content from 10 to 310 gives 10, and content
// from -250 to 50 gives -50.
Vec2 ScrollRect::Overshoot(const Vec2& offset) const {
    const RectTransform* view = effectiveViewport();
    RectTransform* c = content.get();
    if (!view || !c) return Vec2(0.0f);
    // Content bounds in the view's space, assuming the content hangs directly in the view.
    const Rect v = view->rect();
    const Rect cr = c->rect();
    const Vec2 pos = c->localPosition2D() + offset;
    const Vec2 lo = pos + cr.min(), hi = pos + cr.max();
    Vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float vlo = axis == 0 ? v.x : v.y, vhi = axis == 0 ? v.x + v.width : v.y + v.height;
        const float size = hi[axis] - lo[axis], viewSize = vhi - vlo;
        if (size <= viewSize) {
            // Short content rests at the start: the left, or the top.
            const float rest = axis == 0 ? vlo - lo[axis] : vhi - hi[axis];
            delta[axis] = -rest;
        } else if (lo[axis] > vlo) {
            delta[axis] = lo[axis] - vlo;
        } else if (hi[axis] < vhi) {
            delta[axis] = hi[axis] - vhi;
        }
    }
    return delta;
}

// 0 means the left or bottom edges meet, 1 the right or top ones. Content 300 wide in a view of
// 100 has a range of 200, so a left edge at -50 gives 0.25. An axis that fits reports 0.
Vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = effectiveViewport();
    RectTransform* c = content.get();
    if (!view || !c) return Vec2(0.0f);
    const Rect v = view->rect(), cr = c->rect();
    const Vec2 pos = c->localPosition2D();
    Vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float vlo = axis == 0 ? v.x : v.y;
        const float range = cr.size()[axis] - v.size()[axis];
        if (range <= 0.0f) continue;
        out[axis] = std::clamp((vlo - (pos[axis] + cr.min()[axis])) / range, 0.0f, 1.0f);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(const Vec2& position) {
    const RectTransform* view = effectiveViewport();
    RectTransform* c = content.get();
    if (!view || !c) return;
    const Rect v = view->rect(), cr = c->rect();
    Vec2 pos = c->localPosition2D();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const float vlo = axis == 0 ? v.x : v.y;
        const float range = std::max(0.0f, cr.size()[axis] - v.size()[axis]);
        pos[axis] = vlo - cr.min()[axis] - std::clamp(position[axis], 0.0f, 1.0f) * range;
    }
    c->SetLocalPosition(pos);
    // Fires even when the position is unchanged, so a listener that sets the position again
    // without a check would recurse endlessly.
    onValueChanged.Invoke();
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!content) return;
    dragging_ = true;
    velocity = Vec2(0.0f);
    dragStartContent_ = content->anchoredPosition;
    // From where the finger went down, so the content stays under it.
    dragStartPointer_ = event.pressPosition;
    // Gives LateUpdate a starting point, so the first speed sample holds no jump.
    lastContent_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging_ || !content) return;
    Vec2 move = (event.position - dragStartPointer_) / canvasScale();
    if (!horizontal) move.x = 0.0f;
    if (!vertical) move.y = 0.0f;
    // Worked out from the start of the drag rather than the last event, so resistance at the edge
    // doesn't add up over events.
    Vec2 target = dragStartContent_ + move;
    const Vec2 over = Overshoot(target - content->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        target -= over;
    } else if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the finger less and less.
        const Rect v = effectiveViewport() ? effectiveViewport()->rect() : Rect{};
        for (int axis = 0; axis < 2; ++axis)
            if (over[axis] != 0.0f) {
                const float size = std::max(1.0f, v.size()[axis]);
                const float d = std::abs(over[axis]);
                // Replaces the raw overshoot with a damped one on the same side that never reaches
                // the view size. In a view of 400, pulling 100 past the edge shows about 48.
                target[axis] -=
                    over[axis] - std::copysign((1.0f - 1.0f / (d * 0.55f / size + 1.0f)) * size, over[axis]);
            }
    }
    content->anchoredPosition = target;
    onValueChanged.Invoke();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = world().time().unscaledDeltaTime();
    if (dt <= 0.0f) return;
    if (dragging_) {
        // Track the finger's speed for the fling.
        const Vec2 v = (c->anchoredPosition - lastContent_) / dt;
        // Blends in a sixth of the new speed at 60 frames per second. A finger held still lets the
        // speed fade, so releasing it then gives little or no fling.
        velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10.0f));
        lastContent_ = c->anchoredPosition;
        return;
    }
    const Vec2 over = Overshoot(Vec2(0.0f));
    Vec2 pos = c->anchoredPosition;
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
            velocity[axis] = 0.0f;
            continue;
        }
        if (movementType != MovementType::Unrestricted && over[axis] != 0.0f) {
            if (movementType == MovementType::Clamped) {
                pos[axis] -= over[axis];
            } else {
                // Spring back with a critically damped step.
                const float k = 1.0f - std::exp(-dt / std::max(0.01f, elasticity) * 1.5f);
                // The exponential makes the return independent of frame rate. With elasticity 0.1
                // and a 1/60 s step, k is about 0.22, so 100 becomes 78; below half a unit the
                // rest is closed at once.
                pos[axis] -= over[axis] * k;
                if (std::abs(over[axis]) < 0.5f) pos[axis] -= over[axis] * (1.0f - k);
            }
            velocity[axis] = 0.0f;
            moved = true;
        } else if (inertia && std::abs(velocity[axis]) > 1.0f) {
            // decelerationRate is the share of speed left after one second, whatever the frame
            // rate: at 0.135, 1000 drops to 135.
            velocity[axis] *= std::pow(decelerationRate, dt);
            pos[axis] += velocity[axis] * dt;
            moved = true;
        } else {
            velocity[axis] = 0.0f;
        }
    }
    if (moved) {
        c->anchoredPosition = pos;
        onValueChanged.Invoke();
    }
}

void LayoutGroup::Apply() {
    auto* own = sceneObject().GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> children;
    for (Transform* t : transform().children()) {
        SceneObject& o = t->sceneObject();
        if (!includeInactive && !o.activeSelf()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) children.push_back(rt);
    }
    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
    const Rect area = own->rect();
    // Children hang from the top-left corner and are placed by their own top-left.
    auto place = [&](RectTransform* rt, float x, float yFromTop, const Vec2& size) {
        // With both anchors on one point, sizeDelta is the full size. A centred pivot, size 100 by
        // 40, x 10 and 20 from the top give (60, -40).
        rt->anchorMin = rt->anchorMax = Vec2(0.0f, 1.0f);
        rt->sizeDelta = size;
        rt->anchoredPosition = Vec2(x + rt->pivot.x * size.x, -yFromTop - (1.0f - rt->pivot.y) * size.y);
    };
    float extentX = left, extentY = top;
    if (axis == Axis::Grid) {
        const Vec2 cell = cellSize.x > 0 && cellSize.y > 0 ? cellSize : Vec2(100.0f);
        int columns = constraintCount;
        // The last column needs no gap, hence the added spacing: 320 of inner width with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3. At least one column keeps the divisions below
        // valid.
        if (columns <= 0)
            columns =
                std::max(1, static_cast<int>((area.width - left - right + spacing) / (cell.x + spacing)));
        for (size_t i = 0; i < children.size(); ++i) {
            const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
            place(children[i], left + col * (cell.x + spacing), top + row * (cell.y + spacing), cell);
        }
        // Rounds up: 7 children in 3 columns need 3 rows.
        const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
        extentX = left + columns * cell.x + (columns - 1) * spacing + right;
        extentY = top + rows * cell.y + std::max(0, rows - 1) * spacing + bottom;
    } else {
        float cursor = axis == Axis::Horizontal ? left : top;
        for (RectTransform* rt : children) {
            // Read before place() collapses the anchors, so a stretched child keeps the size it
            // has now.
            Vec2 size = rt->rect().size();
            if (cellSize.x > 0) size.x = cellSize.x;
            if (cellSize.y > 0) size.y = cellSize.y;
            if (axis == Axis::Horizontal) {
                place(rt, cursor, top, size);
                cursor += size.x + spacing;
                extentY = std::max(extentY, top + size.y + bottom);
            } else {
                place(rt, left, cursor, size);
                cursor += size.y + spacing;
                extentX = std::max(extentX, left + size.x + right);
            }
        }
        // Takes off the gap added after the last child.
        if (!children.empty()) cursor -= spacing;
        if (axis == Axis::Horizontal)
            extentX = cursor + right;
        else
            extentY = cursor + bottom;
    }
    if (fitContent) {
        // Grow along the axis only; the other side keeps what the anchors give it.
        const Rect r = own->rect();
        // Adding the difference, not assigning the extent, also works for stretched anchors: 300
        // wide with an extent of 450 adds 150.
        if (axis != Axis::Vertical) own->sizeDelta.x += extentX - r.width;
        if (axis != Axis::Horizontal) own->sizeDelta.y += extentY - r.height;
    }
}

}  // namespace engine
