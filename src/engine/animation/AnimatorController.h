#pragma once
// The authored state machine of a body: layers of states, each state playing
// one clip, with transitions taken when a named trigger fires or when a
// one-shot clip reaches its end.
//
// Content form (JSON; clips are found beside the controller file as <clip>.json):
//   { "fade": 0.15,
//     "layers": [ { "name": "Base", "blend": "override" | "additive", "weight": 1,
//                   "mask": ["Head", ...],           // joints the layer may move; absent: all
//                   "default": "Idle",
//                   "states": [ { "name": "Throw", "clip": "Throw", "speed": 1,
//                                 "trigger": "Throw",  // from any state of the layer
//                                 "fade": 0.1,          // blend time into this state
//                                 "next": "Idle", "nextFade": 0.2 } ],  // at the clip's end
//                   "transitions": [ { "from": "A", "trigger": "T", "to": "B", "fade": 0.1 } ] } ] }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class LayerBlend { Override, Additive };

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the layer adds nothing in this state
    float speed = 1.0f;
    int next = -1;  // state entered when a one-shot clip ends
    float nextFade = 0.15f;
    bool loop() const { return clip && clip->loop; }
    float length() const { return clip ? clip->length : 0.0f; }
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    std::string trigger;
    int to = -1;
    float fade = 0.15f;
};

struct AnimatorLayer {
    std::string name;
    LayerBlend blend = LayerBlend::Override;
    float weight = 1.0f;
    std::vector<std::string> mask;  // empty: every joint
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view name) const;
    bool Masks(std::string_view joint) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorLayer> layers;

    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(std::string_view clipName)>;
    // None (logged) when the text is no controller. A missing clip leaves its
    // state empty and is logged, so one broken motion never costs the body.
    static std::shared_ptr<AnimatorController> Parse(std::string_view json, std::string_view source,
                                                     const ClipSource& clips);
    // Reads a controller file; its clips are the <clip>.json files beside it. Cached by path.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // A controller by its path in the content tree, its clips beside it there; read from the
    // installed package or the built-in store, cached by where it was read from.
    static std::shared_ptr<const AnimatorController> Load(PackageStore& store, const std::string& relative);
    static void ClearCache();

    int FindLayer(std::string_view name) const;
};

}  // namespace engine
