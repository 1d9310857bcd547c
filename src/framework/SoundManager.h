#pragma once
// The single owner of audio playback: three channels (music, effects,
// voices), each with a fixed number of sources, its own registry of sounds
// by id, a channel volume and per-source fades.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/AssetBundleLoader.h"
#include "framework/Routine.h"
#include "framework/SingletonComponent.h"
#include "framework/SoundData.h"
#include "framework/SoundPlayer.h"

namespace Kelvo {

class SoundManager : public SingletonComponent<SoundManager> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.SoundManager";

    static inline const std::string _BGM_DIR_PATH = "AssetBundles/InApp/Sound/";
    static constexpr int _BGM_AUDIOSOURCE_MAX = 2;
    static constexpr int _SE_AUDIOSOURCE_MAX = 5;
    static constexpr int _VOICE_AUDIOSOURCE_MAX = 3;
    static constexpr float _BGM_VOLUME_OFFSET = 1.0f;
    static constexpr float _SE_VOLUME_OFFSET = 1.0f;
    static constexpr float _VOICE_VOLUME_OFFSET = 1.0f;
    static constexpr float _BGM_VOLUME_DEFAULT = 1.0f;

    using SoundsAction = std::function<void(const std::vector<SoundDataPtr>&)>;

    // Holds while a sound package is loading.
    Routine waitLoading;

    bool isInitialized() const { return _is_initialized; }
    bool isLoading() const { return _loading_count > 0; }

    float GetVolume(eAudioClipType type) const;
    void SetVolume(eAudioClipType type, float volume);
    // Back to the default music volume unless the player has switched music off.
    void SetVolumeDefaultBGM();
    // Where SetVolumeDefaultBGM learns whether music is switched off (the player's
    // option); without one, music counts as on.
    void setBGMOffSource(std::function<bool()> is_bgm_off) { _is_bgm_off = std::move(is_bgm_off); }
    // The player has switched sound off; the game's effects (SoundMoments) stay quiet then too.
    bool IsOptionSoundOff() const { return _is_bgm_off && _is_bgm_off(); }
    void SetPitch(eAudioClipType type, float pitch, float keep_time);

    // Loads every clip of a package and registers it; `action` gets what was registered.
    Routine LoadSound(std::string assetbundle_path, SoundsAction action = {});
    // The same on a package loader that is already open; the caller keeps and releases it.
    Routine LoadSound(AssetBundleLoader::Ptr loader, SoundsAction action = {});

    SoundDataPtr AddSound(const engine::AudioClipPtr& clip);
    SoundDataPtr AddSound(const SoundDataPtr& sound);

    void UnloadSound(const std::vector<std::vector<SoundDataPtr>>& lists);
    void UnloadSound(const std::vector<SoundDataPtr>& sounds);
    // Effects and voices only; a music sound stays registered.
    void UnloadSound(const SoundDataPtr& sound);
    void UnloadSound(eAudioClipType type, int sound_id);
    void UnloadSound(eAudioClipType type);
    void UnloadSound();

    void Play(const SoundDataPtr& sound, bool is_loop = false, bool is_single = false, float delay = 0.0f);
    void PlaySE(int sound_id, bool is_loop = false, bool is_single = false, float delay = 0.0f);
    void PlayVoice(int sound_id, bool is_loop = false, bool is_single = false, float delay = 0.0f);
    // Starts the music routine and returns at once.
    void PlayBGM(int sound_id, float fade_time = 1.0f, bool is_replay = false, bool is_loop = true);
    int GetLastPlayBGMId() const;

    bool IsPlaying(const SoundDataPtr& sound) const;
    bool IsPlayingSE(int sound_id) const { return IsPlayingOn(eAudioClipType::SE, sound_id); }
    bool IsPlayingVoice(int sound_id) const { return IsPlayingOn(eAudioClipType::Voice, sound_id); }
    bool IsPlayingBGM(int sound_id) const { return IsPlayingOn(eAudioClipType::BGM, sound_id); }

    float GetProgress(const SoundDataPtr& sound) const;
    float GetProgress(eAudioClipType type, int sound_id) const;
    float GetLength(const SoundDataPtr& sound) const;
    float GetLength(eAudioClipType type, int sound_id) const;

    void PauseBGM(bool is_paused);
    void Stop();
    void Stop(eAudioClipType type);
    void Stop(const SoundDataPtr& sound, bool is_fade);
    void Stop(eAudioClipType type, int sound_id, bool is_fade);

    bool IsExist(eAudioClipType type, int sound_id) const;
    void ChangeVolume(eAudioClipType type, int sound_id, float value);
    const SoundPlayer::SoundList* GetSoundList(eAudioClipType type) const;

    // The channel itself, for the game's presentation code and tests; none for Invalid and Max.
    SoundPlayer* GetPlayer(eAudioClipType type) const;

    void Awake() override;
    void Update() override;

private:
    Routine _Start();
    Routine _PlayBGM(int sound_id, float fade_time, bool is_replay, bool is_loop);
    Routine _LoadSound(std::string assetbundle_path, SoundsAction action);
    Routine _LoadSoundFrom(AssetBundleLoader::Ptr loader, SoundsAction action);
    bool IsPlayingOn(eAudioClipType type, int sound_id) const;

    std::array<std::unique_ptr<SoundPlayer>, static_cast<size_t>(eAudioClipType::Max)> _sounds;
    bool _is_initialized = false;
    int _loading_count = 0;
    int _loading_bgm_count = 0;
    std::function<bool()> _is_bgm_off;
};

}  // namespace Kelvo
