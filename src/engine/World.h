#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EventLog.h"
#include "engine/Input.h"
#include "engine/Paths.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

class PackageStore;

// The running scene: owns every scene object, calls the components' hooks in
// the order of the main loop and carries the clocks, input, events and random
// numbers of the run. One World is "current" while the game runs; the static
// entry points of the framework (single-instance managers) reach it that way.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current() { return current_; }
    void MakeCurrent() { current_ = this; }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Deferred: the object (with everything under it) goes at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Immediate, for teardown and tools; never call it from inside a hook of the object.
    void DestroyImmediate(SceneObject* object);
    // Runs the deferred destroys now (the main loop calls it after the late phase).
    void FlushDestroyed();

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // First object (depth first over the roots) with this name, or, when the
    // text contains "/", the object at that path from a root. Active objects only
    // unless includeInactive.
    SceneObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (SceneObject* root : roots_)
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* root : roots_) root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    size_t objectCount() const { return objects_.size(); }
    // The world's destructor is running: objects go, none are made.
    bool isTearingDown() const { return tearingDown_; }

    // While a batch is open, Awake and OnEnable wait until it closes, so that a
    // whole tree (a template copy) is wired before any of it wakes up.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Main-loop phases.
    void RunStartPhase();
    void RunFixedUpdatePhase();
    void RunUpdatePhase();
    void RunLateUpdatePhase();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    EventLog& events() { return events_; }
    Paths& paths() { return paths_; }
    // Asset packages and the built-in store of this run (made on first use).
    PackageStore& packages();
    std::mt19937& random() { return random_; }
    void Seed(uint64_t seed) { random_.seed(static_cast<std::mt19937::result_type>(seed)); }
    // Uniform in [min, max) for floats, [min, max) for ints (like the game's design tables expect).
    float RandomRange(float min, float max);
    int RandomRange(int min, int max);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    void Register(Component* component);
    void RefreshActivation(SceneObject& object);
    void RefreshComponent(Component& component);
    void DestroyNow(SceneObject* object);
    void RemoveComponentNow(Component* component);
    void MergeNewComponents();

    static World* current_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;     // sorted by execution order
    std::vector<Component*> newComponents_;  // join components_ at the next start phase
    std::vector<Ref<SceneObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<Ref<SceneObject>> batchObjects_;
    int batchDepth_ = 0;
    bool tearingDown_ = false;

    Time time_;
    Input input_;
    EventLog events_;
    Paths paths_;
    std::unique_ptr<PackageStore> packages_;
    std::mt19937 random_;
};

}  // namespace engine
