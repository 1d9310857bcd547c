/*
 * Checks key tracks and the clips built from them. A track takes its keys through Add, and Finish
 * must then fix the interpolation, looping and length before Sample is called. The clip tests
 * parse JSON text and look at the resulting tracks, event order and length. Refused input has to
 * return null and leave a log line naming the source, which is read through a temporary log
 * capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/animation/AnimationClip.h"

using namespace engine;

TEST(KeyTrack, SmoothCurvePassesTheKeysAndNeverOvershoots) {
    Vec3Track track;
    track.Add(0.0f, Vec3(0.0f));
    track.Add(1.0f, Vec3(90.0f, -10.0f, 0.0f));
    track.Add(1.5f, Vec3(100.0f, 50.0f, 0.0f));
    track.Add(3.0f, Vec3(0.0f));
    track.Finish(Interpolation::Smooth, false, 3.0f);
    EXPECT_FLOAT_EQ(track.Sample(1.0f).x, 90.0f);
    EXPECT_FLOAT_EQ(track.Sample(1.5f).y, 50.0f);
    float previous = -1.0f;
    // Fine steps catch overshoot between keys, which sampling only the keys would miss. The x
    // value rises up to the key at 1.5 s and falls afterwards, so the rising check stops there.
    for (float t = 0.0f; t <= 3.0f; t += 0.01f) {
        const Vec3 v = track.Sample(t);
        EXPECT_LE(v.x, 100.0f + 1e-3f) << t;
        EXPECT_GE(v.y, -10.0f - 1e-3f) << t;  // -10 is a turning point: held, not passed
        EXPECT_LE(v.y, 50.0f + 1e-3f) << t;
        if (t <= 1.5f) {
            EXPECT_GE(v.x, previous - 1e-3f) << "rising keys rise all the way";
        }
        previous = v.x;
    }
    // Eases out of the first key: slower than linear at the start.
    EXPECT_LT(track.Sample(0.1f).x, 9.0f);
    // Times outside the keys hold the nearest end key; the first and the last are both 0 here.
    EXPECT_EQ(track.Sample(-1.0f), Vec3(0.0f));
    EXPECT_EQ(track.Sample(9.0f), Vec3(0.0f));
}

TEST(KeyTrack, LoopClosesOnItsFirstKeyWithoutAKink) {
    Vec3Track track;
    track.Add(0.0f, Vec3(20.0f));  // half way up from the low key at 0.6 to the high one at 0.25
    track.Add(0.25f, Vec3(40.0f));
    track.Add(0.6f, Vec3(0.0f));  // no key at the loop's end: it closes on the first
    track.Finish(Interpolation::Smooth, true, 1.0f);
    EXPECT_NEAR(track.Sample(1.0f).x, 20.0f, 1e-4f);
    // Slopes are measured over 1 ms on either side of the seam. Straight lines between the keys
    // would give 50 per second before it and 80 after, so the 5 percent tolerance passes only if
    // the curve treats the seam as an ordinary key.
    const float slopeBefore = (track.Sample(1.0f).x - track.Sample(0.999f).x) / 0.001f;
    const float slopeAfter = (track.Sample(0.001f).x - track.Sample(0.0f).x) / 0.001f;
    EXPECT_GT(slopeBefore, 10.0f);  // still rising through the seam
    EXPECT_NEAR(slopeBefore, slopeAfter, 0.05f * std::abs(slopeBefore));
}

TEST(KeyTrack, LinearAndStep) {
    for (Interpolation mode : {Interpolation::Linear, Interpolation::Step}) {
        Vec3Track track;
        track.Add(0.0f, Vec3(0.0f));
        track.Add(2.0f, Vec3(8.0f));
        track.Finish(mode, false, 2.0f);
        // 0.5 s is a quarter of the way, so linear gives 8 / 4 = 2, while step holds the first
        // key's 0 until the next key.
        EXPECT_FLOAT_EQ(track.Sample(0.5f).x, mode == Interpolation::Linear ? 2.0f : 0.0f);
    }
}

TEST(AnimationClip, ParsesPosesIntoTracksAndEvents) {
    // The events are listed out of time order, and one lies exactly at the loop's end, to show
    // that parsing sorts them and moves that one to time 0.
    auto clip = AnimationClip::Parse(R"({
        "name": "Wave", "length": 2, "loop": true,
        "keys": [{"t": 0, "rot": {"Hand_R": [0, 0, 0]}, "pos": {"Torso": [0, 0, 0]}},
                 {"t": 1, "rot": {"Hand_R": [0, 0, 45]}, "scale": {"": [1, 2, 1]}}],
        "events": [{"t": 1.5, "name": "B"}, {"t": 0.5, "name": "A"}, {"t": 2, "name": "Seam"}]})",
                                     "wave.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Wave");
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    ASSERT_TRUE(clip->FindTrack("Hand_R"));
    EXPECT_FLOAT_EQ(clip->FindTrack("Hand_R")->rotation.Sample(1.0f).z, 45.0f);
    // Torso has position keys only; a channel without keys stays empty.
    EXPECT_TRUE(clip->FindTrack("Torso")->rotation.empty());
    EXPECT_FALSE(clip->FindTrack("")->scale.empty());
    ASSERT_EQ(clip->events.size(), 3u);
    EXPECT_EQ(clip->events[0].name, "Seam");  // the end of a loop is its start
    EXPECT_EQ(clip->events[1].name, "A");

    // Crossing events over cycles of the loop, each once per cycle.
    std::vector<const ClipEvent*> crossed;
    // In 4.6 s of a 2 s loop, Seam falls at 0, 2 and 4, A at 0.5, 2.5 and 4.5, and B at 1.5 and
    // 3.5; the next B at 5.5 is out of range.
    clip->CollectEvents(0.0, 4.6, true, crossed);
    std::string names;
    for (const ClipEvent* e : crossed) names += e->name + " ";
    EXPECT_EQ(names, "Seam A B Seam A B Seam A ");
}

TEST(AnimationClip, BrokenClipsAreRefusedWithALogLine) {
    // In order: a list at the top, no keys, a key without a time, a negative time, two angles
    // instead of three, a text among the angles, and a rotation not given per joint.
    const char* cases[] = {
        "[1, 2]",
        R"({"length": 1})",
        R"({"keys": [{"rot": {"Head": [0, 0, 0]}}]})",
        R"({"keys": [{"t": -1, "rot": {"Head": [0, 0, 0]}}]})",
        R"({"keys": [{"t": 0, "rot": {"Head": [0, 0]}}]})",
        R"({"keys": [{"t": 0, "rot": {"Head": [0, "a", 0]}}]})",
        R"({"keys": [{"t": 0, "rot": [0, 0, 0]}]})",
    };
    for (const char* json : cases) {
        std::string log;
        Log::Capture(&log);
        EXPECT_FALSE(AnimationClip::Parse(json, "bad.json")) << json;
        Log::Capture(nullptr);
        EXPECT_NE(log.find("bad.json"), std::string::npos) << json;
    }
    std::string log;
    Log::Capture(&log);
    EXPECT_FALSE(AnimationClip::Load("/nonexistent/clip.json"));
    Log::Capture(nullptr);
    EXPECT_NE(log.find("/nonexistent/clip.json"), std::string::npos);
}

TEST(AnimationClip, LengthNeverCutsKeysOff) {
    auto clip = AnimationClip::Parse(R"({"length": 0.5, "keys": [{"t": 0, "rot": {"Head": [0, 0, 0]}},
                                                                {"t": 1, "rot": {"Head": [0, 9, 0]}}]})",
                                     "short.json");
    ASSERT_TRUE(clip);
    // The stated 0.5 s would drop the key at 1 s, so the length grows to reach the last key.
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
}
