/*
 * Feeds command-line words to the option parser and checks that good ones land in their fields
 * converted to the right type, and that bad ones give no result but do give a message.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

TEST(Options, ParsesEveryOption) {
    std::string error;
    const auto o = app::ParseOptions({"--headless", "--frames", "300", "--seconds", "2.5", "--window", "540x960",
                                      "--seed", "7", "--save-dir", "/tmp/s", "--data-dir", "d", "--events", "-",
                                      "--script", "play.txt"},
                                     error);
    // Stops the test on failure, because the lines below dereference the result.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 300);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->width, 540);
    EXPECT_EQ(o->height, 960);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->saveDir, "/tmp/s");
    EXPECT_EQ(o->events, "-");
    EXPECT_EQ(o->script, "play.txt");
}

TEST(Options, RejectsWhatItCannotUse) {
    // Comparisons with nan are false, so a plain range check could let it through; 1e999 is too
    // large for a double.
    const std::vector<std::vector<std::string>> bad = {
        {"--fly"}, {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--window", "720"},
        {"--window", "0x0"}, {"--seconds", "x"}, {"--seed", "-3"}, {"headless"},
        {"--seconds", "nan"}, {"--seconds", "inf"}, {"--seconds", "-inf"}, {"--seconds", "1e999"},
        // An empty path would quietly mean the default one.
        {"--save-dir", ""}, {"--script", ""}, {"--data-dir", ""}, {"--events", ""}, {"--screenshot", ""},
    };
    for (const auto& args : bad) {
        // Fresh for each case, so a message left by the one before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(app::ParseOptions(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}
