#pragma once
// Pointer events, routed by the EventSystem to the front-most touchable
// graphic and from there up its parents to the first component that handles
// the event (a text on a button reaches the button).
#include <functional>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    Vec2 position{0.0f};  // screen pixels, bottom-left origin
    Vec2 pressPosition{0.0f};
    Vec2 delta{0.0f};  // since the last event
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pointerPress;  // the object that received the down
    Ref<SceneObject> pointerDrag;   // the object that receives drags
    Ref<SceneObject> hovered;       // the front-most touchable object under the pointer
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

// A list of callbacks (a button's onClick).
class Signal {
public:
    using Callback = std::function<void()>;
    int AddListener(Callback callback) {
        listeners_.emplace_back(next_, std::move(callback));
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Listeners added while invoking wait for the next call.
    void Invoke() {
        const auto copy = listeners_;
        for (const auto& [id, callback] : copy)
            if (callback) callback();
    }

private:
    std::vector<std::pair<int, Callback>> listeners_;
    int next_ = 1;
};

}  // namespace engine
