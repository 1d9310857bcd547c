/*
 * Works out where a UI node sits by climbing to its root canvas and applying LayoutChild back down
 * the chain. The layout queries here repeat that walk and store nothing, so they see anchor or
 * parent changes at once, at a cost that grows with depth.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Stretch() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    sizeDelta = Vec2(0.0f);
    anchoredPosition = Vec2(0.0f);
}

// A node with anchors 0 and 1, centred pivot and sizeDelta -20 in an 800 by 600 parent becomes 780
// by 580, its pivot at the middle of the parent.
NodeLayout LayoutChild(const NodeLayout& parent, const RectTransform* rt, const Transform& transform) {
    NodeLayout out;
    Vec2 position;
    Vec3 scale = transform.localScale();
    if (rt) {
        const Vec2 pmin = parent.rect.min(), psize = parent.rect.size();
        const Vec2 a0 = pmin + rt->anchorMin * psize;
        const Vec2 a1 = pmin + rt->anchorMax * psize;
        const Vec2 size = (a1 - a0) + rt->sizeDelta;
        position = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition;
        out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
        // Enters the matrix but not the rectangle, so rect() keeps its size while screen corners
        // and children scale.
        scale *= rt->visualScale;
    } else {
        position = Vec2(transform.localPosition());
    }
    // The rectangle's origin is the pivot, so translating, then rotating, then scaling turns and
    // squashes the node about its pivot.
    Mat4 local = glm::translate(Mat4(1.0f), Vec3(position, 0.0f));
    const Quat& q = transform.localRotation();
    if (q.w < 0.99999f) local *= glm::mat4_cast(q);
    local = glm::scale(local, scale);
    out.toScreen = parent.toScreen * local;
    return out;
}

namespace {

// The layout of any node, worked out down the chain from its root canvas.
NodeLayout ComputeLayout(const SceneObject& object) {
    // Collected from the node upwards, hence the reverse walk below. The root canvas stays out
    // because its own layout is the starting value; nested canvases are treated as ordinary nodes.
    std::vector<const SceneObject*> chain;
    const Canvas* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) {
            root = c;
            break;
        }
        chain.push_back(o);
    }
    NodeLayout layout = root ? root->rootLayout() : NodeLayout{};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        layout = LayoutChild(layout, (*it)->GetComponent<RectTransform>(), (*it)->transform());
    return layout;
}

}  // namespace

Rect RectTransform::rect() const {
    return ComputeLayout(sceneObject()).rect;
}

Mat4 RectTransform::localToScreenMatrix() const {
    return ComputeLayout(sceneObject()).toScreen;
}

// Repeats the position formula of LayoutChild, and the two must agree for SetLocalPosition to land
// where it is asked.
Vec2 RectTransform::localPosition2D() const {
    const SceneObject* parent = sceneObject().parent();
    const Rect prect = parent ? ComputeLayout(*parent).rect : Rect{};
    const Vec2 a0 = prect.min() + anchorMin * prect.size();
    const Vec2 a1 = prect.min() + anchorMax * prect.size();
    return a0 + (a1 - a0) * pivot + anchoredPosition;
}

void RectTransform::SetLocalPosition(const Vec2& parentLocal) {
    // Moving by the difference leaves the anchors alone: from x 40 to a requested 100,
    // anchoredPosition.x grows by 60.
    anchoredPosition += parentLocal - localPosition2D();
}

void RectTransform::GetScreenCorners(Vec2 corners[4]) const {
    const NodeLayout layout = ComputeLayout(sceneObject());
    const Rect& r = layout.rect;
    const Vec2 local[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = Vec2(layout.toScreen * Vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::screenRect() const {
    Vec2 c[4];
    GetScreenCorners(c);
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenCenter() const {
    const NodeLayout layout = ComputeLayout(sceneObject());
    return Vec2(layout.toScreen * Vec4(layout.rect.center(), 0.0f, 1.0f));
}

Canvas* RectTransform::canvas() const {
    return sceneObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
