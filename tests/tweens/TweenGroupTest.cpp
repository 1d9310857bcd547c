/*
 * Checks the helpers that act on a list of tweens by group name, the controller that applies them
 * when its object is shown, and the components that move a transform. GetTweens gathers the list
 * once; the other helpers filter that list, so it can outlive some of its tweens. A default frame
 * is 0.25 s and a tween lasts 1 s unless changed, which gives the times and values expected below.
 */
#include <gtest/gtest.h>

#include "TweenWorld.h"
#include "framework/SimpleEasing.h"
#include "framework/TweenController.h"
#include "framework/TweenUtility.h"
#include "framework/Tweens.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::Tween;
using Kelvo::TweenList;
using Kelvo::TweenUtility;

namespace {

// A screen with three tweens: two in "in" (one on a child), one in "out".
class TweenGroups : public ::testing::Test {
protected:
    TweenGroups() {
        screen = w.world.CreateObject("Canvas_Test");
        child = w.world.CreateObject("Panel", screen);
        in_a = Add(screen, "in");
        in_b = Add(child, "in");
        out = Add(screen, "out");
        // A zero-length frame lets the world take in the new objects without moving any tween's
        // time.
        w.Frame(0.0f);
    }
    RecordingTween* Add(engine::SceneObject* object, const char* group) {
        auto* t = object->AddComponent<RecordingTween>();
        t->_group_name = group;
        t->_curve = Kelvo::EasingCurve::Linear();
        // Starts disabled, so a later enabled() shows that an operation reached this tween.
        t->setEnabled(false);
        return t;
    }
    TweenWorld w;
    engine::SceneObject* screen = nullptr;
    engine::SceneObject* child = nullptr;
    RecordingTween* in_a = nullptr;
    RecordingTween* in_b = nullptr;
    RecordingTween* out = nullptr;
};

}  // namespace

TEST_F(TweenGroups, GetTweensFiltersByGroupAndSkipsHiddenChildren) {
    EXPECT_EQ(TweenUtility::GetTweens(screen).size(), 3u);
    EXPECT_EQ(TweenUtility::GetTweens(screen, "in").size(), 2u);
    EXPECT_TRUE(TweenUtility::GetTweens(screen, "notice").empty());
    child->SetActive(false);
    EXPECT_EQ(TweenUtility::GetTweens(screen, "in").size(), 1u);
    screen->SetActive(false);  // the object's own tweens still count while it is hidden
    // Two remain: in_a and out sit on the screen itself, while in_b is still left out because its
    // child is hidden.
    EXPECT_EQ(TweenUtility::GetTweens(screen).size(), 2u);
}

TEST_F(TweenGroups, GroupOperationsTouchOnlyTheirGroup) {
    TweenList all = TweenUtility::GetTweens(screen);
    // Reverse play starts at 1.0, so the one frame that follows brings the time to 0.75.
    TweenUtility::PlayReverse(all, "in");
    EXPECT_TRUE(in_a->enabled() && in_b->enabled());
    EXPECT_TRUE(in_a->_is_reverse);
    EXPECT_FALSE(out->enabled());
    w.Frame();
    TweenUtility::Pause(all, "in");
    EXPECT_FALSE(in_a->enabled());
    TweenUtility::Resume(all, "in", false);
    EXPECT_TRUE(in_a->enabled());
    EXPECT_FALSE(in_a->_is_reverse);
    EXPECT_FLOAT_EQ(in_a->_current_time, 0.75f);  // resumed where it was, now going forward
    // A zero duration is raised to 0.01, but the negative one below is kept as given. Without a
    // group name the call reaches the "in" tweens as well.
    TweenUtility::SetDuration(all, 0.0f, "out");
    EXPECT_FLOAT_EQ(out->_duration, 0.01f);
    TweenUtility::SetDuration(all, -2.0f);
    EXPECT_FLOAT_EQ(in_a->_duration, -2.0f);
}

TEST_F(TweenGroups, MissingEntriesAreSkipped) {
    TweenList all = TweenUtility::GetTweens(screen);
    all.emplace_back(nullptr);
    // Takes in_b with it. The list keeps four entries, of which one is null and one no longer
    // resolves, and the raw in_b pointer must not be used after this.
    w.world.Destroy(child);
    w.Frame();
    TweenUtility::PlayForward(all);
    EXPECT_TRUE(in_a->enabled() && out->enabled());
}

TEST_F(TweenGroups, IsPlayingWithAGroupNeedsTheObjectShownWithoutOneOnlyTheComponent) {
    TweenList all = TweenUtility::GetTweens(screen);
    EXPECT_FALSE(TweenUtility::IsPlaying(all));
    // The tween is enabled but sits on an object about to be hidden, the one state in which the
    // two forms of the question differ.
    in_b->setEnabled(true);
    child->SetActive(false);
    EXPECT_TRUE(TweenUtility::IsPlaying(all));
    EXPECT_FALSE(TweenUtility::IsPlaying(all, "in"));
    child->SetActive(true);
    EXPECT_TRUE(TweenUtility::IsPlaying(all, "in"));
    EXPECT_FALSE(TweenUtility::IsPlaying(all, "out"));
}

TEST_F(TweenGroups, PlayWhileEndWaitsForTheLongestOfTheGroup) {
    // At 0.25 s a frame, the 1 s tween passes its end on frame 5 (1.25 s) and the 2 s tween on
    // frame 9 (2.25 s), so the wait must outlast the first.
    in_b->_duration = 2.0f;
    Routine r = Co::Run(TweenUtility::PlayWhileEnd(TweenUtility::GetTweens(screen), "in"));
    EXPECT_TRUE(Co::IsRun(r));
    w.Frames(5);
    EXPECT_FALSE(in_a->enabled());
    EXPECT_TRUE(Co::IsRun(r));
    w.Frames(5);  // the long one stops on its ninth frame; the wait sees it on the next
    EXPECT_FALSE(in_b->enabled());
    EXPECT_FALSE(Co::IsRun(r));
    EXPECT_FALSE(out->enabled());
}

TEST_F(TweenGroups, PlayWhileEndOnNothingFinishesAtOnce) {
    // With no tween to wait for, the coroutine finishes inside Co::Run without needing a frame.
    Routine none = Co::Run(TweenUtility::PlayWhileEnd(TweenUtility::GetTweens(screen), "notice"));
    EXPECT_FALSE(Co::IsRun(none));
    Routine empty = Co::Run(TweenUtility::PlayWhileEnd({}, ""));
    EXPECT_FALSE(Co::IsRun(empty));
}

TEST_F(TweenGroups, PlayWhileEndWaitsOnALoopUntilSomethingStopsIt) {
    // A loop does not finish by itself, so a caller waiting on one must have another way to end
    // it.
    out->_play_type = Tween::ePlayType::Loop;
    TweenList all = TweenUtility::GetTweens(screen);
    Routine r = Co::Run(TweenUtility::PlayWhileEnd(all, "out"));
    w.Frames(20);
    EXPECT_TRUE(Co::IsRun(r));
    screen->SetActive(false);  // hiding the screen ends the wait as well as pausing would
    w.Frame();
    EXPECT_FALSE(Co::IsRun(r));
}

TEST_F(TweenGroups, ControllerResetsAndPausesItsGroupWhenShown) {
    // The controller is added while the screen is hidden, so its group name is set before it first
    // acts.
    screen->SetActive(false);
    auto* controller = screen->AddComponent<Kelvo::TweenController>();
    controller->_on_enabled_action_group_name = "in";
    // A leftover time and an enabled state give the reset and the pause something visible to undo.
    in_a->_current_time = 0.5f;
    in_a->setEnabled(true);
    out->setEnabled(true);
    screen->SetActive(true);
    w.Frame(0.0f);
    EXPECT_EQ(controller->_tweens.size(), 3u);
    EXPECT_FALSE(in_a->enabled());
    EXPECT_FLOAT_EQ(in_a->_current_time, 0.0f);
    EXPECT_TRUE(out->enabled());  // not its group

    controller->_on_enabled_action = Kelvo::TweenController::eOnEnabledAction::PlayForward;
    // The action runs when the object is shown, so changing the setting has no effect until the
    // screen is hidden and shown again.
    screen->SetActive(false);
    screen->SetActive(true);
    w.Frame(0.0f);
    EXPECT_TRUE(in_a->enabled() && in_b->enabled());
    EXPECT_FALSE(out->enabled());  // everything paused first
}

TEST_F(TweenGroups, ScaleAndPositionTweensWriteTheTransform) {
    auto* scale = screen->AddComponent<Kelvo::Tween_Scale>();
    scale->_curve = Kelvo::EasingCurve::Linear();
    scale->_from = engine::Vec3(0.9f);
    scale->_to = engine::Vec3(1.0f);
    scale->Play(false);
    EXPECT_FLOAT_EQ(screen->transform().localScale().x, 0.9f);

    auto* move = child->AddComponent<Kelvo::Tween_Position>();
    move->_curve = Kelvo::EasingCurve::Linear();
    child->transform().setLocalPosition({5.0f, 6.0f, 7.0f});
    move->_to = engine::Vec3(100.0f, 200.0f, 300.0f);
    move->_is_freeze_y = true;
    move->Play(false);
    // Two frames are half the pass: scale 0.9 + 0.5 × 0.1 = 0.95, x 50 and z 150. The x of 5 set
    // earlier is overwritten because the move starts from _from, while the frozen y keeps its 6.
    w.Frames(2);
    EXPECT_FLOAT_EQ(screen->transform().localScale().y, 0.95f);
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(child->transform().localPosition().y, 6.0f);
    EXPECT_FLOAT_EQ(child->transform().localPosition().z, 150.0f);
}

TEST(SimpleEasingTest, ClosesInByAShareOfTheGapEachFrameAndStopsNearTheTarget) {
    TweenWorld w;
    engine::SceneObject* o = w.world.CreateObject("mover");
    auto* easing = o->AddComponent<Kelvo::SimpleEasing>();
    // Each frame covers 15% of what is left: 10 × 0.15 = 1.5, then 8.5 × 0.15 = 1.275 more.
    easing->StartEasing(o->transform(), {10.0f, 0.0f, 0.0f});
    w.Frame(1.0f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 1.5f);
    w.Frame(0.01f);  // the share is per frame, whatever the frame time
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 1.5f + 8.5f * 0.15f);
    int frames = 0;
    // The gap after n frames is 10 × 0.85ⁿ, which drops below 0.35 at the 21st. The limit of 200
    // makes an easing that does not stop fail the test instead of hanging it.
    while (easing->isEasing() && frames < 200) {
        w.Frame();
        ++frames;
    }
    EXPECT_FALSE(easing->isEasing());
    EXPECT_FALSE(easing->enabled());
    EXPECT_NEAR(o->transform().localPosition().x, 10.0f, 0.35f);
}
