/*
 * Builds silent sound data, in memory or as WAV bytes, and gives each test a world whose clock
 * moves when the test calls Frame or Seconds. In-memory clips go through Register straight into
 * the manager; WavBytes and WriteFile serve tests that go through the loader. The constructor
 * selects the null device and makes the world current before a test body can reach the manager
 * through its static instance().
 */
#pragma once
// A world on the null audio device, driven frame by frame in real (unscaled) seconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "framework/SoundManager.h"

// At the default rate one sample lasts a millisecond, so 0.5 seconds gives 500 samples. A fraction
// of a sample is cut off, not rounded.
inline engine::AudioClipPtr MakeClip(const std::string& name, float seconds, int rate = 1000) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->frequency = rate;
    clip->channels = 1;
    clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), 0);
    return clip;
}

// A 16-bit PCM WAV file of silence.
inline std::vector<uint8_t> WavBytes(int rate, int channels, int bits, int frames, uint16_t format = 1) {
    std::vector<uint8_t> out;
    // Writes the low byte first, as RIFF requires, whatever the byte order of the machine.
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // For example, 500 mono frames of 16 bits take 500 * 1 * 16 / 8 = 1000 bytes.
    const uint32_t dataSize = static_cast<uint32_t>(frames * channels * bits / 8);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the 8 bytes up to and including itself: 4 for "WAVE", 24 for the
    // format chunk and 8 for the data header make 36.
    u32(36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(format);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint32_t>(channels * bits / 8));
    u16(static_cast<uint32_t>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataSize);
    // Samples of 8 bits are unsigned with silence in the middle, at 128; 16-bit samples are signed
    // and silent at 0.
    out.resize(out.size() + dataSize, bits == 8 ? 128 : 0);
    return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is closed when this statement ends and can be read
    // right after the call.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        engine::AudioDevice::UseNull();
        world.MakeCurrent();
        // The level is set by a static call and outlasts the fixture, so the destructor puts it
        // back to Info.
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    }
    ~SoundTest() override { engine::Log::SetMinimumLevel(engine::LogLevel::Info); }

    Kelvo::SoundManager& sound() { return *Kelvo::SoundManager::instance(); }
    Kelvo::SoundPlayer& channel(Kelvo::eAudioClipType type) { return *sound().GetPlayer(type); }

    // The clock moves first so that the phases see the new delta, and destroyed objects are
    // flushed last, after the phases have run.
    void Frame(float delta) {
        world.time().BeginFrame(delta);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
    // The half step absorbs rounding in the float sum: 0.2 seconds at 0.05 is four frames, whether
    // the sum lands just under or just over 0.2.
    void Seconds(float seconds, float step = 0.05f) {
        for (float done = 0.0f; done + step / 2 < seconds; done += step) Frame(step);
    }

    // Returns null for a name without a channel, and the earlier entry when the id is already
    // taken.
    Kelvo::SoundDataPtr Register(const std::string& name, float seconds = 10.0f) {
        return sound().AddSound(MakeClip(name, seconds));
    }

    engine::World world;
};
