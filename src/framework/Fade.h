#pragma once
// The colour fade: a full-screen image whose colour runs from the start
// colour to the end colour (start) or back (end) in real time.
#include "engine/Math.h"
#include "framework/FadeBase.h"
#include "framework/TweenTargets.h"

namespace engine {
class Image;
}  // namespace engine

namespace Kelvo {

class Fade : public FadeBase {
public:
    engine::Ref<engine::Image> _image;
    float _duration = 1.0f;
    engine::Vec4 _start_color{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec4 _end_color{0.0f, 0.0f, 0.0f, 1.0f};
    float _default_duration = -1.0f;  // below 0: nothing remembered yet
    engine::Vec4 _default_start_color{1.0f};
    engine::Vec4 _default_end_color{1.0f};

    const char* typeName() const override { return "Kelvo.Fade"; }

    Routine FadeStart() override { return _Fade(_start_color, _end_color); }
    Routine FadeEnd() override { return _Fade(_end_color, _start_color); }

    float duration() const { return _duration; }
    void setDuration(float duration);
    const engine::Vec4& startColor() const { return _start_color; }
    void setStartColor(const engine::Vec4& color);
    const engine::Vec4& endColor() const { return _end_color; }
    void setEndColor(const engine::Vec4& color);
    // The image's colour (transparent black without an image).
    engine::Vec4 nowColor();
    // Puts back the values from before the first change; nothing when none was made.
    void ResetParameter();

    // Hands in the image's colour directly (tests, or a fade over something else than an image).
    void SetImage(ColorAccess image) { custom_image_ = std::move(image); }

    void Awake() override;

private:
    Routine _Fade(engine::Vec4 from, engine::Vec4 to);
    void RememberDefaults();
    ColorAccess Image();

    ColorAccess custom_image_;
};

}  // namespace Kelvo
