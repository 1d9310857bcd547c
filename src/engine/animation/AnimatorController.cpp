/*
 * Turns a JSON description of layers, states and transitions into an AnimatorController and keeps
 * finished ones in a shared cache. Both Load overloads fetch the text, hand Parse a callback that
 * finds clips in the controller's own folder, and store only a successful result. Parse resolves
 * state names to indexes as it reads, so transitions, next states and default states are plain
 * positions in a layer's state list. Broken structure rejects the whole controller, while a
 * missing clip, an unknown next state or a bad transition is logged and passed over.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/assets/PackageStore.h"

namespace engine {
namespace {

// A function-local static is built on first use, so callers don't depend on the order in which
// globals are initialised. Both Load overloads share this map: one keys it by file path, the other
// by the asset's source.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

// "a/b/c.json" -> "a/b"; "." for a bare name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A missing key, a value that is not a number and a negative number all give the fallback. Zero is
// kept, so a fade can be switched off.
float NonNegative(const nlohmann::json& object, const char* key, float fallback) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    const float value = it->get<float>();
    return value >= 0.0f ? value : fallback;
}

}  // namespace

// With duplicate names the first state wins. The -1 for no match is also what a transition's from
// uses for any state, so Parse has to tell the two apart.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

bool AnimatorLayer::Masks(std::string_view joint) const {
    if (mask.empty()) return true;
    for (const std::string& m : mask)
        if (m == joint) return true;
    return false;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source,
                                                              const ClipSource& clips) {
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches. That check also makes sure "layers" exists before it is indexed, because operator[]
    // on a const object must not be given a missing key.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array()) {
        Log::Warning("animator controller ", source, ": needs a \"layers\" list");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(source);
    const float defaultFade = NonNegative(doc, "fade", 0.15f);
    for (const auto& l : doc["layers"]) {
        if (!l.is_object() || !l.contains("states") || !l["states"].is_array()) {
            Log::Warning("animator controller ", source, ": a layer needs a \"states\" list");
            return nullptr;
        }
        AnimatorLayer layer;
        // The number is the count of layers accepted so far, so an unnamed second layer becomes
        // "Layer1".
        layer.name = l.value("name", "Layer" + std::to_string(controller->layers.size()));
        layer.blend = l.value("blend", std::string("override")) == "additive" ? LayerBlend::Additive
                                                                              : LayerBlend::Override;
        layer.weight = std::clamp(l.value("weight", 1.0f), 0.0f, 1.0f);
        if (const auto mask = l.find("mask"); mask != l.end() && mask->is_array())
            for (const auto& joint : *mask)
                if (joint.is_string()) layer.mask.push_back(joint.get<std::string>());
        // States first, so transitions can name states further down the list.
        for (const auto& s : l["states"]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                Log::Warning("animator controller ", source, ": a state of layer ", layer.name,
                             " has no name");
                return nullptr;
            }
            AnimatorState state;
            state.name = s["name"].get<std::string>();
            state.speed = s.value("speed", 1.0f);
            // Without a clip callback the state simply has no clip and nothing is logged; the
            // warning is for a callback that found none.
            if (const auto clip = s.find("clip"); clip != s.end() && clip->is_string() && clips) {
                state.clip = clips(clip->get<std::string>());
                if (!state.clip)
                    Log::Warning("animator controller ", source, ": state ", state.name, " has no clip \"",
                                 clip->get<std::string>(), "\"");
            }
            layer.states.push_back(std::move(state));
        }
        // Index i means the same state in the JSON list and in layer.states, because the loop
        // above adds one state per entry or gives up on the controller.
        for (size_t i = 0; i < layer.states.size(); ++i) {
            const auto& s = l["states"][i];
            AnimatorState& state = layer.states[i];
            if (const auto trigger = s.find("trigger"); trigger != s.end() && trigger->is_string())
                layer.transitions.push_back({-1, trigger->get<std::string>(), static_cast<int>(i),
                                             NonNegative(s, "fade", defaultFade)});
            if (const auto next = s.find("next"); next != s.end() && next->is_string()) {
                state.next = layer.FindState(next->get<std::string>());
                if (state.next < 0)
                    Log::Warning("animator controller ", source, ": state ", state.name,
                                 " goes on to unknown ", next->get<std::string>());
                state.nextFade = NonNegative(s, "nextFade", defaultFade);
            }
        }
        if (const auto list = l.find("transitions"); list != l.end() && list->is_array()) {
            for (const auto& t : *list) {
                if (!t.is_object()) continue;
                AnimatorTransition transition;
                transition.trigger = t.value("trigger", std::string());
                transition.to = layer.FindState(t.value("to", std::string()));
                const std::string from = t.value("from", std::string());
                transition.from = from.empty() || from == "*" ? -1 : layer.FindState(from);
                transition.fade = NonNegative(t, "fade", defaultFade);
                // An unknown from name also looks up as -1, which would turn the transition into
                // one from any state, so the written name is checked again here.
                if (transition.trigger.empty() || transition.to < 0 ||
                    (!from.empty() && from != "*" && transition.from < 0)) {
                    Log::Warning("animator controller ", source, ": transition ", t.dump(),
                                 " names no trigger or state");
                    continue;
                }
                // Transitions from a named state win over those from any state.
                layer.transitions.insert(layer.transitions.begin(), transition);
            }
        }
        if (layer.states.empty()) {
            Log::Warning("animator controller ", source, ": layer ", layer.name, " has no states");
            return nullptr;
        }
        // front() relies on the empty check above. An unknown default name gives -1, which max
        // turns into 0, the first state.
        layer.defaultState = std::max(0, layer.FindState(l.value("default", layer.states.front().name)));
        controller->layers.push_back(std::move(layer));
    }
    if (controller->layers.empty()) {
        Log::Warning("animator controller ", source, ": no layers");
        return nullptr;
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("animator controller ", path, ": cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string dir = FolderOf(path);
    auto controller = Parse(text.str(), path, [&dir](std::string_view clip) {
        return AnimationClip::Load(dir + "/" + std::string(clip) + ".json");
    });
    // Failures are not stored, so a later call tries the file again. A controller with missing
    // clips is stored and keeps those gaps until ClearCache.
    if (controller) cache[path] = controller;
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(PackageStore& store,
                                                                   const std::string& relative) {
    // The content is read before the cache is asked, because the key is the source the asset
    // reports. A hit therefore saves the parsing and the clip loading, not this read.
    const AssetPtr asset = store.ReadContent(relative);
    if (!asset) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(asset->source()); it != cache.end()) return it->second;
    const std::string dir = FolderOf(relative);
    auto controller = Parse(asset->text(), asset->source(), [&store, &dir](std::string_view clip) {
        return AnimationClip::Load(store, dir + "/" + std::string(clip) + ".json");
    });
    if (controller) cache[asset->source()] = controller;
    return controller;
}

// Controllers still held elsewhere live on through their shared pointers, so old and newly loaded
// copies can exist side by side.
void AnimatorController::ClearCache() {
    Cache().clear();
}

}  // namespace engine
