#include "framework/SoundManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Co.h"

namespace Kelvo {
namespace {

using ClipsAction = std::function<void(std::vector<engine::AudioClipPtr>)>;

std::string ContentDir() {
    engine::World* world = engine::World::current();
    return world ? world->paths().contentDir : std::string();
}

// Every audio clip of a package, in name order, from the built-in store.
Routine LoadPackageClips(std::string assetbundle_path, ClipsAction action) {
    co_yield nullptr;
    std::vector<engine::AudioClipPtr> clips;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(ContentDir()) / assetbundle_path;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && engine::IsAudioClipFileName(entry.path().filename().string()))
            files.push_back(entry.path());
    if (error) engine::Log::Warning("sound: no sound package at '", folder.string(), "'");
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (auto clip = engine::LoadAudioClip(file.string())) clips.push_back(std::move(clip));
    action(std::move(clips));
}

// One built-in clip by its path without extension; none when there is no such clip.
Routine LoadBuiltInClip(std::string path, std::function<void(engine::AudioClipPtr)> action) {
    co_yield nullptr;
    const std::string base = (std::filesystem::path(ContentDir()) / path).string();
    for (const char* extension : {".wav", ".ogg"}) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(base + extension, error)) continue;
        action(engine::LoadAudioClip(base + extension));
        co_return;
    }
    action(nullptr);
}

}  // namespace

void SoundManager::Awake() {
    if (!RegisterSingleton()) return;
    engine::SceneObject& owner = sceneObject();
    _sounds[static_cast<size_t>(eAudioClipType::BGM)] =
        std::make_unique<SoundPlayer>(owner, _BGM_AUDIOSOURCE_MAX, _BGM_VOLUME_OFFSET, 8);
    _sounds[static_cast<size_t>(eAudioClipType::SE)] =
        std::make_unique<SoundPlayer>(owner, _SE_AUDIOSOURCE_MAX, _SE_VOLUME_OFFSET, 8);
    _sounds[static_cast<size_t>(eAudioClipType::Voice)] =
        std::make_unique<SoundPlayer>(owner, _VOICE_AUDIOSOURCE_MAX, _VOICE_VOLUME_OFFSET, 8);
    engine::Ref<SoundManager> self(this);
    waitLoading = WaitWhile([self] { return self && self->_loading_count > 0; }, "SoundManager.waitLoading");
    Co_Extension::Run(*this, _Start());
}

Routine SoundManager::_Start() {
    _is_initialized = true;
    co_return;
}

void SoundManager::Update() {
    const float delta = world().time().unscaledDeltaTime();
    for (auto& player : _sounds)
        if (player) player->Update(delta);
}

SoundPlayer* SoundManager::GetPlayer(eAudioClipType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(eAudioClipType::Max)) return nullptr;
    return _sounds[static_cast<size_t>(index)].get();
}

float SoundManager::GetVolume(eAudioClipType type) const {
    const SoundPlayer* player = GetPlayer(type);
    return player ? player->volume() : 0.0f;
}

void SoundManager::SetVolume(eAudioClipType type, float volume) {
    if (SoundPlayer* player = GetPlayer(type)) player->setVolume(volume);
}

void SoundManager::SetVolumeDefaultBGM() {
    if (_is_bgm_off && _is_bgm_off()) return;
    SetVolume(eAudioClipType::BGM, _BGM_VOLUME_DEFAULT);
}

void SoundManager::SetPitch(eAudioClipType type, float pitch, float keep_time) {
    if (SoundPlayer* player = GetPlayer(type)) player->SetPitch(pitch, keep_time);
}

Routine SoundManager::LoadSound(std::string assetbundle_path, SoundsAction action) {
    return _LoadSound(std::move(assetbundle_path), std::move(action));
}

Routine SoundManager::_LoadSound(std::string assetbundle_path, SoundsAction action) {
    // Opening the package (a clip folder of the built-in store needs no opening).
    ++_loading_count;
    --_loading_count;

    ++_loading_count;
    std::vector<engine::AudioClipPtr> clips;
    co_yield LoadPackageClips(assetbundle_path, [&clips](std::vector<engine::AudioClipPtr> loaded) {
        clips = std::move(loaded);
    });
    --_loading_count;
    std::vector<SoundDataPtr> registered;
    for (const auto& clip : clips)
        if (SoundDataPtr sound = AddSound(clip)) registered.push_back(std::move(sound));
    if (action) action(registered);

    // Other packages may still be loading into the same channels.
    while (_loading_count > 0) co_yield nullptr;
}

SoundDataPtr SoundManager::AddSound(const engine::AudioClipPtr& clip) {
    if (!clip) return nullptr;
    return AddSound(std::make_shared<SoundData>(clip, 1.0f));
}

SoundDataPtr SoundManager::AddSound(const SoundDataPtr& sound) {
    if (!sound || !sound->isEnable()) {
        engine::Log::Warning("sound: clip '", sound && sound->clip ? sound->clip->name : std::string("(none)"),
                             "' does not name a channel and id (BGM_, SE_ or Voice_ and a number); skipped");
        return nullptr;
    }
    SoundPlayer* player = GetPlayer(sound->type);
    if (!player) return nullptr;
    SoundDataPtr kept = player->Add(sound);
    if (kept != sound)
        engine::Log::Info("sound: ", ToString(sound->type), " id ", sound->id, " is already '", kept->clip->name,
                          "'; '", sound->clip->name, "' is not registered");
    return kept;
}

void SoundManager::UnloadSound(const std::vector<std::vector<SoundDataPtr>>& lists) {
    for (const auto& list : lists) UnloadSound(list);
}

void SoundManager::UnloadSound(const std::vector<SoundDataPtr>& sounds) {
    for (const auto& sound : sounds) UnloadSound(sound);
}

void SoundManager::UnloadSound(const SoundDataPtr& sound) {
    if (!sound || sound->type == eAudioClipType::BGM) return;
    SoundPlayer* player = GetPlayer(sound->type);
    // Only the registered sound itself, not another one that happens to share its id.
    if (player && player->Find(sound->id) == sound) player->Remove(sound->id);
}

void SoundManager::UnloadSound(eAudioClipType type, int sound_id) {
    if (SoundPlayer* player = GetPlayer(type)) player->Remove(sound_id);
}

void SoundManager::UnloadSound(eAudioClipType type) {
    if (SoundPlayer* player = GetPlayer(type)) player->RemoveAll();
}

void SoundManager::UnloadSound() {
    for (auto& player : _sounds)
        if (player) player->RemoveAll();
}

void SoundManager::Play(const SoundDataPtr& sound, bool is_loop, bool is_single, float delay) {
    if (!sound) return;
    if (SoundPlayer* player = GetPlayer(sound->type)) player->Play(sound, is_loop, is_single, delay, false);
}

void SoundManager::PlaySE(int sound_id, bool is_loop, bool is_single, float delay) {
    if (SoundDataPtr sound = GetPlayer(eAudioClipType::SE)->Find(sound_id)) Play(sound, is_loop, is_single, delay);
}

void SoundManager::PlayVoice(int sound_id, bool is_loop, bool is_single, float delay) {
    if (SoundDataPtr sound = GetPlayer(eAudioClipType::Voice)->Find(sound_id))
        Play(sound, is_loop, is_single, delay);
}

void SoundManager::PlayBGM(int sound_id, float fade_time, bool is_replay, bool is_loop) {
    Co_Extension::Run(*this, _PlayBGM(sound_id, fade_time, is_replay, is_loop));
}

Routine SoundManager::_PlayBGM(int sound_id, float fade_time, bool is_replay, bool is_loop) {
    // One music file at a time: a second request waits for the first one's file.
    while (_loading_bgm_count > 0) co_yield nullptr;
    SoundPlayer& music = *GetPlayer(eAudioClipType::BGM);
    const bool is_fade = fade_time > 0.0f;

    if (IsPlayingBGM(sound_id)) {
        if (is_replay) {
            SoundDataPtr sound = music.Find(sound_id);
            music.Stop(sound, false);
            music.setFadeTime(fade_time);
            music.Play(sound, is_loop, true, 0.0f, is_fade);
        }
        co_return;
    }

    if (!music.IsExist(sound_id)) {
        ++_loading_bgm_count;
        char file[32];
        std::snprintf(file, sizeof file, "BGM_%04d", sound_id);
        const std::string path = _BGM_DIR_PATH + file;
        engine::AudioClipPtr clip;
        co_yield LoadBuiltInClip(path, [&clip](engine::AudioClipPtr loaded) { clip = std::move(loaded); });
        --_loading_bgm_count;
        if (!clip) {
            engine::Log::Warning("sound: no music '", path, "'; the music stays as it is");
            co_return;
        }
        AddSound(clip);
    }
    SoundDataPtr sound = music.Find(sound_id);
    if (!sound) {
        engine::Log::Warning("sound: the file for music ", sound_id, " registers under another name");
        co_return;
    }
    music.setFadeTime(fade_time);
    music.Stop(is_fade);
    music.Play(sound, is_loop, true, 0.0f, is_fade);
}

int SoundManager::GetLastPlayBGMId() const { return GetPlayer(eAudioClipType::BGM)->GetLastPlayId(); }

bool SoundManager::IsPlaying(const SoundDataPtr& sound) const {
    const SoundPlayer* player = sound ? GetPlayer(sound->type) : nullptr;
    return player && player->IsPlaying(sound);
}

bool SoundManager::IsPlayingOn(eAudioClipType type, int sound_id) const {
    const SoundPlayer* player = GetPlayer(type);
    return player && player->IsPlaying(player->Find(sound_id));
}

float SoundManager::GetProgress(const SoundDataPtr& sound) const {
    const SoundPlayer* player = sound ? GetPlayer(sound->type) : nullptr;
    return player ? player->GetProgress(sound) : -1.0f;
}

float SoundManager::GetProgress(eAudioClipType type, int sound_id) const {
    const SoundPlayer* player = GetPlayer(type);
    return player ? player->GetProgress(player->Find(sound_id)) : -1.0f;
}

float SoundManager::GetLength(const SoundDataPtr& sound) const {
    const SoundPlayer* player = sound ? GetPlayer(sound->type) : nullptr;
    return player ? player->GetLength(sound) : -1.0f;
}

float SoundManager::GetLength(eAudioClipType type, int sound_id) const {
    const SoundPlayer* player = GetPlayer(type);
    return player ? player->GetLength(player->Find(sound_id)) : -1.0f;
}

void SoundManager::PauseBGM(bool is_paused) { GetPlayer(eAudioClipType::BGM)->Pause(is_paused); }

void SoundManager::Stop() {
    for (auto& player : _sounds)
        if (player) player->Stop();
}

void SoundManager::Stop(eAudioClipType type) {
    if (SoundPlayer* player = GetPlayer(type)) player->Stop();
}

void SoundManager::Stop(const SoundDataPtr& sound, bool is_fade) {
    if (SoundPlayer* player = sound ? GetPlayer(sound->type) : nullptr) player->Stop(sound, is_fade);
}

void SoundManager::Stop(eAudioClipType type, int sound_id, bool is_fade) {
    if (SoundPlayer* player = GetPlayer(type)) player->Stop(player->Find(sound_id), is_fade);
}

bool SoundManager::IsExist(eAudioClipType type, int sound_id) const {
    const SoundPlayer* player = GetPlayer(type);
    return player && player->IsExist(sound_id);
}

void SoundManager::ChangeVolume(eAudioClipType type, int sound_id, float value) {
    const SoundPlayer* player = GetPlayer(type);
    if (SoundDataPtr sound = player ? player->Find(sound_id) : nullptr) sound->volume = value;
}

const SoundPlayer::SoundList* SoundManager::GetSoundList(eAudioClipType type) const {
    const SoundPlayer* player = GetPlayer(type);
    return player ? &player->soundList() : nullptr;
}

}  // namespace Kelvo
