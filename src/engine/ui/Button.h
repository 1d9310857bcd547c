#pragma once
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

namespace engine {

// A touch target: clicks call onClick while interactable; pressing squashes
// it a little and a non-interactable button is drawn slightly dimmed.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    const char* typeName() const override { return "Button"; }

    bool interactable = true;
    Signal onClick;
    // The graphic that shows the button's state (none: the Graphic on the object).
    Ref<Graphic> targetGraphic;
    float pressedScale = 0.92f;
    Color disabledTint{0.8f, 0.8f, 0.8f, 1.0f};

    bool pressed() const { return pressed_; }
    // Own flag and every canvas group above allow interaction.
    bool isInteractable() const;
    // Drawing tint for the graphic's current state.
    Color stateTint() const { return isInteractable() ? Color(1.0f) : disabledTint; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void Update() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

// Routes pointer events to callbacks (game code that wants touches without its own component).
class PointerListener : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler {
public:
    const char* typeName() const override { return "PointerListener"; }
    using Callback = std::function<void(PointerEventData&)>;
    Callback onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;

    void OnPointerDown(PointerEventData& e) override {
        if (onPointerDown) onPointerDown(e);
    }
    void OnPointerUp(PointerEventData& e) override {
        if (onPointerUp) onPointerUp(e);
    }
    void OnPointerClick(PointerEventData& e) override {
        if (onPointerClick) onPointerClick(e);
    }
    void OnBeginDrag(PointerEventData& e) override {
        if (onBeginDrag) onBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override {
        if (onDrag) onDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        if (onEndDrag) onEndDrag(e);
    }
};

}  // namespace engine
