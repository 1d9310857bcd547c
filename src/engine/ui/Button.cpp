/*
 * Presses and clicks count only while the button is interactable, but a release clears the pressed
 * flag regardless, so a press ends even if the button was turned off meanwhile. The update eases
 * the node's visual scale towards what the flag asks for, and disabling resets both.
 */
#include "engine/ui/Button.h"

#include <cmath>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Button::isInteractable() const {
    if (!interactable) return false;
    for (const SceneObject* o = &sceneObject(); o; o = o->parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled()) {
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) break;
        }
    }
    return true;
}

void Button::OnPointerDown(PointerEventData&) {
    if (isInteractable()) pressed_ = true;
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::Update() {
    auto* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) return;
    // Squash towards the pressed scale and spring back, in real time so a
    // paused or slowed game still answers the finger.
    const float target = pressed_ ? pressedScale : 1.0f;
    // Exponential easing makes the speed independent of the frame rate: 1/60 s closes about 39% of
    // the gap, and two such frames close as much as one of 1/30 s.
    const float k = 1.0f - std::exp(-world().time().unscaledDeltaTime() * 30.0f);
    rt->visualScale += (target - rt->visualScale) * k;
    if (std::abs(rt->visualScale - target) < 1e-3f) rt->visualScale = target;
}

void Button::OnDisable() {
    pressed_ = false;
    if (auto* rt = sceneObject().GetComponent<RectTransform>()) rt->visualScale = 1.0f;
}

}  // namespace engine
