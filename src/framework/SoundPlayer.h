#pragma once
// One channel of the sound manager: a fixed set of audio sources, the sounds
// registered on the channel, a channel volume and a fade per source.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "framework/SoundData.h"

namespace Kelvo {

class SoundPlayer {
public:
    using SoundList = std::unordered_map<int, SoundDataPtr>;

    // Creates `source_count` sources on `owner`, none of them playing.
    SoundPlayer(engine::SceneObject& owner, int source_count, float offset_volume, size_t capacity);

    float fadeTime() const { return _fade_time; }
    void setFadeTime(float seconds);
    float volume() const { return _master_volume; }
    // Applies at once to every source of the channel.
    void setVolume(float volume);

    // Registry. Add keeps the sound already registered under the same id and returns that one.
    SoundDataPtr Add(const SoundDataPtr& sound);
    SoundDataPtr Find(int sound_id) const;
    bool IsExist(int sound_id) const { return _sound_list.count(sound_id) != 0; }
    // Unregisters and stops every source playing it.
    void Remove(int sound_id);
    void RemoveAll();
    const SoundList& soundList() const { return _sound_list; }

    void Play(const SoundDataPtr& sound, bool is_loop, bool is_single, float delay, bool is_fade);
    void Stop();  // every source, at once
    void Stop(bool is_fade);
    void Stop(const SoundDataPtr& sound, bool is_fade);
    void Pause(bool is_paused);
    void SetPitch(float pitch, float keep_time);

    // Holds the sound, is playing and is not fading out.
    bool IsPlaying(const SoundDataPtr& sound) const;
    float GetProgress(const SoundDataPtr& sound) const;
    float GetLength(const SoundDataPtr& sound) const;
    // Id of the sound on the most recently started source, or −1.
    int GetLastPlayId() const;

    // Fades and the pitch's way back to 1; `delta` is real (unscaled) time. A sound kept
    // as a compressed file gives up its samples once no source plays, pauses or fades it.
    void Update(float delta);
    // On a source: playing (a fade in or out included), waiting to start, or paused.
    bool IsHeard(const SoundDataPtr& sound) const;

    // For the channel's owner and for tests.
    int sourceCount() const { return static_cast<int>(_audio_sources.size()); }
    engine::AudioSource* audioSource(int index) const {
        return _audio_sources[static_cast<size_t>(index)].get();
    }
    const SoundDataPtr& playingSound(int index) const { return _playing_list[static_cast<size_t>(index)]; }
    int64_t playStartFrame(int index) const { return _play_start_time_list[static_cast<size_t>(index)]; }
    float fadeRestTime(int index) const { return _fade_rest_times[static_cast<size_t>(index)]; }

private:
    float FullVolume(size_t index) const;
    void StopSource(size_t index, bool is_fade);
    void ResetPitch();
    void ReleaseSilent();
    int64_t FrameCount() const;

    const float _OFFSET_VOLUIME;
    float _fade_time = 1.0f;
    float _master_volume = 1.0f;
    std::vector<engine::Ref<engine::AudioSource>> _audio_sources;
    std::vector<SoundDataPtr> _playing_list;
    std::vector<int64_t> _play_start_time_list;
    std::vector<float> _fade_rest_times;
    SoundList _sound_list;

    // A pitch other than 1 goes back to 1 after a time, or when the part changes.
    bool _pitch_watch = false;
    float _pitch_rest_time = 0.0f;
    std::string _pitch_part;  // the part whose end returns a pitch set without keep time
};

}  // namespace Kelvo
