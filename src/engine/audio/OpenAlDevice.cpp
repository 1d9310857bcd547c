// The real sound output, on OpenAL Soft.
#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

// Device and context live as long as any voice or clip upload made on them.
struct AlContext {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The context has to be released as current before it is destroyed, and destroyed before its
    // device can close. This also cleans up after an open that failed halfway, when a pointer is
    // still null.
    ~AlContext() {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

// Shares ownership of the context, so that it still exists when the destructor deletes the buffer;
// `owner` is let go only after the destructor body has run.
struct AlBuffer {
    std::shared_ptr<AlContext> owner;
    ALuint id = 0;
    ~AlBuffer() {
        if (id) alDeleteBuffers(1, &id);
    }
};

// The clip's samples on the device, uploaded once and kept with the clip.
ALuint BufferFor(const std::shared_ptr<AlContext>& context, const AudioClip& clip) {
    // A buffer id means something only on the context that made it, so an upload from another one
    // is not reused. The stored buffer keeps its context alive, so a new context cannot turn up at
    // the same address while the upload is held.
    if (clip.deviceOwner == context.get() && clip.deviceData)
        return static_cast<AlBuffer*>(clip.deviceData.get())->id;
    auto buffer = std::make_shared<AlBuffer>();
    buffer->owner = context;
    // Clears an older error, which the check below would otherwise blame on this upload.
    alGetError();
    alGenBuffers(1, &buffer->id);
    const ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400 bytes.
    alBufferData(buffer->id, format, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.frequency);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("audio: cannot upload clip '", clip.name, "'");
        // Buffer 0 means no buffer to OpenAL, so the voice stays silent. The clip's fields are
        // untouched, and the next SetClip tries the upload again.
        return 0;
    }
    clip.deviceData = buffer;
    clip.deviceOwner = context.get();
    return buffer->id;
}

class AlVoice : public AudioVoice {
public:
    explicit AlVoice(std::shared_ptr<AlContext> context) : context_(std::move(context)) {
        alGenSources(1, &source_);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);  // no positional sound: always at the listener
    }
    ~AlVoice() override {
        // The buffer is detached before `clip_` goes, because that may be the last reference to
        // the clip and its upload, and OpenAL refuses to delete a buffer still attached to a
        // source.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }

    void SetClip(const AudioClipPtr& clip) override {
        alSourceStop(source_);
        // Detach before replacing `clip_`, for the same reason as in the destructor. A null clip
        // leaves the source without a buffer.
        alSourcei(source_, AL_BUFFER, 0);
        clip_ = clip;
        if (clip_) alSourcei(source_, AL_BUFFER, static_cast<ALint>(BufferFor(context_, *clip_)));
    }
    void SetLoop(bool loop) override { alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
    void SetVolume(float volume) override { alSourcef(source_, AL_GAIN, std::clamp(volume, 0.0f, 1.0f)); }
    // OpenAL plays only forward and needs a speed above zero.
    void SetPitch(float pitch) override { alSourcef(source_, AL_PITCH, std::max(0.01f, std::abs(pitch))); }
    void Play() override {
        if (clip_) alSourcePlay(source_);
    }
    void Pause() override {
        if (isPlaying()) alSourcePause(source_);
    }
    // Rewinding puts the source in the initial state at position 0, which counts as neither
    // playing nor paused.
    void Stop() override { alSourceRewind(source_); }
    bool isPlaying() const override { return sourceState() == AL_PLAYING; }
    bool isPaused() const override { return sourceState() == AL_PAUSED; }
    float time() const override {
        ALfloat seconds = 0.0f;
        alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    void setTime(float seconds) override {
        // Without a clip the length is 0, so any position becomes 0.
        const float length = clip_ ? clip_->length() : 0.0f;
        alSourcef(source_, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, length));
    }

private:
    ALint sourceState() const {
        ALint state = AL_INITIAL;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state;
    }

    // Keeps the context open for this voice even after Install has replaced the device that made
    // it.
    std::shared_ptr<AlContext> context_;
    AudioClipPtr clip_;
    ALuint source_ = 0;
};

class AlDevice : public AudioDevice {
public:
    explicit AlDevice(std::shared_ptr<AlContext> context) : context_(std::move(context)) {}
    std::unique_ptr<AudioVoice> CreateVoice() override { return std::make_unique<AlVoice>(context_); }
    bool isNull() const override { return false; }
    const char* name() const override { return "OpenAL"; }

private:
    std::shared_ptr<AlContext> context_;
};

}  // namespace

// The sound libraries underneath print their own failures (several lines each) straight to
// standard error. The caller reports the outcome in one line, so theirs are held back here.
class QuietStandardError {
public:
    QuietStandardError() {
        // Text buffered before the switch still belongs on the real standard error, so it is
        // written out first.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Redirects only when the old descriptor could be saved; otherwise there would be no way
        // back, and the messages simply appear.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        // Anything buffered meanwhile must go to /dev/null before the descriptor is restored, or
        // it would show up afterwards.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }

private:
    int saved_ = -1;
};

std::shared_ptr<AudioDevice> OpenOpenAlDevice(std::string& error) {
    auto context = std::make_shared<AlContext>();
    {
        // The redirection holds for the whole process, so the scope covers the open call alone and
        // ends before the outcome is logged.
        QuietStandardError quiet;
        context->device = alcOpenDevice(nullptr);
    }
    if (!context->device) {
        error = "no output device could be opened";
        return nullptr;
    }
    context->context = alcCreateContext(context->device, nullptr);
    if (!context->context || !alcMakeContextCurrent(context->context)) {
        error = "the output device gave no context";
        return nullptr;
    }
    Log::Info("audio: playing on '", alcGetString(context->device, ALC_DEVICE_SPECIFIER), "'");
    return std::make_shared<AlDevice>(std::move(context));
}

}  // namespace engine
