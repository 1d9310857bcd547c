/*
 * Implements scene nodes whose hierarchy lives in their transforms, so parent, path and lookup all
 * go through transform_. Changes to the active flag, the enabled flag and the component list are
 * stored at once, and the World is then asked to refresh what they affect. While batchDepth_ is
 * above zero, the object is only noted in batchObjects_ instead.
 */
#include "engine/SceneObject.h"

#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
    std::string result = name_;
    for (const SceneObject* o = parent(); o; o = o->parent()) result = o->name_ + "/" + result;
    return result;
}

void SceneObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* child : transform_.children()) child->sceneObject().SetLayerRecursively(layer);
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag changes, so OnHierarchyChanged can compare old and new. Toggling a
    // child below an inactive parent changes nothing effective and triggers no refresh.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    OnHierarchyChanged(wasActive);
}

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->sceneObject() : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    transform_.SetParent(parent ? &parent->transform_ : nullptr, worldPositionStays);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    Transform* found = transform_.Find(path);
    return found ? &found->sceneObject() : nullptr;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Must precede Register and the refresh, because the component's accessors dereference
    // object_.
    raw->object_ = this;
    components_.push_back(std::move(component));
    world_.Register(raw);
    if (world_.batchDepth_ > 0)
        world_.batchObjects_.emplace_back(this);
    else
        world_.RefreshComponent(*raw);
    return raw;
}

// Defined here because Component is still incomplete where the header's lookup templates call
// this.
bool SceneObject::IsRemoved(const Component& component) { return component.destroyed_; }

void SceneObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
    if (activeInHierarchy() == wasActiveInHierarchy) return;
    if (world_.batchDepth_ > 0)
        world_.batchObjects_.emplace_back(this);
    else
        world_.RefreshActivation(*this);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (world().batchDepth_ > 0)
        world().batchObjects_.emplace_back(object_);
    else
        world().RefreshComponent(*this);
}

}  // namespace engine
