/*
 * Checks an Escape-key watcher and the vibration presets. The watcher is a coroutine that asks two
 * predicates, open and blocked, before it calls back, so the test changes plain booleans between
 * simulated frames. The presets are checked by the pulse lengths that reach a recording device.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenWorld.h"
#include "data/SaveDataHolder.h"
#include "engine/platform/Haptics.h"
#include "menus/BackKeyWatcher.h"
#include "menus/Vibration.h"

using Kelvo::Co;
using Kelvo::Routine;

TEST(BackKeyWatcherTest, AnswersOnlyWhileInputIsOpenAndStopsWithTheDialog) {
    TweenWorld w;
    bool open = true;
    bool blocked = true;
    int backs = 0;
    Routine watch =
        Co::Run(BackKeyWatcher::Watch([&] { return open; }, [&] { return blocked; }, [&] { ++backs; }));
    w.Frame();
    w.PressKey(engine::Key::Escape);
    w.Frame();
    EXPECT_EQ(backs, 0);  // blocked: the dialog is still opening
    blocked = false;
    w.Frame();
    EXPECT_EQ(backs, 0);  // a press counts only on its own frame
    w.PressKey(engine::Key::Escape);
    w.Frame();
    EXPECT_EQ(backs, 1);
    w.PressKey(engine::Key::Space);
    w.Frame();
    EXPECT_EQ(backs, 1);
    // The watcher reads the open predicate itself, so it finishes on the next frame without being
    // stopped from outside.
    open = false;
    w.Frame();
    EXPECT_FALSE(Co::IsRun(watch));
    w.PressKey(engine::Key::Escape);
    w.Frame();
    EXPECT_EQ(backs, 1);
}

TEST(VibrationTest, PulsesHaveTheirLengthsAndStaySilentWithTheOptionOff) {
    TweenWorld w;
    std::vector<int> pulses;
    // The device is set globally and captures a local vector by reference, so it is cleared before
    // the test returns.
    engine::Haptics::SetDevice([&](int ms) {
        pulses.push_back(ms);
        return true;
    });
    Vibration::Light();
    Vibration::Medium();
    Vibration::Heavy();
    Vibration::Peek();
    EXPECT_EQ(pulses, (std::vector<int>{25, 50, 500, 50}));
    SaveDataHolder::instance()->system_data.setOptionFlag(SystemSaveData::eOptionFlag::VibrationOff, true);
    Vibration::Heavy();
    EXPECT_EQ(pulses.size(), 4u);
    EXPECT_FALSE(Vibration::IsEnabled());
    engine::Haptics::SetDevice({});
}
