/*
 * Runs an image's colour from one value to another, one step per frame, and lets the settings be
 * changed and later restored. The setters and the fade itself first save the current settings,
 * which ResetParameter brings back. The image is reached through a ColorAccess, so a colour handed
 * in directly takes precedence over the image component.
 */
#include "framework/Fade.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ui/Graphic.h"

namespace Kelvo {

void Fade::Awake() {
    // The image on the fade's own object serves when none was given.
    if (!_image) _image = sceneObject().GetComponent<engine::Image>();
}

ColorAccess Fade::Image() {
    if (custom_image_) return custom_image_;
    return tween_targets::GraphicColor(_image.get());
}

void Fade::RememberDefaults() {
    // Only the first call saves; later changes must not overwrite the remembered values.
    if (_default_duration >= 0.0f) return;
    _default_duration = _duration;
    _default_start_color = _start_color;
    _default_end_color = _end_color;
}

void Fade::setDuration(float duration) {
    RememberDefaults();
    _duration = duration;
}

void Fade::setStartColor(const engine::Vec4& color) {
    RememberDefaults();
    _start_color = color;
}

void Fade::setEndColor(const engine::Vec4& color) {
    RememberDefaults();
    _end_color = color;
}

engine::Vec4 Fade::nowColor() {
    ColorAccess image = Image();
    return image.Get(engine::Vec4(0.0f));
}

void Fade::ResetParameter() {
    if (_default_duration < 0.0f) return;
    _duration = _default_duration;
    _start_color = _default_start_color;
    _end_color = _default_end_color;
}

Routine Fade::_Fade(engine::Vec4 from, engine::Vec4 to) {
    ColorAccess image = Image();
    // When the colour is already at the target, the fade ends at once without waiting out its
    // duration.
    if (!image || image.Get(from) == to) co_return;
    RememberDefaults();
    image.set(from);
    // With equal red, green and blue at both ends, the steps write alpha only and keep whatever
    // colour the image has by then.
    const bool only_alpha = from.r == to.r && from.g == to.g && from.b == to.b;
    engine::World& w = world();
    const double start = w.time().unscaledTime();
    // Copied, so a new duration set during the fade applies to the next one.
    const float duration = _duration;
    double elapsed = 0.0;
    while (elapsed < duration) {
        elapsed = w.time().unscaledTime() - start;
        const float t =
            duration > 0.0f ? std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f) : 1.0f;
        engine::Vec4 c = image.Get(from);
        if (!only_alpha) {
            c.r = from.r + (to.r - from.r) * t;
            c.g = from.g + (to.g - from.g) * t;
            c.b = from.b + (to.b - from.b) * t;
        }
        c.a = from.a + (to.a - from.a) * t;
        image.set(c);
        co_yield nullptr;
    }
    // Lands exactly on the target, and is the only step after the starting colour when the
    // duration is 0.
    image.set(to);
}

}  // namespace Kelvo
