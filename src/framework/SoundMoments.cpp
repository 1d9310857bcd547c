/*
 * Turns a moment's name into a sound effect on the sound manager. Load reads the JSON table from a
 * package, puts the component on the manager's object if it is not there yet, and hands the text
 * to ReadTable. Play then finds that component, takes an id from Next, checks that the effect is
 * registered and starts it. PlayWhenReady polls IsReady once per resume until the effects are
 * there or the time is up. The table and the set of names already logged belong to the component
 * and are replaced together.
 */
#include "framework/SoundMoments.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"
#include "framework/AssetBundleLoader.h"
#include "framework/SoundManager.h"

namespace Kelvo {

SoundMoments* SoundMoments::Find() {
    if (!SoundManager::IsAvailable()) return nullptr;
    return SoundManager::instance()->sceneObject().GetComponent<SoundMoments>();
}

int SoundMoments::Play(std::string_view moment) {
    if (moment.empty()) return -1;
    SoundMoments* table = Find();
    if (!table) return -1;
    SoundManager* sound = SoundManager::instance();
    // Asked before Next, so a moment that comes while sound is off does not use up a turn.
    if (sound->IsOptionSoundOff()) return -1;
    const int id = table->Next(moment);
    if (id < 0) {
        // Next gives −1 both for an unknown name and for an empty list; only the unknown name is
        // logged, and only the first time, when emplace really inserts.
        if (!table->Ids(moment) && table->_reported.emplace(moment).second)
            engine::Log::Warning("sound: no moment '", moment, "' in the table '", kAssetName,
                                 "'; it stays silent");
        return -1;
    }
    if (!sound->IsExist(eAudioClipType::SE, id)) {
        if (table->_reported.emplace(moment).second)
            engine::Log::Warning("sound: moment '", moment, "' names effect ", id, ", which is not loaded");
        return -1;
    }
    sound->PlaySE(id);
    table->world().events().Emit("se_play", {{"moment", std::string(moment)}, {"id", id}});
    return id;
}

bool SoundMoments::IsReady(std::string_view moment) {
    const SoundMoments* table = Find();
    const std::vector<int>* ids = table ? table->Ids(moment) : nullptr;
    // all_of is true for an empty list, so a moment without ids has to be ruled out first.
    if (!ids || ids->empty()) return false;
    const SoundManager* sound = SoundManager::instance();
    return std::all_of(ids->begin(), ids->end(),
                       [sound](int id) { return sound->IsExist(eAudioClipType::SE, id); });
}

Routine SoundMoments::PlayWhenReady(std::string moment, float patience) {
    engine::World* world = engine::World::current();
    if (!world) co_return;
    const double until = world->time().unscaledTime() + patience;
    while (!IsReady(moment) && world->time().unscaledTime() < until) co_yield nullptr;
    // The loop also ends when time runs out, so readiness is asked again; Play would otherwise log
    // a moment whose effect is merely late.
    if (IsReady(moment)) Play(moment);
}

Routine SoundMoments::Load(std::string assetbundle_path) {
    if (!SoundManager::IsAvailable()) co_return;
    auto loader = AssetBundleLoader::Create(assetbundle_path);
    AssetBundleLoader::Scope release{loader};
    co_yield *loader;
    std::shared_ptr<const engine::TextAsset> text;
    co_yield loader->LoadAssetRoutine<engine::TextAsset>(
        kAssetName, [&text](std::shared_ptr<const engine::TextAsset> loaded) { text = std::move(loaded); });
    // The manager may have gone while the routine was suspended, so it is looked up afresh.
    if (!SoundManager::IsAvailable()) co_return;
    engine::SceneObject& owner = SoundManager::instance()->sceneObject();
    SoundMoments* table = owner.GetComponent<SoundMoments>();
    if (!table) table = owner.AddComponent<SoundMoments>();
    if (!text) {
        engine::Log::Warning("sound: no table '", kAssetName, "' in '", assetbundle_path,
                             "'; the game's moments stay silent");
        co_return;
    }
    std::string error;
    // The error text has two uses: with false it is the reason for the refusal, with true it names
    // the entries left out.
    if (!table->ReadTable(text->text(), error))
        engine::Log::Warning("sound: the table '", kAssetName, "' is unreadable (", error,
                             "); the game's moments stay silent");
    else if (!error.empty())
        engine::Log::Warning("sound: table '", kAssetName, "': ", error);
}

bool SoundMoments::ReadTable(std::string_view json, std::string& error) {
    error.clear();
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("moments") ||
        !root["moments"].is_object()) {
        error = "expected an object with an object \"moments\"";
        return false;
    }
    // Filled apart from the live table and moved in only at the end, so a refused text changes
    // nothing.
    std::map<std::string, Entry, std::less<>> moments;
    std::string skipped;
    for (const auto& [name, ids] : root["moments"].items()) {
        Entry entry;
        bool valid = ids.is_array();
        if (valid)
            for (const auto& id : ids) {
                // The type is tested first because get would throw on a string; the upper limit
                // keeps the later conversion to int in range.
                if (!id.is_number_integer() || id.get<int64_t>() < 0 || id.get<int64_t>() > 1'000'000'000) {
                    valid = false;
                    break;
                }
                entry.ids.push_back(id.get<int>());
            }
        if (!valid) {
            skipped += (skipped.empty() ? "" : ", ") + name;
            continue;
        }
        moments.emplace(name, std::move(entry));
    }
    if (!skipped.empty()) error = "left out (not a list of effect ids): " + skipped;
    _moments = std::move(moments);
    _reported.clear();
    return true;
}

int SoundMoments::Next(std::string_view moment) {
    const auto it = _moments.find(moment);
    if (it == _moments.end() || it->second.ids.empty()) return -1;
    Entry& entry = it->second;
    if (entry.ids.size() == 1) return entry.ids.front();
    if (entry.next >= entry.round.size()) {
        // Before the first round there is no last id, and −1 matches none since ids are ≥ 0.
        // Later, if [7, 3, 8] has ended and the shuffle gives [8, 3, 7], the swap below makes it
        // [7, 3, 8].
        const int last = entry.round.empty() ? -1 : entry.round.back();
        entry.round = entry.ids;
        std::shuffle(entry.round.begin(), entry.round.end(), _random);
        // A new round never starts with the id that ended the last one.
        if (entry.round.front() == last) std::swap(entry.round.front(), entry.round.back());
        entry.next = 0;
    }
    return entry.round[entry.next++];
}

// The pointer leads into the table, so it must not be kept across a ReadTable that succeeds.
const std::vector<int>* SoundMoments::Ids(std::string_view moment) const {
    const auto it = _moments.find(moment);
    return it == _moments.end() ? nullptr : &it->second.ids;
}

std::vector<std::string> SoundMoments::MomentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _moments) names.push_back(name);
    return names;
}

}  // namespace Kelvo
