/*
 * Builds key lists for common easing shapes and evaluates the curve through them. Evaluate finds
 * its segment by binary search, so the keys must be in time order; SetKeys sorts them, and the
 * constructor that takes keys goes through it.
 */
#include "framework/EasingCurve.h"

#include <algorithm>

namespace Kelvo {

EasingCurve::EasingCurve() : keys_{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}} {}

EasingCurve::EasingCurve(std::vector<EasingKey> keys) {
    SetKeys(std::move(keys));
}

EasingCurve EasingCurve::Linear() {
    return EasingCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}

EasingCurve EasingCurve::EaseOut() {
    // Slope 2 at the start and 0 at the end reduce the cubic to 2t - t², which is 0.75 at t = 0.5.
    return EasingCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

EasingCurve EasingCurve::Overshoot(float overshoot, float peak) {
    // Keeps the peak key between the two end keys and the division below away from zero.
    peak = std::clamp(peak, 0.05f, 0.95f);
    return EasingCurve({{0.0f, 0.0f, 0.0f, 2.0f * overshoot / peak},
                        {peak, overshoot, 0.0f, 0.0f},
                        {1.0f, 1.0f, 0.0f, 0.0f}});
}

void EasingCurve::SetKeys(std::vector<EasingKey> keys) {
    // Stable, so keys sharing a time keep the order they were given in.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const EasingKey& a, const EasingKey& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

float EasingCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave only times between the first and last key, so both hi and hi - 1 are
    // real keys.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const EasingKey& k) { return t < k.time; });
    const EasingKey& k1 = *hi;
    const EasingKey& k0 = *(hi - 1);
    const float span = k1.time - k0.time;
    if (span <= 1e-6f) return k1.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time; multiplying by span converts them to the segment's own 0 to 1
    // range.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace Kelvo
