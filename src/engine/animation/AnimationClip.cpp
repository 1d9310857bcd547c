/*
 * Turns JSON clip text into AnimationClip objects, shares them through a process-wide cache, and
 * answers time questions about them. Both Load overloads end in Cached, which calls Parse only for
 * a source it has not stored yet. Parse fills the tracks through TrackFor, settles the length,
 * then calls Finish, which must come last because it needs the final length, loop flag and
 * interpolation. During playback, ClipTime maps a running time into the clip and CollectEvents
 * finds the events passed between two running times.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/assets/PackageStore.h"

namespace engine {
namespace {

// Accepts exactly three numbers. On failure `out` may already hold the first one or two, so
// callers must discard it.
bool ReadVec3(const nlohmann::json& value, Vec3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!value[static_cast<size_t>(i)].is_number()) return false;
        out[i] = value[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// The map is built on first use, so a load during static initialisation still finds it
// constructed.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
    return cache;
}

}  // namespace

// A bad key rejects the whole clip, while a bad event is only skipped.
std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string_view source) {
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("animation clip ", source, ": not a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = doc.value("name", std::string(source));
    clip->loop = doc.value("loop", false);
    const std::string interpolation = doc.value("interpolation", std::string("smooth"));
    // Any other word, including a misspelt one, falls back to Smooth without a warning.
    clip->interpolation = interpolation == "linear" ? Interpolation::Linear
                          : interpolation == "step" ? Interpolation::Step
                                                    : Interpolation::Smooth;
    float lastKey = 0.0f;
    const auto keys = doc.find("keys");
    if (keys == doc.end() || !keys->is_array()) {
        Log::Warning("animation clip ", source, ": no \"keys\" list");
        return nullptr;
    }
    for (const auto& key : *keys) {
        if (!key.is_object() || !key.contains("t") || !key["t"].is_number()) {
            Log::Warning("animation clip ", source, ": a key without a time \"t\"");
            return nullptr;
        }
        const float t = key["t"].get<float>();
        if (!std::isfinite(t) || t < 0.0f) {
            Log::Warning("animation clip ", source, ": key time ", t, " is not a time");
            return nullptr;
        }
        lastKey = std::max(lastKey, t);
        // All three channels are optional. Their first letters differ, which is what the curve
        // selection below relies on.
        for (const char* channel : {"rot", "pos", "scale"}) {
            const auto found = key.find(channel);
            if (found == key.end()) continue;
            if (!found->is_object()) {
                Log::Warning("animation clip ", source, ": \"", channel, "\" at ", t, " is not an object");
                return nullptr;
            }
            for (const auto& [target, value] : found->items()) {
                Vec3 v;
                if (!ReadVec3(value, v)) {
                    Log::Warning("animation clip ", source, ": ", channel, " of \"", target, "\" at ", t,
                                 " is not three numbers");
                    return nullptr;
                }
                // This reference is good only until the next TrackFor call, which may grow the
                // vector, so it is used at once and fetched again for each target.
                ClipTrack& track = clip->TrackFor(target);
                Vec3Track& curve = channel[0] == 'r'   ? track.rotation
                                   : channel[0] == 'p' ? track.position
                                                       : track.scale;
                curve.Add(t, v);
            }
        }
    }
    clip->length = doc.value("length", lastKey);
    // The length may extend past the last key but never cut it off: keys up to 1.2 with an
    // authored length of 1.0 give 1.2.
    if (!std::isfinite(clip->length) || clip->length < lastKey) clip->length = lastKey;
    if (const auto events = doc.find("events"); events != doc.end() && events->is_array()) {
        for (const auto& e : *events) {
            if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("name") ||
                !e["name"].is_string()) {
                Log::Warning("animation clip ", source, ": an event needs \"t\" and \"name\"");
                continue;
            }
            // Times outside the clip are pulled to its ends, so an event at 1.5 in a clip of
            // length 1.0 fires at 1.0.
            clip->events.push_back(
                {std::clamp(e["t"].get<float>(), 0.0f, clip->length), e["name"].get<std::string>()});
        }
    }
    clip->Finish();
    return clip;
}

namespace {

// Parses the text of a clip read from `source`, once per source.
std::shared_ptr<const AnimationClip> Cached(const std::string& source, const std::string& text) {
    // The key is the full source, so equally named clips from different places stay apart.
    auto& cache = Cache();
    if (auto it = cache.find(source); it != cache.end()) return it->second;
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // string.
    std::string name = source.substr(source.find_last_of("/:") + 1);
    if (const size_t dot = name.rfind(".json"); dot != std::string::npos) name.erase(dot);
    auto clip = AnimationClip::Parse(text, source);
    // Parse uses the source as the name when none is authored. That fallback is shortened here,
    // for example "Motions/Walk.json" to "Walk".
    if (clip && clip->name == source) clip->name = name;
    if (clip) cache[source] = clip;  // failures are not cached, so a fixed file loads next time
    return clip;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
    // Checked before opening the file, so a cached clip costs no disk access.
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("animation clip ", path, ": cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Cached(path, text.str());
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(PackageStore& store, const std::string& relative) {
    const AssetPtr asset = store.ReadContent(relative);
    // The cache key is the asset's source, known only once the asset is read, so a repeated load
    // saves the parsing but not the read.
    return asset ? Cached(asset->source(), asset->text()) : nullptr;
}

// Clips still held elsewhere stay alive through their shared pointers; later loads parse anew and
// return different objects.
void AnimationClip::ClearCache() {
    Cache().clear();
}

void AnimationClip::Finish() {
    if (loop)
        for (ClipEvent& e : events)
            if (e.time >= length) e.time = 0.0f;  // the end of a loop is its start
    // Sorted after the loop adjustment, since that can move an event from the end to the front.
    // The stable sort keeps the authored order of events at equal times.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    for (ClipTrack& track : tracks) {
        track.rotation.Finish(interpolation, loop, length);
        track.position.Finish(interpolation, loop, length);
        track.scale.Finish(interpolation, loop, length);
    }
}

const ClipTrack* AnimationClip::FindTrack(std::string_view target) const {
    for (const ClipTrack& track : tracks)
        if (track.target == target) return &track;
    return nullptr;
}

ClipTrack& AnimationClip::TrackFor(std::string_view target) {
    for (ClipTrack& track : tracks)
        if (track.target == target) return track;
    // Tracks are only appended, so they keep the order in which targets first appear. Rig bindings
    // made from a clip refer to tracks by index.
    tracks.push_back(ClipTrack{std::string(target), {}, {}, {}});
    return tracks.back();
}

float AnimationClip::ClipTime(double playTime) const {
    if (length <= 0.0f) return 0.0f;
    if (loop) {
        // fmod keeps the sign of its first argument, so a negative time needs one length added:
        // -0.25 in a clip of length 1 becomes 0.75.
        const double wrapped = std::fmod(playTime, static_cast<double>(length));
        return static_cast<float>(wrapped < 0.0 ? wrapped + length : wrapped);
    }
    return static_cast<float>(std::clamp(playTime, 0.0, static_cast<double>(length)));
}

// Appends pointers into `events`, which must outlive `out` and not be resized meanwhile. Excluding
// `from` and including `to` lets back-to-back calls report an event on the boundary once.
void AnimationClip::CollectEvents(const std::vector<ClipEvent>& events, float length, bool loop, double from,
                                  double to, bool fromStart, std::vector<const ClipEvent*>& out) {
    if (events.empty() || to < from) return;
    const auto crossed = [&](double at) { return (fromStart ? at >= from : at > from) && at <= to; };
    if (!loop || length <= 0.0f) {
        for (const ClipEvent& e : events)
            if (crossed(e.time)) out.push_back(&e);
        return;
    }
    // A long frame can cross several cycles; each fires its events, but a
    // stall of many cycles is not worth replaying in full.
    const double firstCycle = std::floor(from / length);
    // Length 1 with an event at 0.3, moving from 0.9 to 2.4, visits cycles 0 to 2 and reports 1.3
    // and 2.3. The cap allows at most nine cycles, the first one included.
    const double lastCycle = std::min(std::floor(to / length), firstCycle + 8.0);
    for (double cycle = firstCycle; cycle <= lastCycle; cycle += 1.0)
        for (const ClipEvent& e : events)
            if (crossed(cycle * length + e.time)) out.push_back(&e);
}

}  // namespace engine
