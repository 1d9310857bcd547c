/*
 * Drives one device voice and adds a delayed start, which the voice knows nothing about. Settings
 * are kept here and forwarded, while position and play state come from the voice. Update counts a
 * pending delay down and then starts the voice; otherwise it advances the voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

AudioSource::AudioSource() : voice_(AudioDevice::current().CreateVoice()) {}

AudioSource::~AudioSource() = default;

void AudioSource::setClip(AudioClipPtr clip) {
    delay_ = 0.0f;
    delayPaused_ = false;
    clip_ = std::move(clip);
    voice_->SetClip(clip_);
    voice_->SetLoop(loop_);
    voice_->SetVolume(volume_);
    voice_->SetPitch(pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    voice_->SetLoop(loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    voice_->SetVolume(volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    voice_->SetPitch(pitch);
}

float AudioSource::time() const {
    return voice_->time();
}
void AudioSource::setTime(float seconds) {
    voice_->setTime(seconds);
}

void AudioSource::Play() {
    delay_ = 0.0f;
    delayPaused_ = false;
    voice_->Play();
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0.0f) {
        Play();
        return;
    }
    // Without a clip no delay is set, so isPlaying does not report a wait that would end in
    // nothing.
    if (!clip_) return;
    voice_->Stop();
    delay_ = seconds;
    delayPaused_ = false;
}

void AudioSource::Stop() {
    delay_ = 0.0f;
    delayPaused_ = false;
    voice_->Stop();
}

void AudioSource::Pause() {
    if (delay_ > 0.0f) delayPaused_ = true;
    voice_->Pause();
}

void AudioSource::UnPause() {
    // A paused delay only resumes its countdown; the voice was stopped by PlayDelayed and starts
    // from Update.
    if (delayPaused_) {
        delayPaused_ = false;
        return;
    }
    if (voice_->isPaused()) voice_->Play();
}

bool AudioSource::isPlaying() const {
    return (delay_ > 0.0f && !delayPaused_) || voice_->isPlaying();
}
bool AudioSource::isPaused() const {
    return delayPaused_ || voice_->isPaused();
}

void AudioSource::Update() {
    const float dt = world().time().unscaledDeltaTime();
    if (delay_ > 0.0f && !delayPaused_) {
        delay_ -= dt;
        // The overshoot is dropped: with 0.1 s left and a step of 0.25 s, the voice starts at once
        // and first advances in the next Update.
        if (delay_ <= 0.0f) {
            delay_ = 0.0f;
            voice_->Play();
        }
        return;
    }
    voice_->Advance(dt);
}

}  // namespace engine
