#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class World;
class Collider;
struct Collision;

// A node of the scene: a name, its own active flag, a layer, a transform and
// components. Created and destroyed only through its World.
class SceneObject : public Lifetime {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Path of names from the root, e.g. "Canvas_Title/Root/Button_Start".
    std::string path() const;

    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Active when this object and every ancestor are active.
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Destroy() was called; the object goes away at the end of the frame.
    bool isDestroying() const { return destroying_; }

    SceneObject* parent() const;
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // Descendant by "/" separated path of names.
    SceneObject* Find(std::string_view path) const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Attaches an already constructed component (templates and registries use this).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.children())
            if (T* found = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) out.push_back(t);
        for (Transform* child : transform_.children())
            child->sceneObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent())
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    Component* Attach(std::unique_ptr<Component> component);
    static bool IsRemoved(const Component& component);
    void OnHierarchyChanged(bool wasActiveInHierarchy);

    World& world_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
};

// Behaviour attached to a scene object. Hooks are called by the World in the
// order of the main loop; a component whose object is inactive in the
// hierarchy, or that is disabled, receives none but OnDestroy and OnWorldTeardown.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    World& world() const { return object_->world(); }
    const std::string& name() const { return object_->name(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }
    // Destroy() was called on the component or its object.
    bool isDestroying() const { return destroying_ || object_->isDestroying(); }

    // Components with a lower order get every hook first (the scheduler runs first).
    virtual int executionOrder() const { return 0; }
    // Type name used by logs, templates and part lookup.
    virtual const char* typeName() const { return "Component"; }

    // Lifecycle hooks.
    virtual void Awake() {}                   // created (or first activated)
    virtual void OnEnable() {}                // became active and enabled
    virtual void OnDisable() {}               // stopped being active and enabled
    virtual void Start() {}                   // before its first frame
    virtual void Update() {}                  // per frame
    virtual void LateUpdate() {}              // after the frame's per-frame work
    virtual void FixedUpdate() {}             // per physics step
    virtual void OnDestroy() {}               // about to be destroyed
    virtual void OnWorldTeardown() {}         // the world is closing; everything still exists
    virtual void OnTriggerEnter(Collider&) {}  // another collider entered this trigger
    virtual void OnCollisionEnter(const Collision&) {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
