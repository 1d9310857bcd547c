/*
 * Owns the scene objects and drives their components through waking, starting, updating and
 * destruction. New components wait in a side list until the start phase merges them by execution
 * order; the update phases then call those that have started. Destroy only marks and queues, and
 * FlushDestroyed does the removal. Hooks may create, destroy or re-parent anything, so lists are
 * moved out or copied before hooks run, flags are set before the hook they guard, and removed
 * components leave null slots until the flush.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/assets/PackageStore.h"

namespace engine {

World* World::current_ = nullptr;

World::World() {
    // The event log reads frame numbers through this address; time_ is declared before events_, so
    // it is destroyed after it.
    events_.SetFrameSource(time_.frameCounter());
    current_ = this;
}

PackageStore& World::packages() {
    if (!packages_) packages_ = std::make_unique<PackageStore>(paths_);
    return *packages_;
}

// Teardown runs in two steps, and every component may rely on their order:
//  1. OnWorldTeardown reaches every component while the whole world still stands:
//     nothing is disabled, destroyed or freed yet. The routine scheduler ends every
//     routine there, so routine frames unwind (their guards run, their captured
//     pointers are used a last time) while every manager they may point at exists.
//  2. The roots go, newest first (managers made at start-up outlive the objects that
//     may still talk to them): OnDisable, OnDestroy, then the memory.
// What outlives step 1 (a routine handle kept in a member, a callback stored in
// another object) reaches other components through Ref<>, never a raw pointer.
World::~World() {
    // From here on RefreshComponent does nothing, so no component wakes up during teardown.
    tearingDown_ = true;
    // Held as Ref because a teardown hook may destroy components that are still to be visited.
    std::vector<Ref<Component>> everyComponent;
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        for (auto& c : (*it)->components_) everyComponent.emplace_back(c.get());
    for (auto& ref : everyComponent)
        if (Component* c = ref.get(); c && !c->destroyed_) c->OnWorldTeardown();
    while (!roots_.empty()) DestroyNow(roots_.back());
    objects_.clear();
    // Another world may have become current meanwhile, and it must stay so.
    if (current_ == this) current_ = nullptr;
}

// Links the object directly instead of through SetParent, so no world pose is preserved and
// OnHierarchyChanged is not called. The object goes last among its siblings.
SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&raw->transform_);
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

void World::Destroy(SceneObject* object) {
    if (!object || object->destroying_) return;
    // The mark takes effect at once: Find skips the object and a second Destroy is ignored, while
    // the memory stays valid until the flush.
    object->destroying_ = true;
    pendingObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    pendingComponents_.emplace_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
    if (object) DestroyNow(object);
}

void World::FlushDestroyed() {
    // OnDestroy hooks may destroy more; keep going until nothing is pending.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Moving the queue out lets hooks queue more destroys without disturbing this loop; the
        // outer loop picks them up.
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.get()) DestroyNow(o);
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) RemoveComponentNow(c);
    }
    // Null slots are dropped only here, outside the phase loops, so indices do not shift while a
    // phase runs.
    std::erase(components_, nullptr);
}

namespace {
// Lists a parent before its children, so walking the result backwards reaches children before
// their parents.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectSubtree(child->sceneObject(), out);
}
}  // namespace

// Disables the whole subtree from the top down, then calls OnDestroy from the bottom up, and frees
// memory only after all hooks have run. The pointer is invalid on return.
void World::DestroyNow(SceneObject* object) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(*object, subtree);
    // Marking everything first makes a Destroy call from a hook on any of these objects a no-op.
    for (SceneObject* o : subtree) o->destroying_ = true;
    for (SceneObject* o : subtree)
        for (auto& c : o->components_)
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (!c->destroyed_) {
                c->destroyed_ = true;
                // A component that never woke up gets no OnDestroy.
                if (c->awake_) c->OnDestroy();
            }
    // Hooks above may have re-parented things; detach the top from whatever it hangs on now.
    object->transform_.DetachFromParent();
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            // Slots are nulled rather than erased because a phase may be looping over the list by
            // index.
            std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
            std::replace(newComponents_.begin(), newComponents_.end(), c.get(), static_cast<Component*>(nullptr));
        }
    }
    // Children of the top are owned through objects_; drop them all.
    std::sort(subtree.begin(), subtree.end());
    std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& owned) {
        return std::binary_search(subtree.begin(), subtree.end(), owned.get());
    });
}

// The same sequence as DestroyNow for one component. Erasing it from its object's list frees it,
// so that comes last.
void World::RemoveComponentNow(Component* component) {
    if (component->live_) {
        component->live_ = false;
        component->OnDisable();
    }
    if (!component->destroyed_) {
        component->destroyed_ = true;
        if (component->awake_) component->OnDestroy();
    }
    std::replace(components_.begin(), components_.end(), component, static_cast<Component*>(nullptr));
    std::replace(newComponents_.begin(), newComponents_.end(), component, static_cast<Component*>(nullptr));
    auto& owned = component->object_->components_;
    std::erase_if(owned, [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

SceneObject* World::Find(std::string_view nameOrPath, bool includeInactive) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        // A leading slash is dropped: "/Canvas/Ok" is searched as "Canvas/Ok".
        if (rootName.empty()) return Find(rest, includeInactive);
        // Several roots may share a name, so each is tried until one contains the rest of the
        // path.
        for (SceneObject* root : roots_) {
            if (root->name() != rootName || root->destroying_) continue;
            if (SceneObject* found = root->Find(rest))
                if (includeInactive || found->activeInHierarchy()) return found;
        }
        return nullptr;
    }
    // Pushed in reverse so that the first root, and later the first child, is popped first, giving
    // depth-first order.
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping an object skips everything below it, so checking its own active flag is enough:
        // its ancestors have already passed.
        if (o->destroying_ || (!includeInactive && !o->activeSelf_)) continue;
        if (o->name() == nameOrPath) return o;
        const auto& children = o->transform_.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->sceneObject());
    }
    return nullptr;
}

void World::EndBatch() {
    // Only the outermost close wakes objects: with two open batches the first call just lowers the
    // depth to 1. A call without an open batch is ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    auto objects = std::move(batchObjects_);
    batchObjects_.clear();
    // Waking an earlier object may have destroyed this one, which the Ref reveals.
    for (auto& ref : objects)
        if (SceneObject* o = ref.get()) RefreshActivation(*o);
}

void World::Register(Component* component) { newComponents_.push_back(component); }

void World::RefreshActivation(SceneObject& object) {
    // Indexed with the size read each time, because a hook may add components and reallocate the
    // vector.
    for (size_t i = 0; i < object.components_.size(); ++i) RefreshComponent(*object.components_[i]);
    // Hooks may re-parent children; walk a copy and skip what moved away.
    const auto children = object.transform_.children();
    for (Transform* child : children)
        if (child->parent() == &object.transform_) RefreshActivation(child->sceneObject());
}

void World::RefreshComponent(Component& c) {
    if (c.destroyed_ || tearingDown_) return;
    const bool objectActive = c.object_->activeInHierarchy() && !c.object_->destroying_;
    // Awake runs once, when the object is first active, even if the component itself is disabled;
    // only OnEnable needs enabled_.
    if (objectActive && !c.awake_) {
        c.awake_ = true;
        c.Awake();
        if (c.destroyed_) return;
    }
    // Worked out again because Awake may have deactivated the object or disabled the component.
    const bool shouldLive = c.object_->activeInHierarchy() && !c.object_->destroying_ && c.enabled_;
    if (shouldLive && !c.live_) {
        // Set before the hook so that a nested refresh sees no change and does not call OnEnable
        // twice.
        c.live_ = true;
        c.OnEnable();
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

void World::MergeNewComponents() {
    if (newComponents_.empty()) return;
    auto added = std::move(newComponents_);
    newComponents_.clear();
    for (Component* c : added) {
        if (!c) continue;
        const int order = c->executionOrder();
        // Inserts after components of equal order, keeping registration order among them: a new 0
        // in [0, 0, 10] lands at index 2.
        auto at = std::upper_bound(components_.begin(), components_.end(), order,
                                   [](int o, const Component* other) { return other && o < other->executionOrder(); });
        components_.insert(at, c);
    }
}

// Components added by a Start hook wait in newComponents_ until the next start phase. Those not
// live yet are checked again each time until they can start.
void World::RunStartPhase() {
    MergeNewComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
}

namespace {
template <typename Hook>
void Dispatch(const std::vector<Component*>& components, Hook hook) {
    // The count is fixed up front so additions are not visited in this pass, and the second bound
    // covers a list that shrinks during a hook.
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i];
        // Requiring started() guarantees that no update hook comes before Start.
        if (c && c->started() && c->isActiveAndEnabled() && !c->isDestroying()) hook(*c);
    }
}
}  // namespace

void World::RunFixedUpdatePhase() {
    Dispatch(components_, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdatePhase() {
    Dispatch(components_, [](Component& c) { c.Update(); });
}

void World::RunLateUpdatePhase() {
    Dispatch(components_, [](Component& c) { c.LateUpdate(); });
}

float World::RandomRange(float min, float max) {
    // An empty or reversed range returns min without drawing, so the random sequence does not
    // advance.
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(random_);
}

int World::RandomRange(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: a range of 0 to 3 yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(random_);
}

}  // namespace engine
