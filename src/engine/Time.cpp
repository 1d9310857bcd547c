/*
 * Advances the scaled and unscaled clocks once per frame and tells the loop how many fixed steps
 * bring the physics clock level with scaled time.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    unscaledDelta = std::max(unscaledDelta, 0.0f);
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = std::min(unscaledDelta * timeScale_, maximumDeltaTime_);
    time_ += deltaTime_;
}

int Time::PendingFixedSteps() {
    // Physics catches up with the scaled clock in whole steps.
    const double behind = time_ - fixedTime_;
    if (behind < fixedDeltaTime_ * 0.999) return 0;
    const int steps = static_cast<int>(behind / fixedDeltaTime_ + 0.001);
    const int cap = std::max(1, static_cast<int>(maximumDeltaTime_ / fixedDeltaTime_ + 0.5));
    // A backlog beyond the cap is dropped by moving the fixed clock forward; the default values
    // give 16.67 + 0.5, so 17 steps.
    if (steps > cap) fixedTime_ = time_ - cap * static_cast<double>(fixedDeltaTime_);
    return std::min(steps, cap);
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

}  // namespace engine
