#pragma once
// A component that plays one clip at a time on a voice of the audio device.
// Sound is not positional: every source is heard as if at the listener.
#include <memory>

#include "engine/SceneObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const char* typeName() const override { return "AudioSource"; }

    const AudioClipPtr& clip() const { return clip_; }
    // Stops the source first, as changing the clip of a playing source would.
    void setClip(AudioClipPtr clip);

    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // 0..1
    float volume() const { return volume_; }
    void setVolume(float volume);
    // Playback speed; 1 is normal.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    // Playback position in seconds.
    float time() const;
    void setTime(float seconds);

    void Play();
    // Starts after `seconds` of real time; counts as playing while it waits.
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;

    // Runs in real time whatever the game's time scale.
    void Update() override;

private:
    std::unique_ptr<AudioVoice> voice_;
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float delay_ = 0.0f;  // seconds before a delayed start, 0 when none is pending
    bool loop_ = false;
    bool delayPaused_ = false;
};

}  // namespace engine
