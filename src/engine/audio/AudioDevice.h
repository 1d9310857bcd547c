#pragma once
// The machine's sound output. One device serves the whole run: the real
// output (OpenAL Soft) when it opens, else the null device, which plays
// nothing but keeps every voice's state and position as if it did, so the
// game behaves the same with or without speakers.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// One playing channel of the device. Volume is 0..1, pitch is a speed factor.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void SetClip(const AudioClipPtr& clip) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    // Starts from the current position, or resumes after Pause.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Stops and rewinds.
    virtual void Stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;
    virtual float time() const = 0;
    virtual void setTime(float seconds) = 0;
    // Moves a voice whose clock is not a sound card's forward by `seconds` of real time.
    virtual void Advance(float seconds) { (void)seconds; }
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
    virtual bool isNull() const = 0;
    virtual const char* name() const = 0;

    // The device of the run. The first call opens the real output; when that
    // fails the run goes on silently on the null device and says so once.
    static AudioDevice& current();
    // Replaces the device; voices made earlier keep working on the old one.
    static void Install(std::shared_ptr<AudioDevice> device);
    // Headless runs and tests: never touch the sound card.
    static void UseNull();
};

// Plays nothing; tracks play state and position from Advance.
class NullAudioDevice : public AudioDevice {
public:
    std::unique_ptr<AudioVoice> CreateVoice() override;
    bool isNull() const override { return true; }
    const char* name() const override { return "null"; }
};

// OpenAL Soft on the default output; none (with the reason in `error`) when it cannot open.
std::shared_ptr<AudioDevice> OpenOpenAlDevice(std::string& error);

}  // namespace engine
