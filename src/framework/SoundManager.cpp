/*
 * Loads, registers and plays the game's sounds through one SoundPlayer per channel: music, effects
 * and voice. Routines fetch clips from a package or from the built-in assets, decode them where
 * needed, and hand them to AddSound, which files them under channel and id; the play, stop and
 * query calls look them up there. CountWhile raises _loading_count or _loading_bgm_count during
 * such work: waitLoading watches the first, and further music requests wait on the second. Awake
 * has to run first, since it makes the players.
 */
#include "framework/SoundManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/PackageStore.h"
#include "engine/audio/AudioDevice.h"
#include "framework/Co.h"

namespace Kelvo {
namespace {

// Keeps a count of the manager up for as long as a step runs, also when its routine is ended
// early; a routine torn down after the manager (at exit) leaves the count alone.
struct CountWhile {
    // `count` must be a member of `owner`: the pointer is followed only while the Ref still finds
    // the manager alive.
    CountWhile(SoundManager& owner, int& count) : owner_(&owner), count_(&count) { ++*count_; }
    ~CountWhile() { Done(); }
    void Done() {
        if (count_ && owner_) --*count_;
        // Clearing the pointer makes a second call harmless, so the destructor does not count down
        // again after an explicit Done.
        count_ = nullptr;
    }
    engine::Ref<SoundManager> owner_;
    int* count_;
};

// With `lengthOnly`, the clip's length without its samples: all a silent output plays.
engine::AudioClipPtr Decode(const engine::AudioClipAsset& asset, bool lengthOnly) {
    const auto read = lengthOnly ? engine::ReadAudioClipLength : engine::DecodeAudioClip;
    return read(asset.name(), reinterpret_cast<const uint8_t*>(asset.bytes().data()), asset.bytes().size());
}

// Without a sound output nothing is heard, so no samples need to be in memory. Asked on the
// game's thread: the first call opens the device.
bool SilentOutput() { return engine::AudioDevice::current().isNull(); }

bool IsMusic(const engine::AudioClipAsset& asset) {
    eAudioClipType type = eAudioClipType::Invalid;
    int id = -1;
    return SoundData::ParseName(asset.name(), type, id) && type == eAudioClipType::BGM;
}

// Music stays as its compressed file (sharing the asset's bytes); everything else is decoded.
SoundDataPtr MakeSound(const std::shared_ptr<const engine::AudioClipAsset>& asset, bool lengthOnly) {
    // The string pointer shares ownership with the asset itself, so the bytes are not copied and
    // the asset stays in memory for as long as the sound holds its file.
    if (IsMusic(*asset))
        return SoundData::FromFile(asset->name(), std::shared_ptr<const std::string>(asset, &asset->bytes()));
    // A clip that does not decode gives a null sound, which AddSound later logs and skips.
    engine::AudioClipPtr clip = Decode(*asset, lengthOnly);
    return clip ? std::make_shared<SoundData>(std::move(clip)) : nullptr;
}

// One built-in sound by its path without extension; none when there is no such clip.
Routine LoadBuiltInSound(std::string path, std::function<void(SoundDataPtr)> action) {
    // `action` is called once on either path, with null on failure, so the caller can tell a
    // failed load from an unfinished one. The path is taken by value because the routine runs on
    // after the caller's string may be gone.
    engine::World* world = engine::World::current();
    if (!world) {
        action(nullptr);
        co_return;
    }
    const auto request = world->packages().LoadBuiltinAsync(path, engine::AssetKind::AudioClip);
    while (!request.isDone()) co_yield nullptr;
    auto asset = std::dynamic_pointer_cast<const engine::AudioClipAsset>(request.result());
    action(asset ? MakeSound(asset, SilentOutput()) : nullptr);
}

// Where loads run beside the game, long work runs beside it too; where they run inline
// (headless runs on a simulated clock), it runs inline, so it takes the same frames on every run.
std::launch DecodePolicy(engine::World& world) {
    // A deferred task answers wait_for with `deferred`, not `timeout`. The polling loops below
    // therefore end at once, and get() does the work on the calling thread without costing a
    // frame.
    return world.packages().runInline() ? std::launch::deferred : std::launch::async;
}

}  // namespace

void SoundManager::Awake() {
    // A duplicate has already removed itself, so it makes no players and starts no routine.
    if (!RegisterSingleton()) return;
    engine::SceneObject& owner = sceneObject();
    // The slot is the enum value itself; GetPlayer relies on this to turn a type into its player.
    _sounds[static_cast<size_t>(eAudioClipType::BGM)] =
        std::make_unique<SoundPlayer>(owner, _BGM_AUDIOSOURCE_MAX, _BGM_VOLUME_OFFSET, 8);
    _sounds[static_cast<size_t>(eAudioClipType::SE)] =
        std::make_unique<SoundPlayer>(owner, _SE_AUDIOSOURCE_MAX, _SE_VOLUME_OFFSET, 8);
    _sounds[static_cast<size_t>(eAudioClipType::Voice)] =
        std::make_unique<SoundPlayer>(owner, _VOICE_AUDIOSOURCE_MAX, _VOICE_VOLUME_OFFSET, 8);
    engine::Ref<SoundManager> self(this);
    // The predicate holds a Ref instead of `this`, so a routine still waiting when the manager
    // goes away finishes instead of reading freed memory.
    waitLoading = WaitWhile([self] { return self && self->_loading_count > 0; }, "SoundManager.waitLoading");
    // Calling _Start merely creates the suspended coroutine; the initialized flag is set when the
    // scheduler first advances it.
    Co_Extension::Run(*this, _Start());
}

Routine SoundManager::_Start() {
    _is_initialized = true;
    co_return;
}

void SoundManager::Update() {
    // Unscaled time, so the players' clocks do not follow the game's time scale.
    const float delta = world().time().unscaledDeltaTime();
    for (auto& player : _sounds)
        if (player) player->Update(delta);
}

SoundPlayer* SoundManager::GetPlayer(eAudioClipType type) const {
    // Invalid (-1) and Max (3) are turned away before they can index the array. A valid type also
    // gives null while Awake has not filled its slot.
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
    // With sound switched off in the options the volume is left as it is, so resetting the music
    // cannot make it audible again.
    if (IsOptionSoundOff()) return;
    SetVolume(eAudioClipType::BGM, _BGM_VOLUME_DEFAULT);
}

void SoundManager::SetPitch(eAudioClipType type, float pitch, float keep_time) {
    if (SoundPlayer* player = GetPlayer(type)) player->SetPitch(pitch, keep_time);
}

Routine SoundManager::LoadSound(std::string assetbundle_path, SoundsAction action) {
    return _LoadSound(std::move(assetbundle_path), std::move(action));
}

Routine SoundManager::_LoadSound(std::string assetbundle_path, SoundsAction action) {
    // Lives in the coroutine frame, so the loader is held until this routine ends, beyond the wait
    // for the other packages.
    AssetBundleLoader::Scope release;
    {
        // The inner block ends this count before the wait at the bottom. If it were still held
        // there, the routine would wait for itself and not finish.
        CountWhile opening(*this, _loading_count);
        release.loader = AssetBundleLoader::Create(assetbundle_path);
        co_yield release.loader->Wait();
    }
    // The child raises the count again for its own loading and decoding, and calls `action` before
    // the wait below begins.
    co_yield LoadSound(release.loader, std::move(action));
    // Other packages may still be loading into the same channels.
    while (_loading_count > 0) co_yield nullptr;
}

Routine SoundManager::LoadSound(AssetBundleLoader::Ptr loader, SoundsAction action) {
    return _LoadSoundFrom(std::move(loader), std::move(action));
}

Routine SoundManager::_LoadSoundFrom(AssetBundleLoader::Ptr loader, SoundsAction action) {
    // Without a loader the routine finishes at once, and `action` is not called.
    if (!loader) co_return;
    std::vector<std::shared_ptr<const engine::AudioClipAsset>> assets;
    std::vector<SoundDataPtr> sounds;
    {
        CountWhile loading(*this, _loading_count);
        // The callback writes to a local of this coroutine, which stays in place while the routine
        // is suspended on its child.
        co_yield loader->LoadAllAssetsRoutine<engine::AudioClipAsset>(
            [&assets](std::vector<std::shared_ptr<const engine::AudioClipAsset>> loaded) {
                assets = std::move(loaded);
            });
        // The effects are decoded beside the game, so the screens keep moving meanwhile; the
        // music waits compressed until it is played.
        auto decoding = std::async(DecodePolicy(world()), [assets, lengthOnly = SilentOutput()] {
            std::vector<SoundDataPtr> made;
            for (const auto& asset : assets)
                if (asset) made.push_back(MakeSound(asset, lengthOnly));  // none: an entry of another kind
            return made;
        });
        while (decoding.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) co_yield nullptr;
        // The worker hands over finished sounds; registering them waits until here because the
        // players belong to the game's thread.
        sounds = decoding.get();
    }
    std::vector<SoundDataPtr> registered;
    // AddSound returns the sound that holds the id, so when an id was already taken the list
    // carries the earlier sound and not the one just made. Refused sounds are left out, and the
    // emitted count leaves them out too.
    for (const auto& made : sounds)
        if (SoundDataPtr sound = AddSound(made)) registered.push_back(std::move(sound));
    if (assets.empty()) engine::Log::Warning("sound: no audio clips in '", loader->assetbundle_path(), "'");
    world().events().Emit("sounds_loaded", {{"package", loader->assetbundle_path()},
                                            {"count", static_cast<int>(registered.size())}});
    if (action) action(registered);
}

SoundDataPtr SoundManager::AddSound(const engine::AudioClipPtr& clip) {
    if (!clip) return nullptr;
    return AddSound(std::make_shared<SoundData>(clip, 1.0f));
}

SoundDataPtr SoundManager::AddSound(const SoundDataPtr& sound) {
    // isEnable also asks for an id of 0 or more and a volume above 0, so "SE_-3" parses as a
    // number and is still refused here.
    if (!sound || !sound->isEnable()) {
        engine::Log::Warning("sound: clip '",
                             sound && sound->clip ? sound->clip->name : std::string("(none)"),
                             "' does not name a channel and id (BGM_, SE_ or Voice_ and a number); skipped");
        return nullptr;
    }
    SoundPlayer* player = GetPlayer(sound->type);
    if (!player) return nullptr;
    // The first sound registered under an id stays; a later one with the same id is logged and
    // dropped, and the caller gets the first.
    SoundDataPtr kept = player->Add(sound);
    if (kept != sound)
        engine::Log::Info("sound: ", ToString(sound->type), " id ", sound->id, " is already '",
                          kept->clip->name, "'; '", sound->clip->name, "' is not registered");
    return kept;
}

void SoundManager::UnloadSound(const std::vector<std::vector<SoundDataPtr>>& lists) {
    for (const auto& list : lists) UnloadSound(list);
}

void SoundManager::UnloadSound(const std::vector<SoundDataPtr>& sounds) {
    for (const auto& sound : sounds) UnloadSound(sound);
}

void SoundManager::UnloadSound(const SoundDataPtr& sound) {
    // Music is passed over here, so unloading a package's list leaves its music registered. The
    // overloads that take a type, or nothing at all, do remove music.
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
    // The last argument turns off the fade; fading in is left to _PlayBGM.
    if (!sound) return;
    if (SoundPlayer* player = GetPlayer(sound->type)) player->Play(sound, is_loop, is_single, delay, false);
}

void SoundManager::PlaySE(int sound_id, bool is_loop, bool is_single, float delay) {
    // An id that is not registered plays nothing and logs nothing.
    if (SoundDataPtr sound = GetPlayer(eAudioClipType::SE)->Find(sound_id))
        Play(sound, is_loop, is_single, delay);
}

void SoundManager::PlayVoice(int sound_id, bool is_loop, bool is_single, float delay) {
    if (SoundDataPtr sound = GetPlayer(eAudioClipType::Voice)->Find(sound_id))
        Play(sound, is_loop, is_single, delay);
}

// Returns at once. The music may start several frames later, after its file has been loaded and
// decoded.
void SoundManager::PlayBGM(int sound_id, float fade_time, bool is_replay, bool is_loop) {
    Co_Extension::Run(*this, _PlayBGM(sound_id, fade_time, is_replay, is_loop));
}

Routine SoundManager::_PlayBGM(int sound_id, float fade_time, bool is_replay, bool is_loop) {
    // One music file at a time: a second request waits for the first one's file.
    while (_loading_bgm_count > 0) co_yield nullptr;
    SoundPlayer& music = *GetPlayer(eAudioClipType::BGM);
    const bool is_fade = fade_time > 0.0f;

    // Music that is already playing goes on untouched unless a replay is asked for. A replay cuts
    // it without a fade and starts it from its registered sound, fading in when fade_time is above
    // 0; no "bgm" event is sent for it.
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
        char file[32];
        // Padded to four digits: 10 becomes "BGM_0010", which ParseName reads back as 10; 12345
        // keeps its five digits.
        std::snprintf(file, sizeof file, "BGM_%04d", sound_id);
        const std::string path = _BGM_DIR_PATH + file;
        SoundDataPtr loaded;
        {
            // The count drops at the end of this block and rises again for decoding without a
            // suspension between, so no waiting request can slip in there.
            CountWhile loading(*this, _loading_bgm_count);
            co_yield LoadBuiltInSound(path, [&loaded](SoundDataPtr made) { loaded = std::move(made); });
        }
        if (!loaded) {
            engine::Log::Warning("sound: no music '", path, "'; the music stays as it is");
            co_return;
        }
        AddSound(loaded);
    }
    // Looked up by the id asked for, not taken from `loaded`: the clip's own name decides where it
    // was registered, and it may carry another id.
    SoundDataPtr sound = music.Find(sound_id);
    if (!sound) {
        engine::Log::Warning("sound: the file for music ", sound_id, " registers under another name");
        co_return;
    }
    // The old music is not touched until the new samples are ready, so it plays on during decoding
    // and also when decoding fails. The local pointer keeps the sound alive even if its id is
    // unloaded meanwhile.
    if (!sound->isDecoded()) {
        CountWhile decoding_count(*this, _loading_bgm_count);
        // On a copy: the worker reads nothing this thread may change meanwhile.
        auto decoding = std::async(DecodePolicy(world()),
                                   [file = *sound, lengthOnly = SilentOutput()] { return file.DecodeFile(lengthOnly); });
        while (decoding.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) co_yield nullptr;
        // Installed back on the game's thread, into the registered sound and not the worker's
        // copy, so the next request for this id finds it decoded.
        if (!sound->SetDecoded(decoding.get())) {
            engine::Log::Warning("sound: music ", sound_id, " does not decode; the music stays as it is");
            co_return;
        }
    }
    // The fade time goes in before Stop and Play, because these two are told just whether to fade,
    // not for how long.
    music.setFadeTime(fade_time);
    music.Stop(is_fade);
    music.Play(sound, is_loop, true, 0.0f, is_fade);
    world().events().Emit("bgm",
                          {{"id", sound_id}, {"fade", static_cast<double>(fade_time)}, {"loop", is_loop}});
}

int SoundManager::GetLastPlayBGMId() const {
    return GetPlayer(eAudioClipType::BGM)->GetLastPlayId();
}

bool SoundManager::IsPlaying(const SoundDataPtr& sound) const {
    // A null sound has no type to choose a channel by, so it answers false before a player is
    // asked.
    const SoundPlayer* player = sound ? GetPlayer(sound->type) : nullptr;
    return player && player->IsPlaying(sound);
}

bool SoundManager::IsPlayingOn(eAudioClipType type, int sound_id) const {
    const SoundPlayer* player = GetPlayer(type);
    return player && player->IsPlaying(player->Find(sound_id));
}

float SoundManager::GetProgress(const SoundDataPtr& sound) const {
    const SoundPlayer* player = sound ? GetPlayer(sound->type) : nullptr;
    // -1 means there was no sound or no channel, which keeps it apart from a progress of 0 at the
    // start.
    return player ? player->GetProgress(sound) : -1.0f;
}

float SoundManager::GetProgress(eAudioClipType type, int sound_id) const {
    const SoundPlayer* player = GetPlayer(type);
    // An unregistered id reaches the player as a null sound, and the player decides the answer; -1
    // is given here just for a type without a player.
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

void SoundManager::PauseBGM(bool is_paused) {
    GetPlayer(eAudioClipType::BGM)->Pause(is_paused);
}

void SoundManager::Stop() {
    for (auto& player : _sounds)
        if (player) player->Stop();
}

void SoundManager::Stop(eAudioClipType type) {
    if (SoundPlayer* player = GetPlayer(type)) player->Stop();
}

void SoundManager::Stop(const SoundDataPtr& sound, bool is_fade) {
    // The conditional picks the player first, so a null sound leaves `player` null and nothing is
    // stopped.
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
    // Written to the shared SoundData, so other holders of this sound see it too. The value is not
    // clamped, and at 0 or below isEnable turns false for the sound.
    if (SoundDataPtr sound = player ? player->Find(sound_id) : nullptr) sound->volume = value;
}

const SoundPlayer::SoundList* SoundManager::GetSoundList(eAudioClipType type) const {
    const SoundPlayer* player = GetPlayer(type);
    // Points at the player's own list, not a copy: it changes as sounds are added or removed, and
    // must not be kept beyond the manager's life.
    return player ? &player->soundList() : nullptr;
}

}  // namespace Kelvo
