#pragma once
#include <optional>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"

namespace engine {

class Camera;

struct RaycastResult {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Turns the pointer of world.input() into UI events each frame: down, up and
// click on the handler found above the front-most touchable graphic, and
// drag begin, drag and drag end once the pointer has moved past the drag
// threshold. Put one in the scene; it runs before the game's frame hooks.
class EventSystem : public Component {
public:
    const char* typeName() const override { return "EventSystem"; }
    int executionOrder() const override { return -900; }

    float dragThreshold = 10.0f;  // screen pixels

    void Update() override;
    // Feeds one frame of pointer state (what Update reads from the input); tests call it directly.
    void Process(bool held, bool down, bool up, const Vec2& screen);

    bool pointerOverUI() const { return overUI_; }
    const PointerEventData& pointer() const { return pointer_; }

    // Every touchable graphic under a screen point, front first.
    static void RaycastAll(const World& world, const Vec2& screen, std::vector<RaycastResult>& out);
    // The front-most one, or none.
    static SceneObject* Raycast(const World& world, const Vec2& screen);

private:
    PointerEventData pointer_;
    bool overUI_ = false;
    bool wasHeld_ = false;
};

// Finds the object at or above `start` with a component of handler type H.
template <typename H>
H* FindHandler(SceneObject* start, SceneObject** owner = nullptr) {
    for (SceneObject* o = start; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) {
                if (owner) *owner = o;
                return h;
            }
    }
    return nullptr;
}

namespace RectTransformUtility {
// A screen point (pixels, bottom-left origin) as a point of the rectangle's own
// space (pivot at the origin). False when the point is not on the rectangle's
// plane. The camera is accepted for the canvases bound to one.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screen, const Camera* camera,
                                        Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screen,
                                  const Camera* camera = nullptr);
// Screen point of a world position through a camera (none: the main camera).
Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
}  // namespace RectTransformUtility

// The window pixel (top-left origin) at the middle of an object on screen: a
// UI node's rectangle, or a scene object's position through the main camera.
// None when the object is inactive, not under a canvas and not seen by a camera.
std::optional<Vec2> LocateOnScreen(SceneObject& object);

}  // namespace engine
