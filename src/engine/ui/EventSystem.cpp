/*
 * Routes one pointer to UI objects. Each frame the point is tested against the canvases from front
 * to back, and the object hit is the start of an upward search for handlers. A press remembers its
 * press and drag owners; later events go to those owners, not to whatever lies under the pointer
 * by then. Releasing sends up, click and drag end in that order and then forgets both. The
 * remaining helpers convert between screen, local and window coordinates using the same matrix
 * inverse or the camera.
 */
#include "engine/ui/EventSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The handler of type H on this object itself (events after the down go to the pressed object only).
template <typename H>
H* HandlerOn(SceneObject* object) {
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

// A canvas is touchable where it can be seen.
bool Visible(const Canvas& canvas) {
    // The camera comes from the root canvas but the layer from this one, so a nested canvas can be
    // hidden from the camera on its own.
    const Canvas* root = canvas.rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpaceCamera || !root->worldCamera) return true;
    const Camera* camera = root->worldCamera.get();
    return camera->isActiveAndEnabled() && camera->Sees(canvas.sceneObject().layer());
}

bool Inverse2D(const Mat4& m, const Vec2& screen, Vec2& local) {
    // The UI matrices are affine in x and y; solve the 2 x 2 system directly.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // A node scaled to zero on an axis has no inverse and cannot be hit.
    if (std::abs(det) < 1e-12f) return false;
    const float x = screen.x - m[3][0], y = screen.y - m[3][1];
    // With scale 0.5 and translation 100, screen x 150 gives x = 50, det = 0.25 and local x = 0.5
    // * 50 / 0.25 = 100.
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

}  // namespace

void EventSystem::RaycastAll(const World& world, const Vec2& screen, std::vector<RaycastResult>& out) {
    out.clear();
    std::vector<Canvas*> canvases = Canvas::Sorted(world);
    std::vector<UiNode> nodes;
    // Canvases and their nodes both come in drawing order, so both loops run backwards to put the
    // front-most hit first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (!Visible(*canvas)) continue;
        nodes.clear();
        CollectCanvas(*canvas, nodes);
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            // The graphic needs no null check, as CollectCanvas stores only nodes that have one.
            if (!n->graphic->raycastTarget || !n->blocksRaycasts) continue;
            // What a fade hides cannot be touched; a graphic that draws nothing is not hidden by one.
            if (n->fadedOut && !dynamic_cast<const BlockingGraphic*>(n->graphic)) continue;
            if (n->clipped && !n->clip.Contains(screen)) continue;
            Vec2 local;
            if (!Inverse2D(n->layout.toScreen, screen, local)) continue;
            if (n->graphic->HitTest(local, n->layout.rect)) out.push_back({n->object, n->graphic, canvas});
        }
    }
}

SceneObject* EventSystem::Raycast(const World& world, const Vec2& screen) {
    std::vector<RaycastResult> hits;
    RaycastAll(world, screen, hits);
    return hits.empty() ? nullptr : hits.front().object;
}

void EventSystem::Update() {
    // A screen template may bring its own event system; only the first one routes, so a tap clicks once.
    if (world().FindObjectOfType<EventSystem>() != this) return;
    Input& input = world().input();
    Process(input.GetMouseButton(), input.GetMouseButtonDown(), input.GetMouseButtonUp(),
            input.mousePosition());
}

void EventSystem::Process(bool held, bool down, bool up, const Vec2& screen) {
    PointerEventData& e = pointer_;
    // Must be taken before the position is overwritten, or the delta would be zero every frame.
    e.delta = screen - e.position;
    e.position = screen;
    // Nothing to route while the pointer rests: skip the hit test.
    if (!down && !up && !held && !wasHeld_) {
        // The hovered object and overUI_ keep the values of the last routed frame while the
        // pointer rests.
        wasHeld_ = false;
        return;
    }
    SceneObject* hit = Raycast(world(), screen);
    e.hovered = hit;
    overUI_ = hit != nullptr;

    if (down) {
        e.pressPosition = screen;
        e.eligibleForClick = true;
        e.dragging = false;
        SceneObject* owner = nullptr;
        // The nearest down handler owns the press. Without one, the nearest click handler does, so
        // objects that only listen for clicks still get them.
        if (auto* h = FindHandler<PointerDownHandler>(hit, &owner)) {
            e.pointerPress = owner;
            h->OnPointerDown(e);
        } else {
            owner = nullptr;
            FindHandler<PointerClickHandler>(hit, &owner);
            e.pointerPress = owner;
        }
        // Searched separately from the press, so pressing one object can end up dragging another
        // above it.
        owner = nullptr;
        FindHandler<DragHandler>(hit, &owner);
        if (!owner) FindHandler<BeginDragHandler>(hit, &owner);
        e.pointerDrag = owner;
    }

    if (held && !down && e.pointerDrag) {
        // Measured from the press point, not from the last frame, so slow movement adds up: (100,
        // 100) to (106, 108) is exactly 10 pixels and starts a drag at the default threshold.
        if (!e.dragging && glm::length(screen - e.pressPosition) >= dragThreshold) {
            e.dragging = true;
            if (auto* h = HandlerOn<BeginDragHandler>(e.pointerDrag.get())) h->OnBeginDrag(e);
            // A drag taken by something else than the pressed object ends the press.
            if (e.pointerPress.get() != e.pointerDrag.get()) {
                if (auto* h = HandlerOn<PointerUpHandler>(e.pointerPress.get())) h->OnPointerUp(e);
                e.eligibleForClick = false;
                e.pointerPress = nullptr;
            }
        }
        // Also runs in the frame the drag begins, so that frame's movement is not lost.
        if (e.dragging && e.delta != Vec2(0.0f))
            if (auto* h = HandlerOn<DragHandler>(e.pointerDrag.get())) h->OnDrag(e);
    }

    if (up) {
        SceneObject* press = e.pointerPress.get();
        // The owners and flags are cleared only after all three events, so handlers can still read
        // them, such as whether this was a drag.
        if (auto* h = HandlerOn<PointerUpHandler>(press)) h->OnPointerUp(e);
        SceneObject* clickOwner = nullptr;
        FindHandler<PointerClickHandler>(hit, &clickOwner);
        // A click needs the release to lead to the same object as the press; sliding off a button
        // before letting go cancels it. An object that drags itself stays eligible unless a
        // handler clears the flag.
        if (press && e.eligibleForClick && clickOwner == press)
            if (auto* h = HandlerOn<PointerClickHandler>(press)) h->OnPointerClick(e);
        if (e.dragging)
            if (auto* h = HandlerOn<EndDragHandler>(e.pointerDrag.get())) h->OnEndDrag(e);
        e.pointerPress = nullptr;
        e.pointerDrag = nullptr;
        e.dragging = false;
        e.eligibleForClick = false;
    }
    wasHeld_ = held;
}

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screen, const Camera*,
                                        Vec2& local) {
    return Inverse2D(rect.localToScreenMatrix(), screen, local);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screen, const Camera* camera) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world) {
    if (!camera) return Vec2(world);
    return Vec2(camera->WorldToScreenPoint(world));
}

}  // namespace RectTransformUtility

std::optional<Vec2> LocateOnScreen(SceneObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    const float height = static_cast<float>(object.world().input().screenHeight());
    if (object.GetComponentInParent<Canvas>()) {
        // A node without a rectangle of its own is placed by the nearest one above.
        const RectTransform* rt = object.GetComponentInParent<RectTransform>();
        const Vec2 screen = rt ? rt->screenCenter() : Vec2(0.0f);
        // Flips from a bottom-left to a top-left origin: in a window 1920 high, y = 1800 becomes
        // 120.
        return Vec2(screen.x, height - screen.y);
    }
    const Camera* camera = Camera::main(object.world());
    if (!camera) return std::nullopt;
    const Vec3 p = camera->WorldToScreenPoint(object.transform().position());
    if (p.z < camera->nearClipPlane) return std::nullopt;
    return Vec2(p.x, height - p.y);
}

}  // namespace engine
