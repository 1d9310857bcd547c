#include <gtest/gtest.h>

#include <string>

#include "engine/EventLog.h"
#include "engine/Log.h"

// A write that fails (here a full disk) is said once, not once per event, and the
// log remembers it for the run's exit code; listeners still hear every event.
TEST(EventLog, AFailedWriteIsReportedOnceAndRemembered) {
    std::string log;
    engine::Log::Capture(&log);
    int heard = 0;
    {
        engine::EventLog events;
        ASSERT_TRUE(events.Open("/dev/full"));
        events.AddListener([&heard](const engine::EventLog::Record&) { ++heard; });
        EXPECT_FALSE(events.writeFailed());
        events.Emit("first", {{"n", 1}});
        events.Emit("second");
        EXPECT_TRUE(events.writeFailed());
    }
    engine::Log::Capture(nullptr);
    EXPECT_EQ(heard, 2);
    size_t lines = 0;
    for (size_t at = log.find("cannot write to '/dev/full'"); at != std::string::npos;
         at = log.find("cannot write to '/dev/full'", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
}

TEST(EventLog, WritesThatSucceedLeaveNoMark) {
    engine::EventLog events;
    ASSERT_TRUE(events.Open("/dev/null"));
    events.Emit("any", {{"ok", true}});
    EXPECT_FALSE(events.writeFailed());
}
