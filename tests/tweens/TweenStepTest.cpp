/*
 * Checks how a single tween turns frame time into values: the curve, the delay, what each play
 * type does at the end of a pass, pausing, resetting and the time scale. The fixture hands out a
 * paused 1 s linear tween that records each value it applies, so the value equals the elapsed
 * share of the pass. Play resets the tween and applies its first value at once, which is why
 * recorded lists hold one entry more than the frames stepped.
 */
#include <gtest/gtest.h>

#include "TweenWorld.h"
#include "framework/EasingCurve.h"
#include "framework/Tweens.h"

using Kelvo::EasingCurve;
using Kelvo::Tween;

namespace {

class TweenStep : public ::testing::Test {
protected:
    // A linear tween of 1 s, paused, so each test starts it itself.
    RecordingTween* MakeTween(Tween::ePlayType type = Tween::ePlayType::PlayOnce, float delay = 0.0f) {
        auto* tween = w.world.CreateObject("tween")->AddComponent<RecordingTween>();
        tween->_curve = EasingCurve::Linear();
        tween->_play_type = type;
        tween->_delay = delay;
        tween->setEnabled(false);
        // The counter belongs to the fixture, so it adds up the passes of every tween made in the
        // same test.
        tween->onFinished().AddListener([this] { ++finished; });
        w.Frame(0.0f);
        return tween;
    }
    TweenWorld w;
    int finished = 0;
};

}  // namespace

TEST(EasingCurveTest, DefaultIsTheSmoothSCurveAndHoldsOutsideItsKeys) {
    EasingCurve curve;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    // 3 × 0.0625 − 2 × 0.015625 = 0.1875 − 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);  // 3t² − 2t³
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.3f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.2f), 1.0f);
}

TEST(EasingCurveTest, OvershootPassesTheEndAndSettlesOnIt) {
    // The first argument is the peak value and the second the time at which it is reached.
    EasingCurve pop = EasingCurve::Overshoot(1.5f, 0.6f);
    EXPECT_FLOAT_EQ(pop.Evaluate(0.6f), 1.5f);
    EXPECT_FLOAT_EQ(pop.Evaluate(1.0f), 1.0f);
    EXPECT_GT(pop.Evaluate(0.3f), 0.5f);  // eased out: most of the way early
}

TEST_F(TweenStep, DelayHoldsTheStartValueThenRuns) {
    RecordingTween* t = MakeTween(Tween::ePlayType::PlayOnce, 0.5f);
    t->Play(false);
    EXPECT_FLOAT_EQ(t->last(), 0.0f);  // applied at once by the reset
    w.Frame();
    w.Frame();
    // One zero comes from the reset and two from the frames that use up the 0.5 s delay; the next
    // frame is the first to move the time.
    EXPECT_EQ(t->values, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    w.Frame();
    EXPECT_FLOAT_EQ(t->last(), 0.25f);
}

TEST_F(TweenStep, PlayOnceClampsAtTheEndStopsAndReportsOnce) {
    RecordingTween* t = MakeTween();
    t->Play(false);
    w.Frames(4);
    EXPECT_FLOAT_EQ(t->last(), 1.0f);  // exactly at the end: not yet past it
    EXPECT_TRUE(t->enabled());
    // This frame would take the time to 1.25; it is clamped to 1.0, the tween disables itself and
    // the listener is called.
    w.Frame();
    EXPECT_FLOAT_EQ(t->last(), 1.0f);
    EXPECT_FLOAT_EQ(t->_current_time, 1.0f);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(finished, 1);
    w.Frames(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenStep, ReversedRunsFromTheEndValueToTheStartValue) {
    RecordingTween* t = MakeTween(Tween::ePlayType::PlayOnce, 0.25f);
    t->Play(true);
    w.Frame();  // the delay holds the end value
    w.Frame();
    w.Frame();
    EXPECT_EQ(t->values, (std::vector<float>{1.0f, 1.0f, 0.75f, 0.5f}));
    // The time goes 0.25, 0, then −0.25, which is clamped to 0 and ends the pass.
    w.Frames(3);
    EXPECT_FLOAT_EQ(t->last(), 0.0f);
    EXPECT_FLOAT_EQ(t->_current_time, 0.0f);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenStep, LoopWrapsAndReportsEveryPassWithoutStopping) {
    RecordingTween* t = MakeTween(Tween::ePlayType::Loop);
    t->Play(false);
    w.Frames(5, 0.3f);  // 1.5 s
    EXPECT_EQ(finished, 1);
    // The wrap keeps the remainder, 1.5 − 1.0 = 0.5, so a loop does not lose time at the seam. The
    // tolerance covers the rounding of repeated 0.3 steps.
    EXPECT_NEAR(t->_current_time, 0.5f, 1e-5f);
    EXPECT_NEAR(t->last(), 0.5f, 1e-5f);
    EXPECT_TRUE(t->enabled());
    t->Play(true);
    w.Frames(4, 0.3f);  // 1.0 -> -0.2 wraps to 0.8
    EXPECT_EQ(finished, 2);
    EXPECT_NEAR(t->_current_time, 0.8f, 1e-5f);
}

TEST_F(TweenStep, PingPongTurnsWithoutClampingAndKeepsRunning) {
    RecordingTween* t = MakeTween(Tween::ePlayType::PingPong);
    t->Play(false);
    w.Frames(5);  // 1.25: past the end
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(t->_is_reverse);
    EXPECT_FLOAT_EQ(t->_current_time, 1.25f);  // sampled once just outside the pass
    // The curve holds its last value beyond its keys, so a time of 1.25 still gives 1.0.
    EXPECT_FLOAT_EQ(t->last(), 1.0f);
    // The way back starts from 1.25, so these frames land on 1.0 and 0.75.
    w.Frames(2);
    EXPECT_FLOAT_EQ(t->last(), 0.75f);
    w.Frames(4);  // 0.5, 0.25, 0, -0.25: turns again
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(t->_is_reverse);
    EXPECT_TRUE(t->enabled());
}

TEST_F(TweenStep, ZeroDurationBecomesOneAtTheNextReset) {
    RecordingTween* t = MakeTween();
    t->_duration = 0.0f;
    w.Frame();  // paused: nothing changes, nothing divides by zero
    // A reverse start sets the time to the duration, so a time of 1.0 shows that the duration was
    // replaced before the time was set.
    t->Play(true);
    EXPECT_FLOAT_EQ(t->_duration, 1.0f);
    EXPECT_FLOAT_EQ(t->_current_time, 1.0f);
    EXPECT_FLOAT_EQ(t->last(), 1.0f);
}

TEST_F(TweenStep, PausedTweenKeepsItsTimeAndResumesFromIt) {
    RecordingTween* t = MakeTween();
    t->Play(false);
    w.Frame();
    t->setEnabled(false);
    w.Frames(3);
    EXPECT_FLOAT_EQ(t->_current_time, 0.25f);
    // Enabling does not reset as Play does, so the next frame goes from 0.25 to 0.5.
    t->setEnabled(true);
    w.Frame();
    EXPECT_FLOAT_EQ(t->last(), 0.5f);
}

TEST_F(TweenStep, RandomStartFallsInsideTheDelayAndThePass) {
    RecordingTween* t = MakeTween(Tween::ePlayType::Loop, 2.0f);
    t->_duration = 3.0f;
    t->_is_random_play = true;
    bool varied = false;
    float first = -1.0f;
    for (int i = 0; i < 20; ++i) {
        // Reset is called directly and no frame is stepped, so the delay and time read here are
        // the drawn ones. One draw that differs from the first is enough, so no particular seed is
        // needed.
        t->Reset(false);
        EXPECT_GE(t->_current_delay, 0.0f);
        EXPECT_LE(t->_current_delay, 2.0f);
        EXPECT_GE(t->_current_time, 0.0f);
        EXPECT_LE(t->_current_time, 3.0f);
        if (i == 0)
            first = t->_current_time;
        else if (t->_current_time != first)
            varied = true;
    }
    EXPECT_TRUE(varied);
}

TEST_F(TweenStep, IgnoringTheTimeScaleCountsRealTime) {
    RecordingTween* scaled = MakeTween();
    RecordingTween* real = MakeTween();
    real->_is_ignore_timescale = true;
    // At scale 0 a scaled frame adds nothing, while the tween on real time still gets its full
    // 0.25 s.
    w.world.time().setTimeScale(0.0f);
    scaled->Play(false);
    real->Play(false);
    w.Frame();
    EXPECT_FLOAT_EQ(scaled->last(), 0.0f);
    EXPECT_FLOAT_EQ(real->last(), 0.25f);
}

TEST_F(TweenStep, TimescaleTweenClampsItsCurveAndSetsTheClock) {
    auto* t = w.world.CreateObject("slow")->AddComponent<Kelvo::Tween_Timescale>();
    // The keys run from −0.5 to 1.5 on purpose. Unclamped, the scale would start at 1 + 0.5 × 0.8
    // = 1.4 and end at 1 − 1.5 × 0.8 = −0.2; clamped, it stays between 1.0 and 0.2.
    t->_curve = EasingCurve({{0.0f, -0.5f, 0.0f, 0.0f}, {1.0f, 1.5f, 0.0f, 0.0f}});
    t->_from = 1.0f;
    t->_to = 0.2f;
    t->Play(false);
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);  // curve −0.5 is taken as 0
    w.world.time().setTimeScale(0.0f);
    w.Frames(5);  // real time, though the clock it drives stands still
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 0.2f);
}
