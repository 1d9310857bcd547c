// The engine's clips and sources on the null device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "SoundFixture.h"
#include "engine/audio/AudioSource.h"

namespace {

// One WAV file to build and whether the decoder should accept it.
struct WavCase {
    int rate, channels, bits;
    uint16_t format;
    bool readable;
};

// GoogleTest finds this through the parameter's namespace and uses it to name a failing case;
// without it the raw bytes of the struct would be printed.
void PrintTo(const WavCase& c, std::ostream* out) {
    *out << c.rate << "Hz " << c.channels << "ch " << c.bits << "bit format " << c.format;
}

class WavDecoding : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecoding, ReadsSupportedFormats) {
    const WavCase& c = GetParam();
    // Half a second of frames at whatever rate the case has: 22050 Hz gives 11025 frames and 8000
    // Hz gives 4000.
    const auto bytes = WavBytes(c.rate, c.channels, c.bits, c.rate / 2, c.format);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const auto clip = engine::DecodeAudioClip("SE_1", bytes.data(), bytes.size());
    // Restored before the first ASSERT, because a failing ASSERT returns from the test and would
    // leave the quieter level set for the tests that follow.
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    ASSERT_EQ(clip != nullptr, c.readable);
    // A refused format has no clip to look at, so the case ends here.
    if (!clip) return;
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->frequency, c.rate);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    // Samples come out as signed 16-bit whatever the source depth. In 8-bit WAV silence is stored
    // as 128, so the decoder has to remove that offset to reach 0.
    for (int16_t s : clip->samples) ASSERT_EQ(s, 0);
}

// In the WAV format field 1 is integer PCM and 3 is floating point, so the list covers 8, 16 and
// 24-bit integers and 32-bit floats, in mono or stereo.
INSTANTIATE_TEST_SUITE_P(Formats, WavDecoding,
                         ::testing::Values(WavCase{22050, 1, 16, 1, true}, WavCase{44100, 2, 16, 1, true},
                                           WavCase{8000, 1, 8, 1, true}, WavCase{22050, 1, 24, 1, true},
                                           WavCase{22050, 2, 32, 3, true},
                                           // compressed and many-channel files are refused
                                           WavCase{22050, 1, 4, 2, false}, WavCase{22050, 6, 16, 1, false}));

TEST(AudioClipTest, RefusesWhatIsNotAClip) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(engine::DecodeAudioClip("x", text.data(), text.size()), nullptr);
    auto wav = WavBytes(22050, 1, 16, 100);
    wav.resize(20);  // cut inside the format chunk
    EXPECT_EQ(engine::DecodeAudioClip("x", wav.data(), wav.size()), nullptr);
    // The right signature with nothing usable behind it, so recognizing the container is not
    // enough to accept the file.
    const std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 0, 0, 0};
    EXPECT_EQ(engine::DecodeAudioClip("x", ogg.data(), ogg.size()), nullptr);
    EXPECT_EQ(engine::LoadAudioClip("/nonexistent/SE_1.wav"), nullptr);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    // The extension is matched without regard to case, and only the last one counts, so
    // "SE_1.wav.txt" is refused.
    EXPECT_TRUE(engine::IsAudioClipFileName("BGM_0001.WAV"));
    EXPECT_TRUE(engine::IsAudioClipFileName("SE_1.ogg"));
    EXPECT_FALSE(engine::IsAudioClipFileName("SE_1.wav.txt"));
}

class AudioSourceTest : public SoundTest {
protected:
    // Returns a source that is ready but not started. The world owns it, so the pointer is good
    // only while the object lives.
    engine::AudioSource* MakeSource(float seconds, bool loop) {
        auto* source = world.CreateObject("speaker")->AddComponent<engine::AudioSource>();
        source->setClip(MakeClip("SE_1", seconds));
        source->setLoop(loop);
        return source;
    }
};

TEST_F(AudioSourceTest, OneShotStopsAtItsEnd) {
    auto* source = MakeSource(0.5f, false);
    source->Play();
    Seconds(0.3f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-3f);
    // 0.6 s in total is past the 0.5 s clip. The position returns to 0 and does not stay at the
    // end.
    Seconds(0.3f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopWrapsAround) {
    auto* source = MakeSource(0.5f, true);
    source->Play();
    Seconds(0.7f);
    EXPECT_TRUE(source->isPlaying());
    // 0.7 s into a 0.5 s loop is 0.2 s into the second round.
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
}

TEST_F(AudioSourceTest, PauseHoldsPositionAndStopRewinds) {
    auto* source = MakeSource(2.0f, false);
    source->Play();
    Seconds(0.5f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Seconds(0.5f);
    // The half second spent paused adds nothing, and UnPause goes on from 0.5, which makes 0.75
    // after another quarter second.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->UnPause();
    Seconds(0.25f);
    EXPECT_NEAR(source->time(), 0.75f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchSpeedsUpAndTimeScaleDoesNot) {
    auto* source = MakeSource(5.0f, false);
    source->setPitch(2.0f);
    // If the source followed scaled time, one second would move it by only 0.2 s. At pitch 2 in
    // real time it moves 2 s, well inside the 5 s clip.
    world.time().setTimeScale(0.1f);
    source->Play();
    Seconds(1.0f);
    EXPECT_NEAR(source->time(), 2.0f, 1e-3f);
}

TEST_F(AudioSourceTest, DelayedStartCountsAsPlaying) {
    auto* source = MakeSource(1.0f, false);
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.5f, 0.25f);
    // The delay has just run out, so the clip is still at its first sample; the next quarter
    // second is the first to move it.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Seconds(0.25f, 0.25f);
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, NoClipNeverPlays) {
    auto* source = world.CreateObject("speaker")->AddComponent<engine::AudioSource>();
    source->Play();
    // Play without a clip has no effect, so no caller sees a playing source that could never end.
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace

namespace {

TEST(AudioClipTest, DecodesOggVorbis) {
    const std::string folder = std::string(PIE_SOURCE_DIR) + "/tests/sound/fixtures/";
    const auto mono = engine::LoadAudioClip(folder + "SE_0009.ogg");
    ASSERT_NE(mono, nullptr);
    // The clip takes its name from the file name, without folder or extension.
    EXPECT_EQ(mono->name, "SE_0009");
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->frequency, 22050);
    // The tolerance is wider than in the WAV cases, since the length of an encoded file need not
    // match to the sample.
    EXPECT_NEAR(mono->length(), 0.5f, 0.01f);
    int16_t peak = 0;
    // The loudest sample in either direction, so a decoder that returned the right length but
    // empty sound would still fail.
    for (int16_t s : mono->samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_GT(peak, 8000);  // a half-scale tone, not silence

    const auto stereo = engine::LoadAudioClip(folder + "BGM_0020.ogg");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_NEAR(stereo->length(), 1.0f, 0.01f);
}

}  // namespace

namespace {

// Binary mode keeps the bytes unchanged on each platform. A missing file gives an empty vector,
// which then fails to decode in the test that uses it.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A silent output only needs a clip's length: reading it holds no samples and gives the
// length, rate and channels the decoded clip has.
TEST(AudioClipTest, LengthAloneMatchesTheDecodedClip) {
    const std::string folder = std::string(PIE_SOURCE_DIR) + "/tests/sound/fixtures/";
    for (const std::vector<uint8_t>& bytes :
         {FileBytes(folder + "SE_0009.ogg"), FileBytes(folder + "BGM_0020.ogg"), WavBytes(22050, 2, 16, 11025)}) {
        const auto decoded = engine::DecodeAudioClip("clip", bytes.data(), bytes.size());
        const auto length = engine::ReadAudioClipLength("clip", bytes.data(), bytes.size());
        ASSERT_NE(decoded, nullptr);
        ASSERT_NE(length, nullptr);
        // With no samples kept, frames() has to come from a stored count and not from the size of
        // the buffer.
        EXPECT_TRUE(length->samples.empty());
        EXPECT_EQ(length->frames(), decoded->frames());
        EXPECT_EQ(length->frequency, decoded->frequency);
        EXPECT_EQ(length->channels, decoded->channels);
        // Keeps two clips of zero length from passing as equal; the WAV case, for instance, is
        // 11025 frames at 22050 Hz, or 0.5 s.
        EXPECT_GT(length->length(), 0.2f);
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 0, 0, 0};
    // The length reader must refuse the same broken input as the full decoder, or a silent run
    // would accept files that a real one rejects.
    EXPECT_EQ(engine::ReadAudioClipLength("x", ogg.data(), ogg.size()), nullptr);
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(engine::ReadAudioClipLength("x", text.data(), text.size()), nullptr);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

}  // namespace
