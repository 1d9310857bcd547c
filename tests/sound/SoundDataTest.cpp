/*
 * Checks how a clip's name decides which channel a sound belongs to, which id it gets and whether
 * it may be played. A table-driven test builds a SoundData per row from a short silent clip made
 * by the fixture and compares the parsed fields. A plain test then takes a good name and shows
 * that a missing clip or a zero volume is enough to disable the sound.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "framework/SoundData.h"

using Kelvo::eAudioClipType;
using Kelvo::SoundData;

namespace {

// One row of the table: a clip name and what parsing it must give. An id of -1 marks a name whose
// number could not be read.
struct NameCase {
    const char* name;
    eAudioClipType type;
    int id;
    bool enabled;
};

// Names the case in test listings by its file name (the raw bytes would include padding).
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class SoundNameRule : public ::testing::TestWithParam<NameCase> {};

// Clip length and requested volume are the same for each row, so a difference in the result can
// only come from the name.
TEST_P(SoundNameRule, GivesChannelAndId) {
    const NameCase& c = GetParam();
    const SoundData sound(MakeClip(c.name, 0.1f), 0.5f);
    EXPECT_EQ(sound.type, c.type) << c.name;
    EXPECT_EQ(sound.id, c.id) << c.name;
    EXPECT_EQ(sound.isEnable(), c.enabled) << c.name;
    // The volume asked for is taken only when the id parsed.
    EXPECT_FLOAT_EQ(sound.volume, c.id != -1 ? 0.5f : 1.0f) << c.name;
}

// Bracketed tags are skipped before and after the number, and text behind a second underscore is
// ignored: "SE_[A][A]12[R]" gives 12 and "SE_7_soft_pop" gives 7. A letter stuck to the digits
// spoils the id, and so does 99999999999, which does not fit a 32-bit int. A failed id leaves the
// channel set, and the channel prefix is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Names, SoundNameRule,
                         ::testing::Values(NameCase{"BGM_0010", eAudioClipType::BGM, 10, true},
                                           NameCase{"BGM_0", eAudioClipType::BGM, 0, true},
                                           NameCase{"SE_[A]5", eAudioClipType::SE, 5, true},
                                           NameCase{"Voice_[R]3[A]", eAudioClipType::Voice, 3, true},
                                           NameCase{"SE_[A][A]12[R]", eAudioClipType::SE, 12, true},
                                           NameCase{"SE_7_soft_pop", eAudioClipType::SE, 7, true},
                                           NameCase{"SE_+4", eAudioClipType::SE, 4, true},
                                           // A parsed but negative id is no sound.
                                           NameCase{"SE_-3", eAudioClipType::SE, -3, false},
                                           NameCase{"SE_abc", eAudioClipType::SE, -1, false},
                                           NameCase{"SE_", eAudioClipType::SE, -1, false},
                                           NameCase{"SE_[A]", eAudioClipType::SE, -1, false},
                                           NameCase{"SE_5x", eAudioClipType::SE, -1, false},
                                           NameCase{"SE_99999999999", eAudioClipType::SE, -1, false},
                                           NameCase{"BGM", eAudioClipType::BGM, -1, false},
                                           NameCase{"bgm_1", eAudioClipType::Invalid, -1, false},
                                           NameCase{"Jingle_1", eAudioClipType::Invalid, -1, false},
                                           NameCase{"", eAudioClipType::Invalid, -1, false}));

// A volume of 0 disables the sound while 0.01 does not, so a very quiet sound still counts as
// playable.
TEST(SoundDataTest, NeedsClipAndAudibleVolume) {
    EXPECT_FALSE(SoundData(nullptr, 1.0f).isEnable());
    EXPECT_FALSE(SoundData(MakeClip("SE_1", 0.1f), 0.0f).isEnable());
    EXPECT_TRUE(SoundData(MakeClip("SE_1", 0.1f), 0.01f).isEnable());
}

}  // namespace
