/*
 * Runs one channel's sources through parallel lists: the same index gives a source, its sound, its
 * start frame and its fade. Play picks a source and fills its slot, StopSource ends it or turns
 * its fade around, and Update moves the fades on, so a fade goes nowhere unless Update is called
 * regularly. The fade value carries its direction in its sign: from 1 down to 0 is a fade-out,
 * from −1 up to 0 a fade-in, and 0 means no fade. A slot keeps its sound after the source stops;
 * Remove is what empties it.
 */
#include "framework/SoundPlayer.h"

#include <algorithm>

#include "engine/World.h"
#include "framework/PartManager.h"

namespace Kelvo {

SoundPlayer::SoundPlayer(engine::SceneObject& owner, int source_count, float offset_volume, size_t capacity)
    : _OFFSET_VOLUIME(offset_volume) {
    // A negative count becomes 0 here; cast directly to size_t it would turn into a huge number.
    const size_t count = static_cast<size_t>(std::max(source_count, 0));
    for (size_t i = 0; i < count; ++i) _audio_sources.emplace_back(owner.AddComponent<engine::AudioSource>());
    _playing_list.resize(count);
    _play_start_time_list.assign(count, 0);
    _fade_rest_times.assign(count, 0.0f);
    _sound_list.reserve(capacity);
}

void SoundPlayer::setFadeTime(float seconds) {
    _fade_time = std::clamp(seconds, 0.0f, 10.0f);
}

void SoundPlayer::setVolume(float volume) {
    _master_volume = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < _audio_sources.size(); ++i) {
        engine::AudioSource* source = _audio_sources[i].get();
        if (!source || !_playing_list[i]) continue;
        const float fade = _fade_rest_times[i];
        // Keeps a running fade at its place under the new volume: 0.25 (going out) gives a
        // quarter, −0.25 (coming in) gives 0.75, and 0 gives the full level.
        const float fraction = fade > 0.0f ? fade : fade < 0.0f ? fade + 1.0f : 1.0f;
        source->setVolume(FullVolume(i) * fraction);
    }
}

float SoundPlayer::FullVolume(size_t index) const {
    const SoundDataPtr& sound = _playing_list[index];
    return (sound ? sound->volume : 1.0f) * _OFFSET_VOLUIME * _master_volume;
}

int64_t SoundPlayer::FrameCount() const {
    const engine::World* world = engine::World::current();
    // Without a world each start counts as frame 0, and the comparisons by start frame are settled
    // by source index alone.
    return world ? world->time().frameCount() : 0;
}

SoundDataPtr SoundPlayer::Add(const SoundDataPtr& sound) {
    // emplace leaves an existing entry alone, so the caller must go on with the returned sound,
    // which may not be the one passed in. The sound must not be null.
    const auto [at, added] = _sound_list.emplace(sound->id, sound);
    return at->second;
}

SoundDataPtr SoundPlayer::Find(int sound_id) const {
    const auto at = _sound_list.find(sound_id);
    return at == _sound_list.end() ? nullptr : at->second;
}

void SoundPlayer::Remove(int sound_id) {
    const auto at = _sound_list.find(sound_id);
    if (at == _sound_list.end()) return;
    // Own reference, since the erase drops the registry's; the sound is still needed to find its
    // sources and to be released after they have let go of the clip.
    const SoundDataPtr sound = at->second;
    _sound_list.erase(at);
    for (size_t i = 0; i < _playing_list.size(); ++i) {
        if (_playing_list[i] != sound) continue;
        StopSource(i, false);
        if (_audio_sources[i]) _audio_sources[i]->setClip(nullptr);
        _playing_list[i].reset();
    }
    sound->Release();
}

bool SoundPlayer::IsHeard(const SoundDataPtr& sound) const {
    for (size_t i = 0; i < _audio_sources.size(); ++i) {
        const engine::AudioSource* source = _audio_sources[i].get();
        if (source && _playing_list[i] == sound && (source->isPlaying() || source->isPaused())) return true;
    }
    return false;
}

void SoundPlayer::ReleaseSilent() {
    for (const auto& [id, sound] : _sound_list) {
        // Only a decoded sound that has a file to decode from again is released; Play calls Decode
        // before the next use.
        if (!sound->hasFile() || !sound->isDecoded() || IsHeard(sound)) continue;
        // The sources let go of the samples too, so they leave memory now.
        for (size_t i = 0; i < _audio_sources.size(); ++i)
            if (_playing_list[i] == sound && _audio_sources[i]) _audio_sources[i]->setClip(nullptr);
        sound->Release();
    }
}

void SoundPlayer::RemoveAll() {
    while (!_sound_list.empty()) Remove(_sound_list.begin()->first);
}

void SoundPlayer::Play(const SoundDataPtr& sound, bool is_loop, bool is_single, float delay, bool is_fade) {
    if (!sound || !sound->clip) return;
    // Music not decoded beforehand (the manager does that beside the game) is decoded here.
    if (!sound->Decode()) return;
    const int64_t now = FrameCount();
    int taken = -1;
    for (size_t i = 0; i < _audio_sources.size() && taken < 0; ++i) {
        engine::AudioSource* source = _audio_sources[i].get();
        if (!source) continue;
        // With is_single, a source that already holds this clip is used again instead of a second
        // one playing beside it. Unless it is the same loop still running, it starts over from the
        // beginning.
        if (is_single && source->clip() == sound->clip) {
            if (is_loop && source->loop() && source->isPlaying()) {
                // The same loop is still on: keep it, and let a fade-out rise again from where it is.
                if (_fade_rest_times[i] > 0.0f) _fade_rest_times[i] -= 1.0f;
                _play_start_time_list[i] = now;
                return;
            }
            taken = static_cast<int>(i);
        } else if (!source->isPlaying() || _fade_rest_times[i] == -1.0f) {
            taken = static_cast<int>(i);
        }
    }
    if (taken < 0) {
        for (size_t i = 0; i < _audio_sources.size() && taken < 0; ++i)
            if (_audio_sources[i] && _fade_rest_times[i] == -1.0f) taken = static_cast<int>(i);
    }
    if (taken < 0) {
        // Every source is busy: the one started earliest gives way.
        for (size_t i = 0; i < _audio_sources.size(); ++i) {
            if (!_audio_sources[i]) continue;
            // The strict comparison lets the lowest index give way when several sources started in
            // the same frame.
            if (taken < 0 || _play_start_time_list[i] < _play_start_time_list[static_cast<size_t>(taken)])
                taken = static_cast<int>(i);
        }
    }
    if (taken < 0) return;

    const size_t i = static_cast<size_t>(taken);
    engine::AudioSource* source = _audio_sources[i].get();
    source->Stop();
    source->setClip(sound->clip);
    source->setTime(0.0f);
    source->setLoop(is_loop);
    // Has to be set before the volume, because FullVolume reads the sound's own volume from this
    // slot.
    _playing_list[i] = sound;
    _play_start_time_list[i] = now;
    if (is_fade) {
        // The source starts silent and Update raises it from the next step on.
        _fade_rest_times[i] = -1.0f;
        source->setVolume(0.0f);
    } else {
        _fade_rest_times[i] = 0.0f;
        source->setVolume(FullVolume(i));
    }
    if (delay > 0.0f) {
        source->PlayDelayed(delay);
    } else {
        source->Play();
    }
}

// Ends one source, at once or by a fade-out that Update finishes. Adding 1 switches direction
// without a jump in volume: a fade-in at −0.3 sounds at 0.7 and becomes a fade-out at 0.7. A
// source that is not playing is stopped directly even when a fade is asked for.
void SoundPlayer::StopSource(size_t index, bool is_fade) {
    engine::AudioSource* source = _audio_sources[index].get();
    if (!source) return;
    float& fade = _fade_rest_times[index];
    if (is_fade && source->isPlaying()) {
        if (fade > 0.0f) return;  // already on its way out
        if (fade < 0.0f && fade != -1.0f) {
            fade += 1.0f;  // out from the level the fade-in reached
            return;
        }
        if (fade == 0.0f) {
            fade = 1.0f;
            return;
        }
        // A fade-in that has not begun yet has nothing to fade out: stop below.
    }
    fade = 0.0f;
    source->setVolume(0.0f);
    source->Stop();
}

void SoundPlayer::Stop() {
    Stop(false);
}

void SoundPlayer::Stop(bool is_fade) {
    for (size_t i = 0; i < _audio_sources.size(); ++i) StopSource(i, is_fade);
}

void SoundPlayer::Stop(const SoundDataPtr& sound, bool is_fade) {
    if (!sound) return;
    // Several sources can hold the same sound, so the search does not end at the first.
    for (size_t i = 0; i < _audio_sources.size(); ++i)
        if (_playing_list[i] == sound) StopSource(i, is_fade);
}

void SoundPlayer::Pause(bool is_paused) {
    for (const auto& ref : _audio_sources) {
        engine::AudioSource* source = ref.get();
        if (!source) continue;
        if (is_paused) {
            source->Pause();
        } else {
            source->UnPause();
        }
    }
}

void SoundPlayer::SetPitch(float pitch, float keep_time) {
    for (const auto& ref : _audio_sources)
        if (engine::AudioSource* source = ref.get()) source->setPitch(pitch);
    _pitch_watch = pitch != 1.0f;
    if (!_pitch_watch) return;
    _pitch_rest_time = keep_time;
    // A keep time above 0 is counted down in Update. Otherwise the name of the current part is
    // remembered, and the pitch returns to 1 once that name differs or no PartManager exists.
    if (keep_time <= 0.0f) {
        PartManager* parts = PartManager::instance();
        _pitch_part = parts ? parts->currentPart : std::string();
    }
}

void SoundPlayer::ResetPitch() {
    _pitch_watch = false;
    for (const auto& ref : _audio_sources)
        if (engine::AudioSource* source = ref.get()) source->setPitch(1.0f);
}

bool SoundPlayer::IsPlaying(const SoundDataPtr& sound) const {
    if (!sound) return false;
    for (size_t i = 0; i < _audio_sources.size(); ++i) {
        const engine::AudioSource* source = _audio_sources[i].get();
        // Values up to 0 cover steady playing and a fade-in; a positive one is a fade-out, which
        // does not count as playing here.
        if (source && _playing_list[i] == sound && source->isPlaying() && _fade_rest_times[i] <= 0.0f)
            return true;
    }
    return false;
}

float SoundPlayer::GetProgress(const SoundDataPtr& sound) const {
    if (!sound) return -1.0f;
    // The first source holding the sound answers, even if it has stopped since; −1 means that no
    // source holds it.
    for (size_t i = 0; i < _audio_sources.size(); ++i)
        if (_playing_list[i] == sound && _audio_sources[i]) return _audio_sources[i]->time();
    return -1.0f;
}

float SoundPlayer::GetLength(const SoundDataPtr& sound) const {
    if (!sound) return -1.0f;
    for (size_t i = 0; i < _audio_sources.size(); ++i) {
        const engine::AudioSource* source = _audio_sources[i].get();
        if (_playing_list[i] == sound && source && source->clip()) return source->clip()->length();
    }
    return -1.0f;
}

int SoundPlayer::GetLastPlayId() const {
    int found = -1;
    int64_t latest = 0;
    for (size_t i = 0; i < _playing_list.size(); ++i) {
        if (!_playing_list[i]) continue;
        // With equal start frames the higher index wins. Stopped sources count too, because their
        // slot still holds the sound.
        if (found < 0 || _play_start_time_list[i] >= latest) {
            found = static_cast<int>(i);
            latest = _play_start_time_list[i];
        }
    }
    return found < 0 ? -1 : _playing_list[static_cast<size_t>(found)]->id;
}

void SoundPlayer::Update(float delta) {
    for (size_t i = 0; i < _audio_sources.size(); ++i) {
        engine::AudioSource* source = _audio_sources[i].get();
        float& fade = _fade_rest_times[i];
        if (!source || !_playing_list[i] || fade == 0.0f) continue;
        // A fade time of 0 means "at once": the fade ends in this step instead of never moving.
        const float step = _fade_time > 0.0f ? delta / _fade_time : 2.0f;
        if (fade > 0.0f) {
            fade -= step;
            if (fade <= 0.0f) {
                fade = 0.0f;
                source->setVolume(0.0f);
                source->Stop();
            } else {
                source->setVolume(fade * FullVolume(i));
            }
        } else {
            fade += step;
            if (fade >= 0.0f) {
                fade = 0.0f;
                source->setVolume(FullVolume(i));
            } else {
                source->setVolume((fade + 1.0f) * FullVolume(i));
            }
        }
    }

    // Comes after the fades, so a sound whose fade-out ended in this step can give up its samples
    // right away.
    ReleaseSilent();

    if (_pitch_watch) {
        if (_pitch_rest_time > 0.0f) {
            _pitch_rest_time -= delta;
            // ResetPitch also ends the watch, so a countdown that has run out does not fall into
            // the comparison of parts on the next Update.
            if (_pitch_rest_time <= 0.0f) ResetPitch();
        } else {
            PartManager* parts = PartManager::instance();
            if (!parts || parts->currentPart != _pitch_part) ResetPitch();
        }
    }
}

}  // namespace Kelvo
