#pragma once
// Small animators: each tween drives one property from `_from` to `_to`
// along its easing curve. A tween runs while its component is enabled, so
// enabling and disabling is how it is started and paused; screens drive them
// by group name through TweenUtility or a TweenController.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/Pointer.h"
#include "framework/EasingCurve.h"

namespace Kelvo {

// Listeners of a tween's end.
using TweenEvent = engine::Signal;

class Tween : public engine::Component {
public:
    enum class ePlayType : int32_t { PlayOnce = 0, Loop = 1, PingPong = 2 };

    static const engine::Vec3 _VECTOR3_ZERO;
    static const engine::Vec3 _VECTOR3_ONE;

    ePlayType _play_type = ePlayType::PlayOnce;
    float _duration = 1.0f;
    EasingCurve _curve;
    float _delay = 0.0f;
    std::string _group_name;
    bool _is_reverse = false;
    float _current_time = 0.0f;
    float _current_delay = 0.0f;
    bool _is_ignore_timescale = false;
    bool _is_play_on_awake = false;  // kept with the data; nothing reads it
    bool _is_random_play = false;
    TweenEvent _on_finished;

    const char* typeName() const override { return "Kelvo.Tween"; }

    TweenEvent& onFinished() { return _on_finished; }

    // One frame of `dt` seconds (already chosen scaled or unscaled).
    virtual void Step(float dt);
    virtual void Reset(bool is_reverse);
    // Writes the property at curve value `value`; the base drives nothing.
    virtual void UpdateValue(float value) { (void)value; }
    virtual void Play(bool is_reverse);

    // The curve at the current position of the pass.
    float CurrentValue() const;

    void Awake() override;
    void Update() override;

protected:
    void Apply(float normalized) { UpdateValue(_curve.Evaluate(normalized)); }
    void Finish();
    void RandomizePosition();
};

}  // namespace Kelvo
