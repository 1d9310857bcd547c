/*
 * Holds the output device of the run in one shared slot and simulates playback where there is no
 * real output. The first call of AudioDevice::current fills an empty slot, so Install or UseNull
 * must come before it to keep the sound card untouched. Voices of the null device run their clock
 * only on the seconds passed to Advance.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

std::shared_ptr<AudioDevice>& Current() {
    static std::shared_ptr<AudioDevice> device;
    return device;
}

class NullVoice : public AudioVoice {
public:
    void SetClip(const AudioClipPtr& clip) override {
        Stop();
        clip_ = clip;
    }
    void SetLoop(bool loop) override { loop_ = loop; }
    void SetVolume(float) override {}
    void SetPitch(float pitch) override { pitch_ = pitch; }
    void Play() override {
        if (!clip_) return;
        state_ = State::Playing;
    }
    void Pause() override {
        if (state_ == State::Playing) state_ = State::Paused;
    }
    void Stop() override {
        state_ = State::Stopped;
        time_ = 0.0f;
    }
    bool isPlaying() const override { return state_ == State::Playing; }
    bool isPaused() const override { return state_ == State::Paused; }
    float time() const override { return time_; }
    void setTime(float seconds) override {
        const float length = clip_ ? clip_->length() : 0.0f;
        time_ = std::clamp(seconds, 0.0f, length);
    }
    void Advance(float seconds) override {
        if (state_ != State::Playing || !clip_) return;
        const float length = clip_->length();
        // The position moves forward for a negative pitch too: at pitch -2, a step of 0.5 s moves
        // it on by 1 s.
        time_ += seconds * std::fabs(pitch_);
        if (time_ < length) return;
        if (loop_ && length > 0.0f) {
            // Keeps the overshoot, so a loop loses no time: in a 3 s clip, 3.25 becomes 0.25.
            time_ = std::fmod(time_, length);
        } else {
            // A clip of zero length ends here even when looping, since fmod by zero gives no
            // number.
            Stop();
        }
    }

private:
    enum class State { Stopped, Playing, Paused };
    AudioClipPtr clip_;
    State state_ = State::Stopped;
    float time_ = 0.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
};

}  // namespace

std::unique_ptr<AudioVoice> NullAudioDevice::CreateVoice() {
    return std::make_unique<NullVoice>();
}

AudioDevice& AudioDevice::current() {
    std::shared_ptr<AudioDevice>& device = Current();
    if (!device) {
        std::string error;
        device = OpenOpenAlDevice(error);
        if (!device) {
            Log::Info("audio: no sound output (", error, "); the game runs silently");
            device = std::make_shared<NullAudioDevice>();
        }
    }
    return *device;
}

void AudioDevice::Install(std::shared_ptr<AudioDevice> device) {
    Current() = std::move(device);
}

void AudioDevice::UseNull() {
    // A null device already in place is kept; an empty slot or a real device is replaced.
    if (!Current() || !Current()->isNull()) Current() = std::make_shared<NullAudioDevice>();
}

}  // namespace engine
