#pragma once
// The state machine of one body. Each layer plays a state (one clip) and
// cross-fades to the next when a trigger fires or a one-shot clip ends; the
// layers are stacked in order, an override layer replacing the joints of its
// mask by its weight, an additive one adding its rotations on top. Events
// authored in a clip call the handlers registered under their name.
//
// A disabled Animator leaves the joints alone (a ragdoll owns them) but still
// takes triggers, so a body switched back to animation stands up in the
// motion it was last asked for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Rig.h"

namespace engine {

class Animator : public Component {
public:
    // Authored: the controller file, relative to the content directory
    // (e.g. "AssetBundles/InApp/Resource/Motions/Character.animator.json").
    std::string controllerPath;
    float speed = 1.0f;
    bool unscaledTime = false;  // keeps playing at full speed in slow motion

    const char* typeName() const override { return "Animator"; }
    // After gameplay has asked for this frame's motions, before the late phase reads the pose.
    int executionOrder() const override { return 100; }
    void Awake() override;
    void Update() override;

    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Fires a trigger: every layer with a transition for it (from its current
    // state or from any state) starts blending to that transition's state.
    // A looping state that is already playing keeps playing; a one-shot state
    // starts over. False when no layer knows the trigger.
    bool SetTrigger(std::string_view trigger);
    // Blends the layer into a state directly; false when the state is unknown.
    bool CrossFade(std::string_view state, float fade, int layer = 0);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // The state the layer plays or blends into ("" without a controller).
    std::string_view GetCurrentStateName(int layer = 0) const;
    // Time into the current state divided by its clip length (grows past 1 for loops).
    float GetNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // The layer is in (or blending into) the state and, for a one-shot clip, has not reached its end.
    bool IsPlaying(std::string_view state, int layer = 0) const;
    // Weight the state contributes to its layer right now (0 when it is not playing there).
    float GetStateWeight(std::string_view state, int layer = 0) const;

    using EventHandler = std::function<void()>;
    // Calls `handler` whenever a clip event of that name is reached. Returns an id for RemoveEventHandler.
    int OnEvent(std::string name, EventHandler handler);
    void RemoveEventHandler(int id);

    // Moves time on by `dt` seconds, fires the events crossed and writes the pose.
    // Update does this with the frame time; tests and previews call it directly.
    void Advance(float dt);
    // Writes the pose of the current time without moving it.
    void WritePose();
    const Rig& rig() const { return rig_; }

private:
    struct Playing {
        int state = -1;
        double time = 0.0;         // seconds since the state was entered, times its speed
        float startWeight = 0.0f;  // weight when the latest blend began
        bool fresh = true;         // events at time 0 still to fire
    };
    struct LayerRuntime {
        float weight = 1.0f;
        std::vector<Playing> playing;  // back() is the current state; the others are fading out
        float fade = 0.0f;
        float fadeElapsed = 0.0f;
        uint32_t generation = 0;  // bumps on every change of state, so stale events are dropped
        std::vector<std::vector<int>> bindings;  // per state: rig joint per clip track
        std::vector<char> masked;                // per rig joint: the layer may move it
    };
    struct PendingEvent {
        int layer;
        uint32_t generation;
        const ClipEvent* event;
    };

    bool Ready();
    void Bind();
    void Enter(int layer, int state, float fade);
    float EntryWeight(const LayerRuntime& layer, size_t index) const;
    void Step(int layer, double dt, std::vector<PendingEvent>& events);
    void Fire(const std::vector<PendingEvent>& events);

    std::shared_ptr<const AnimatorController> controller_;
    Rig rig_;
    std::vector<LayerRuntime> layers_;
    std::vector<std::pair<int, std::pair<std::string, EventHandler>>> handlers_;
    int nextHandler_ = 1;
    std::vector<std::string> unknownTriggers_;  // logged once each
    // Scratch space of the pose evaluation, kept to avoid allocating per frame.
    std::vector<Quat> rotations_, layerRotations_;
    std::vector<Vec3> positions_, layerPositions_;
    std::vector<float> rotationCover_, positionCover_;
};

}  // namespace engine
