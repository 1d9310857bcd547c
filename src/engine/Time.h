#pragma once
#include <cstdint>

namespace engine {

// Game time. Scaled time slows down with the time scale (slow motion); the
// unscaled time follows the real (or, headless, the simulated) clock.
class Time {
public:
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    bool inFixedTimeStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.0001f ? step : 0.0001f; }

    // Longest scaled frame the loop accounts for; a stall beyond it is dropped.
    float maximumDeltaTime() const { return maximumDeltaTime_; }

    int64_t frameCount() const { return frameCount_; }
    const int64_t* frameCounter() const { return &frameCount_; }

    // Frames per second the loop aims at; 0 or below means "as fast as the display allows".
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Driven by the main loop.
    void BeginFrame(float unscaledDelta);
    // Number of physics steps the loop owes after BeginFrame.
    int PendingFixedSteps();
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

}  // namespace engine
