/*
 * Advances a tween's clock and writes the eased value for its position. Update picks scaled or
 * unscaled time and hands it to Step, which first uses up the delay, then moves the time and
 * handles the end of a pass by play type. Values go out through Apply to the virtual UpdateValue,
 * so derived tweens need not deal with time.
 */
#include "framework/Tween.h"

#include "engine/World.h"

namespace Kelvo {

const engine::Vec3 Tween::_VECTOR3_ZERO{0.0f, 0.0f, 0.0f};
const engine::Vec3 Tween::_VECTOR3_ONE{1.0f, 1.0f, 1.0f};

float Tween::CurrentValue() const {
    return _curve.Evaluate(_duration != 0.0f ? _current_time / _duration : 0.0f);
}

void Tween::Awake() {
    if (_is_random_play) RandomizePosition();
}

void Tween::Update() {
    const engine::Time& time = world().time();
    Step(_is_ignore_timescale ? time.unscaledDeltaTime() : time.deltaTime());
}

void Tween::RandomizePosition() {
    _current_delay = _delay > 0.0f ? world().RandomRange(0.0f, _delay) : 0.0f;
    // Starts somewhere inside the pass, so tweens with equal settings do not move in step.
    _current_time = _duration > 0.0f ? world().RandomRange(0.0f, _duration) : 0.0f;
}

void Tween::Finish() {
    // Disabling comes first, so a listener that calls Play again leaves the tween enabled.
    setEnabled(false);
    _on_finished.Invoke();
}

void Tween::Step(float dt) {
    // A duration of 0 only survives until the next reset; never divide by it.
    const float duration = _duration > 0.0f ? _duration : 1.0f;
    // The property is held at its current position while the delay counts up.
    if (_current_delay < _delay) {
        _current_delay += dt;
        Apply(_current_time / duration);
        return;
    }
    _current_time += _is_reverse ? -dt : dt;
    switch (_play_type) {
        case ePlayType::PlayOnce:
            if (!_is_reverse && _current_time > duration) {
                _current_time = duration;
                Apply(1.0f);
                Finish();
            } else if (_is_reverse && _current_time < 0.0f) {
                _current_time = 0.0f;
                Apply(0.0f);
                Finish();
            } else {
                Apply(_current_time / duration);
            }
            break;
        case ePlayType::Loop: {
            bool wrapped = false;
            if (!_is_reverse && _current_time > duration) {
                // The overshoot is carried over: 1.1 of a duration of 1 goes on at 0.1.
                _current_time -= duration;
                wrapped = true;
            } else if (_is_reverse && _current_time < 0.0f) {
                _current_time += duration;
                wrapped = true;
            }
            if (wrapped) _on_finished.Invoke();
            Apply(_current_time / duration);
            break;
        }
        case ePlayType::PingPong:
            if ((!_is_reverse && _current_time > duration) || (_is_reverse && _current_time < 0.0f)) {
                // The time is not clamped; the next step walks back from the overshoot.
                _is_reverse = !_is_reverse;
                _on_finished.Invoke();
            }
            Apply(_current_time / duration);
            break;
        default:
            break;
    }
}

void Tween::Reset(bool is_reverse) {
    _is_reverse = is_reverse;
    // The corrected duration is stored, which makes the division below valid.
    if (_duration <= 0.0f) _duration = 1.0f;
    if (_is_random_play) {
        RandomizePosition();
    } else {
        _current_time = is_reverse ? _duration : 0.0f;
        _current_delay = 0.0f;
    }
    Apply(_current_time / _duration);
}

void Tween::Play(bool is_reverse) {
    // Writes the start value before the tween begins to run.
    Reset(is_reverse);
    setEnabled(true);
}

}  // namespace Kelvo
