/*
 * Plays layered clips on a rig and blends them into joint transforms. A controller, loaded on
 * first use or handed in, gives each layer its states; entering a state pushes it onto the layer's
 * playing list, where the last entry is current and earlier ones fade out. Each Advance first
 * steps the layers, collecting crossed events, then writes the pose, and only then calls event
 * handlers, which may therefore change states freely. Triggers, cross-fades and ended one-shot
 * clips all meet in Enter, whose generation count ties collected events to the state that was
 * current after the step.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr size_t kMaxBlendedStates = 4;  // older states of a quick trigger burst are dropped

// Flat at both ends, so a fade starts and stops without a jerk: 0.25 gives 0.0625 * 2.5 = 0.156,
// and 0.5 gives 0.5.
float SmoothStep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

void Animator::Awake() {
    Ready();
}

// Called by everything that needs the layers, so a trigger sent before Awake still finds a loaded
// controller. With an empty path it fails quietly, and setting a path later makes the next call
// load it.
bool Animator::Ready() {
    if (controller_) return true;
    if (controllerPath.empty()) return false;
    auto loaded = AnimatorController::Load(world().packages(), controllerPath);
    if (!loaded) {
        Log::Warning("Animator on ", sceneObject().path(),
                     ": no controller, the body stays in its rest pose");
        controllerPath.clear();  // said once; the body simply does not animate
        return false;
    }
    setController(std::move(loaded));
    return true;
}

void Animator::Update() {
    const Time& time = world().time();
    Advance((unscaledTime ? time.unscaledDeltaTime() : time.deltaTime()) * speed);
}

// Passing null drops all layers and leaves the joints where they were last written. Otherwise each
// layer enters its default state without a fade, which establishes the rule that a layer's playing
// list is not empty; SetTrigger and CrossFade call back() on it relying on that.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The rig outlives a change of controller, so the rest pose is the one the body was built with.
    if (rig_.root() != &sceneObject()) rig_.Reset(&sceneObject());
    layers_.clear();
    if (!controller_) return;
    layers_.resize(controller_->layers.size());
    Bind();
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].weight = controller_->layers[i].weight;
        Enter(static_cast<int>(i), controller_->layers[i].defaultState, 0.0f);
    }
}

void Animator::Bind() {
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& def = controller_->layers[i];
        layers_[i].bindings.clear();
        // A state without a clip still gets an empty entry, because bindings are looked up by
        // state index.
        for (const AnimatorState& state : def.states)
            layers_[i].bindings.push_back(state.clip ? rig_.BindClip(*state.clip) : std::vector<int>{});
    }
    // Counted only after the clips of every layer are bound, so that each mask covers the rig's
    // joint list as it stands after binding.
    const size_t joints = rig_.joints().size();
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].masked.resize(joints);
        for (size_t j = 0; j < joints; ++j)
            layers_[i].masked[j] = controller_->layers[i].Masks(rig_.joints()[j].name) ? 1 : 0;
    }
}

// The newest entry rises along the eased curve while the older ones shrink from the weight they
// had when the fade began. With a fade of 0.2 and 0.05 elapsed, the new state weighs 0.156 and a
// single old one 0.844, so the sum stays 1 if the start weights summed to 1.
float Animator::EntryWeight(const LayerRuntime& layer, size_t index) const {
    if (layer.playing.size() <= 1) return 1.0f;
    const float eased = SmoothStep(layer.fade > 0.0f ? layer.fadeElapsed / layer.fade : 1.0f);
    if (index + 1 == layer.playing.size()) return eased;
    return layer.playing[index].startWeight * (1.0f - eased);
}

void Animator::Enter(int layerIndex, int state, float fade) {
    LayerRuntime& layer = layers_[static_cast<size_t>(layerIndex)];
    // A blend that interrupts a blend starts from the weights reached so far, so the pose never jumps.
    for (size_t i = 0; i < layer.playing.size(); ++i) layer.playing[i].startWeight = EntryWeight(layer, i);
    // A state replaced before any time passed has weight 0 and is removed here, so several
    // triggers in one frame do not pile up entries.
    std::erase_if(layer.playing, [](const Playing& p) { return p.startWeight < 1e-3f; });
    // Makes room for the push below. The weight of the oldest entry passes to the next oldest to
    // keep the sum: 0.1, 0.2, 0.3, 0.4 becomes 0.3, 0.3, 0.4.
    while (layer.playing.size() >= kMaxBlendedStates) {
        const float dropped = layer.playing.front().startWeight;
        layer.playing.erase(layer.playing.begin());
        if (!layer.playing.empty()) layer.playing.front().startWeight += dropped;
    }
    // Without a fade the new state stands alone, and EntryWeight gives it full weight at once.
    if (fade <= 0.0f) layer.playing.clear();
    layer.playing.push_back(Playing{state, 0.0, 0.0f, true});
    layer.fade = fade;
    layer.fadeElapsed = 0.0f;
    ++layer.generation;
}

// In each layer the first matching transition in list order wins, so a specific one must stand
// before a general one to take precedence. The result is also false when the trigger exists but
// only leaves states that no layer is currently in.
bool Animator::SetTrigger(std::string_view trigger) {
    if (!Ready()) return false;
    bool taken = false;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayer& def = controller_->layers[li];
        const int current = layers_[li].playing.back().state;
        for (const AnimatorTransition& t : def.transitions) {
            if (t.trigger != trigger || (t.from >= 0 && t.from != current)) continue;
            taken = true;
            // The trigger counts as taken even when nothing is entered because the looping target
            // is already current.
            if (t.to != current || !def.states[static_cast<size_t>(t.to)].loop())
                Enter(static_cast<int>(li), t.to, t.fade);
            break;
        }
    }
    if (!taken &&
        std::find(unknownTriggers_.begin(), unknownTriggers_.end(), trigger) == unknownTriggers_.end()) {
        unknownTriggers_.emplace_back(trigger);
        Log::Warning("Animator on ", sceneObject().path(), ": no state answers the trigger \"", trigger,
                     "\"");
    }
    return taken;
}

// Needs no authored transition, but treats a state that is already current as SetTrigger does: a
// loop runs on and the call still returns true.
bool Animator::CrossFade(std::string_view stateName, float fade, int layerIndex) {
    if (!Ready() || layerIndex < 0 || layerIndex >= layerCount()) return false;
    const AnimatorLayer& def = controller_->layers[static_cast<size_t>(layerIndex)];
    const int state = def.FindState(stateName);
    if (state < 0) return false;
    if (state != layers_[static_cast<size_t>(layerIndex)].playing.back().state ||
        !def.states[static_cast<size_t>(state)].loop())
        Enter(layerIndex, state, fade);
    return true;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount())
        layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// The view points into the controller's own string, so it must not be kept beyond a change of
// controller.
std::string_view Animator::GetCurrentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[static_cast<size_t>(layer)].playing.empty()) return {};
    const int state = layers_[static_cast<size_t>(layer)].playing.back().state;
    return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name;
}

// A state with no clip or zero length reports 1, as if finished. A one-shot without a next state
// also grows past 1, since Step does not stop its time: 3 seconds into a 2 second clip gives 1.5.
float Animator::GetNormalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[static_cast<size_t>(layer)].playing.empty())
        return 0.0f;
    const Playing& p = layers_[static_cast<size_t>(layer)].playing.back();
    const float length =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)].length();
    return length > 0.0f ? static_cast<float>(p.time / length) : 1.0f;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].playing.size() > 1;
}

bool Animator::IsPlaying(std::string_view stateName, int layer) const {
    // Matching a non-empty name also proves that the layer index is in range and something is
    // playing, which the lookups below depend on.
    if (GetCurrentStateName(layer) != stateName || stateName.empty()) return false;
    const Playing& p = layers_[static_cast<size_t>(layer)].playing.back();
    const AnimatorState& state =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    return state.loop() || p.time < state.length();
}

float Animator::GetStateWeight(std::string_view stateName, int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    const LayerRuntime& runtime = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& def = controller_->layers[static_cast<size_t>(layer)];
    float weight = 0.0f;
    // Summed because one state can be listed twice, for instance a one-shot that was started again
    // and fades out of its earlier run. The layer's own weight is not included.
    for (size_t i = 0; i < runtime.playing.size(); ++i)
        if (def.states[static_cast<size_t>(runtime.playing[i].state)].name == stateName)
            weight += EntryWeight(runtime, i);
    return weight;
}

int Animator::OnEvent(std::string eventName, EventHandler handler) {
    const int id = nextHandler_++;
    handlers_.push_back({id, {std::move(eventName), std::move(handler)}});
    return id;
}

void Animator::RemoveEventHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void Animator::Step(int layerIndex, double dt, std::vector<PendingEvent>& events) {
    LayerRuntime& layer = layers_[static_cast<size_t>(layerIndex)];
    const AnimatorLayer& def = controller_->layers[static_cast<size_t>(layerIndex)];
    if (layer.playing.empty()) return;
    const size_t firstEvent = events.size();
    std::vector<const ClipEvent*> crossed;

    // The fade runs on dt alone, whatever the speeds of the states. Once it is over, only the
    // current state is kept, which ends the transition.
    if (layer.playing.size() > 1) {
        layer.fadeElapsed += static_cast<float>(dt);
        if (layer.fadeElapsed >= layer.fade) {
            layer.playing.erase(layer.playing.begin(), layer.playing.end() - 1);
            layer.fade = 0.0f;
        }
    }
    // States that are fading out keep moving too, so the blend does not mix in a frozen pose.
    for (size_t i = 0; i < layer.playing.size(); ++i) {
        Playing& p = layer.playing[i];
        const AnimatorState& state = def.states[static_cast<size_t>(p.state)];
        const double before = p.time;
        p.time += dt * state.speed;
        // Only the current state speaks: a motion left early never reaches its events.
        if (i + 1 == layer.playing.size() && state.clip)
            state.clip->CollectEvents(before, p.time, p.fresh, crossed);
        if (i + 1 == layer.playing.size()) p.fresh = false;
    }
    // A one-shot clip that ended goes on to its next state; the time left over
    // from a long frame is played there, so no event is skipped.
    for (int chain = 0; chain < 4; ++chain) {
        Playing& current = layer.playing.back();
        const AnimatorState& state = def.states[static_cast<size_t>(current.state)];
        if (state.next < 0 || state.loop() || current.time < state.length()) break;
        // Taken before Enter, which changes the playing list and invalidates `current`; `state`
        // belongs to the controller and stays valid.
        const double overshoot = current.time - state.length();
        Enter(layerIndex, state.next, state.nextFade);
        Playing& entered = layer.playing.back();
        const AnimatorState& next = def.states[static_cast<size_t>(entered.state)];
        // Converts the leftover from the old state's speed to the new one's. An overshoot of 0.1
        // at speed 2 is 0.05 seconds, so a next state at speed 1 starts at 0.05. The floor avoids
        // dividing by zero.
        entered.time = overshoot * next.speed / std::max(1e-6f, state.speed);
        if (next.clip) next.clip->CollectEvents(0.0, entered.time, true, crossed);
        // Events at time 0 were collected just above, so the next step must not take them again.
        entered.fresh = false;
        if (layer.playing.size() > 1)
            layer.fadeElapsed = static_cast<float>(std::min<double>(overshoot, layer.fade));
    }
    // Stamped after the chain, so events of a clip that ended in this step share the final
    // generation and still fire. Stamping them earlier would make Fire discard them.
    for (const ClipEvent* e : crossed) events.push_back({layerIndex, 0, e});
    for (size_t i = firstEvent; i < events.size(); ++i) events[i].generation = layer.generation;
}

// A negative dt counts as zero, so time never runs backwards from here; the pose is still written.
void Animator::Advance(float dt) {
    if (!Ready()) return;
    std::vector<PendingEvent> events;
    for (int i = 0; i < layerCount(); ++i) Step(i, std::max(0.0f, dt), events);
    WritePose();
    if (!events.empty()) Fire(events);
}

void Animator::Fire(const std::vector<PendingEvent>& events) {
    for (const PendingEvent& pending : events) {
        // A handler may have changed the state (or the controller); events of the left state are void.
        if (pending.layer >= layerCount() ||
            layers_[static_cast<size_t>(pending.layer)].generation != pending.generation)
            continue;
        // Copied first, because a handler may add or remove handlers and so disturb the list being
        // walked. One removed by an earlier call for the same event is therefore still called this
        // time.
        std::vector<EventHandler> calls;
        for (const auto& [id, named] : handlers_)
            if (named.first == pending.event->name) calls.push_back(named.second);
        for (const EventHandler& call : calls)
            if (call) call();
    }
}

void Animator::WritePose() {
    if (!controller_) return;
    const size_t n = rig_.joints().size();
    const Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    // Offsets from the rest pose start at nothing, so a joint that no layer touches is written
    // back to rest.
    rotations_.assign(n, identity);
    positions_.assign(n, Vec3(0.0f));
    for (size_t li = 0; li < layers_.size(); ++li) {
        const LayerRuntime& layer = layers_[li];
        const AnimatorLayer& def = controller_->layers[li];
        if (layer.weight <= 0.0f) continue;
        layerRotations_.assign(n, identity);
        layerPositions_.assign(n, Vec3(0.0f));
        rotationCover_.assign(n, 0.0f);
        positionCover_.assign(n, 0.0f);
        for (size_t e = 0; e < layer.playing.size(); ++e) {
            const Playing& p = layer.playing[e];
            const AnimatorState& state = def.states[static_cast<size_t>(p.state)];
            const float w = EntryWeight(layer, e);
            if (!state.clip || w <= 0.0f) continue;
            const float t = state.clip->ClipTime(p.time);
            const std::vector<int>& binding = layer.bindings[static_cast<size_t>(p.state)];
            for (size_t k = 0; k < binding.size(); ++k) {
                const int j = binding[k];
                // Binding entries run parallel to the clip's tracks; a negative one has no joint
                // to move.
                if (j < 0 || !layer.masked[static_cast<size_t>(j)]) continue;
                const size_t ju = static_cast<size_t>(j);
                const ClipTrack& track = state.clip->tracks[k];
                if (!track.rotation.empty()) {
                    const Quat q = EulerToQuat(track.rotation.Sample(t));
                    rotationCover_[ju] += w;
                    // Builds a weighted mean one rotation at a time: the first is taken whole,
                    // each later one pulls by its share of the total so far. Weights 0.2, 0.3 and
                    // 0.5 give slerp factors 0.3 / 0.5 = 0.6 and then 0.5 / 1 = 0.5.
                    layerRotations_[ju] = rotationCover_[ju] <= w
                                              ? q
                                              : glm::slerp(layerRotations_[ju], q, w / rotationCover_[ju]);
                }
                if (!track.position.empty()) {
                    positionCover_[ju] += w;
                    layerPositions_[ju] += track.position.Sample(t) * w;
                }
            }
        }
        for (size_t j = 0; j < n; ++j) {
            if (rotationCover_[j] > 0.0f) {
                // A joint keyed in only some of the blended states gets partial cover, and the
                // layers below show through for the rest: layer weight 0.5 with cover 0.4 applies
                // 0.2 of this layer.
                const float a = layer.weight * std::min(1.0f, rotationCover_[j]);
                if (def.blend == LayerBlend::Override)
                    rotations_[j] = glm::slerp(rotations_[j], layerRotations_[j], a);
                else
                    rotations_[j] = rotations_[j] * glm::slerp(identity, layerRotations_[j], a);
            }
            if (positionCover_[j] > 0.0f) {
                // Positions were summed with their weights, so dividing by the cover gives their
                // mean; the cover then counts once, in the factor below.
                const Vec3 p = layerPositions_[j] / positionCover_[j];
                const float a = layer.weight * std::min(1.0f, positionCover_[j]);
                if (def.blend == LayerBlend::Override)
                    positions_[j] = glm::mix(positions_[j], p, a);
                else
                    positions_[j] += p * a;
            }
        }
    }
    for (size_t j = 0; j < n; ++j) {
        Transform* t = rig_.GetTransform(static_cast<int>(j));
        if (!t) continue;
        const Rig::Joint& joint = rig_.joints()[j];
        // Composed from the stored rest pose and not from the current transform, so offsets do not
        // add up from frame to frame.
        t->setLocalRotation(joint.restRotation * rotations_[j]);
        t->setLocalPosition(joint.restPosition + positions_[j]);
    }
}

}  // namespace engine
