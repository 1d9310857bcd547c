#pragma once
// The curve a tween follows: keys of (time, value) with in and out slopes,
// joined by cubic Hermite segments, held flat outside the first and last key.
#include <vector>

namespace Kelvo {

struct EasingKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class EasingCurve {
public:
    // Keys (0, 0) and (1, 1) with flat slopes: the smooth 3t² − 2t³ S-curve.
    EasingCurve();
    explicit EasingCurve(std::vector<EasingKey> keys);

    static EasingCurve Linear();
    static EasingCurve EaseInOut() { return EasingCurve(); }
    // Fast start, soft landing.
    static EasingCurve EaseOut();
    // Runs past the end value to `overshoot` at `peak` and settles back: the screens' pop.
    static EasingCurve Overshoot(float overshoot, float peak);

    float Evaluate(float time) const;

    const std::vector<EasingKey>& keys() const { return keys_; }
    // Keys are kept sorted by time.
    void SetKeys(std::vector<EasingKey> keys);

private:
    std::vector<EasingKey> keys_;
};

}  // namespace Kelvo
