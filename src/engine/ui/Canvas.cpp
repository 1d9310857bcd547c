/*
 * Works out how large each canvas is on screen, in which order canvases draw, and which graphics
 * each one holds. Size and scale come from the topmost canvas, so nested ones ask it first.
 * Collecting a canvas walks its objects depth first, carrying alpha, touch flags and the clip
 * rectangle down, and appends one node per object that has a graphic. The resulting list runs back
 * to front, for drawing forwards and hit-testing backwards.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <typeinfo>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = sceneObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Overwritten at each canvas found on the way up, so the topmost one wins; a canvas with none
    // above it returns itself.
    Canvas* root = const_cast<Canvas*>(this);
    for (const SceneObject* o = sceneObject().parent(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // The floor keeps the scale above zero, since the layout and the canvas size both divide by
    // it.
    if (const auto* scaler = root->sceneObject().GetComponent<CanvasScaler>())
        return std::max(1e-4f, scaler->ScaleFor(root->screenSize()));
    return 1.0f;
}

Vec2 Canvas::screenSize() const {
    const Canvas* root = rootCanvas();
    // A camera canvas whose camera is not set falls through to the whole window, as an overlay
    // does.
    if (root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera) {
        const Rect r = root->worldCamera->pixelRect();
        return {r.width, r.height};
    }
    const Input& input = const_cast<World&>(world()).input();
    return {static_cast<float>(std::max(1, input.screenWidth())),
            static_cast<float>(std::max(1, input.screenHeight()))};
}

NodeLayout Canvas::rootLayout() const {
    const Canvas* root = rootCanvas();
    const float scale = scaleFactor();
    const Vec2 screen = screenSize();
    Vec2 origin(0.0f);
    if (root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera)
        origin = root->worldCamera->pixelRect().min();
    NodeLayout layout;
    const Vec2 size = screen / scale;
    // The canvas origin is its centre. With a 1080 x 1920 reference in Expand mode, a 1080 x 2400
    // screen has scale 1 and a rectangle starting at (-540, -1200), which the translation by half
    // the screen moves to pixel (0, 0).
    layout.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    layout.toScreen =
        glm::scale(glm::translate(Mat4(1.0f), Vec3(origin + screen * 0.5f, 0.0f)), Vec3(scale, scale, 1.0f));
    return layout;
}

namespace {

// Sort key: overlay canvases after the camera ones, camera ones by their camera.
struct CanvasKey {
    int overlay;
    float cameraDepth;
    int order;
};

CanvasKey KeyOf(const Canvas& canvas) {
    const Canvas* root = canvas.rootCanvas();
    const bool camera = root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera;
    // Camera and depth come from the root but the order from the canvas itself, so a nested
    // override canvas stays in its root's group and moves only among canvases with the same
    // overlay flag and camera depth.
    return {camera ? 0 : 1, camera ? root->worldCamera->depth : 0.0f, canvas.sortingOrder};
}

}  // namespace

bool Canvas::DrawsBefore(const Canvas& other) const {
    const CanvasKey a = KeyOf(*this), b = KeyOf(other);
    if (a.overlay != b.overlay) return a.overlay < b.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    return a.order < b.order;
}

std::vector<Canvas*> Canvas::Sorted(const World& world) {
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    // A nested canvas without its own sorting is left out because Visit draws it as part of the
    // canvas around it; listing it here would draw it twice.
    std::erase_if(canvases, [](Canvas* c) {
        return !c->isActiveAndEnabled() || !(c->isRootCanvas() || c->overrideSorting);
    });
    // Stable, so canvases with equal keys keep the order in which the world returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->DrawsBefore(*b); });
    return canvases;
}

float CanvasScaler::ScaleFor(const Vec2& screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    const float w = screen.x / std::max(1.0f, referenceResolution.x);
    const float h = screen.y / std::max(1.0f, referenceResolution.y);
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Mixing the logarithms gives w^(1-m) * h^m, so opposite ratios cancel: w = 2 and h =
            // 0.5 at m = 0.5 give 1, where a plain average would give 1.25.
            return std::exp2(std::log2(w) * (1.0f - m) + std::log2(h) * m);
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio lets the whole reference fit: 2160 x 1920 against 1080 x 1920
            // gives min(2, 1) = 1 and a canvas 2160 units wide.
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
    }
    return 1.0f;
}

namespace {

struct Inherited {
    float alpha = 1.0f;
    bool blocks = true;
    bool fadedOut = false;
    bool interactable = true;
    bool clipped = false;
    Rect clip;
};

void ApplyGroup(const CanvasGroup& group, Inherited& state) {
    const bool own = group.ignoreParentGroups;
    state.alpha = own ? group.alpha : state.alpha * group.alpha;
    // Unlike alpha and interactable, this is combined even when the group ignores its parents:
    // once a group above turns touches off, nothing below turns them on again.
    state.blocks = state.blocks && group.blocksRaycasts;
    state.interactable = own ? group.interactable : state.interactable && group.interactable;
    // A group that ignores the groups above is not hidden by their fading either.
    if (own) state.fadedOut = false;
    if (group.isTransparent() && !group.blocksRaycastsWhenTransparent) state.fadedOut = true;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not overlap give a zero size rather than a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect ScreenBounds(const NodeLayout& layout) {
    const Rect& r = layout.rect;
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the right edge and bit 1 the upper one. All four corners are mapped
        // because a rotated node may have its extremes at any of them; the result is the upright
        // box around it.
        const Vec2 p(i & 1 ? r.x + r.width : r.x, i & 2 ? r.y + r.height : r.y);
        const Vec2 s = Vec2(layout.toScreen * Vec4(p, 0.0f, 1.0f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The inherited state is passed by value, so what one child's groups and masks change does not
// reach its siblings. An object is appended before its children, which puts them in front of it.
void Visit(SceneObject& object, const NodeLayout& layout, Inherited state, bool isStart,
           std::vector<UiNode>& out) {
    if (!object.activeSelf()) return;
    Graphic* graphic = nullptr;
    bool mask = false;
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (!component->enabled() || component->isDestroying()) continue;
        // The most common components of a UI node need no further look.
        const std::type_info& type = typeid(*component);
        if (type == typeid(RectTransform) || type == typeid(Button)) continue;
        if (auto* g = dynamic_cast<Graphic*>(component)) {
            // One node is made per object, so the first enabled graphic is used and later ones are
            // ignored.
            if (!graphic) graphic = g;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
            ApplyGroup(*group, state);
        } else if (auto* canvas = dynamic_cast<Canvas*>(component)) {
            // A nested canvas with its own order is drawn on its own turn.
            if (!isStart && canvas->overrideSorting) return;
        } else if (dynamic_cast<RectMask*>(component)) {
            mask = true;
        }
    }
    // Added only after the component loop, so a group on this object affects its own graphic
    // whichever of the two comes first.
    if (graphic) {
        UiNode node;
        node.object = &object;
        node.graphic = graphic;
        node.layout = layout;
        node.alpha = state.alpha;
        node.blocksRaycasts = state.blocks;
        node.fadedOut = state.fadedOut;
        node.interactable = state.interactable;
        node.clipped = state.clipped;
        node.clip = state.clip;
        out.push_back(node);
    }
    // Applied after this object's node was stored: a mask cuts the children, not the graphic
    // beside it.
    if (mask) {
        const Rect bounds = ScreenBounds(layout);
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    for (Transform* child : object.transform().children()) {
        SceneObject& c = child->sceneObject();
        if (!c.activeSelf()) continue;
        RectTransform* rt = nullptr;
        LayoutGroup* group = nullptr;
        for (const auto& component : c.components()) {
            const Component& part = *component;
            const std::type_info& type = typeid(part);
            if (type == typeid(RectTransform))
                rt = static_cast<RectTransform*>(component.get());
            else if (type == typeid(LayoutGroup) && component->enabled())
                group = static_cast<LayoutGroup*>(component.get());
        }
        // Rows and grids place their children before the children are laid out.
        if (group) group->Apply();
        Visit(c, LayoutChild(layout, rt, c.transform()), state, false, out);
    }
}

}  // namespace

void CollectCanvas(const Canvas& canvas, std::vector<UiNode>& out) {
    SceneObject& object = canvas.sceneObject();
    if (!object.activeInHierarchy()) return;
    Inherited state;
    NodeLayout layout;
    if (canvas.isRootCanvas()) {
        layout = canvas.rootLayout();
    } else {
        // A nested canvas takes the groups, masks and layout of the tree above it.
        std::vector<SceneObject*> chain;
        // Gathered from the bottom up and read in reverse, because each LayoutChild call needs the
        // finished layout of the parent.
        for (SceneObject* o = object.parent(); o; o = o->parent()) chain.push_back(o);
        layout = canvas.rootCanvas()->rootLayout();
        bool pastRoot = false;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            SceneObject* o = *it;
            if (!pastRoot) {
                if (o == &canvas.rootCanvas()->sceneObject()) pastRoot = true;
                continue;
            }
            layout = LayoutChild(layout, o->GetComponent<RectTransform>(), o->transform());
            if (const auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled())
                ApplyGroup(*group, state);
        }
        // Only the layout is taken here. Visit applies the group on the canvas object itself, and
        // doing it here too would multiply its alpha in twice.
        layout = LayoutChild(layout, object.GetComponent<RectTransform>(), object.transform());
    }
    // The start flag lets an override canvas past the check that makes Visit skip nested ones.
    Visit(object, layout, state, true, out);
}

std::optional<Rect> RectMask::ClipOf(const SceneObject& object) {
    std::optional<Rect> clip;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const auto* mask = o->GetComponent<RectMask>();
        const auto* rt = mask && mask->enabled() ? o->GetComponent<RectTransform>() : nullptr;
        // A mask that is disabled or has no RectTransform cuts nothing, but the walk goes on to
        // those above it.
        if (!rt) continue;
        const Rect bounds = rt->screenRect();
        clip = clip ? Intersect(*clip, bounds) : bounds;
    }
    return clip;
}

}  // namespace engine
