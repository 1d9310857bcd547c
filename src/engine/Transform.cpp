/*
 * Keeps a scene object's place in the hierarchy and turns its stored local pose into world values
 * and back. Reads walk up the parent chain and combine each step; world setters run the other way
 * and store a local value. Nothing derived is cached, so a changed ancestor shows at the next
 * read. A transform sits either in its parent's child list or, through its owner, in the world's
 * root list, and re-parenting moves it between them.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

// Leaves the transform in no list at all, so the caller must link it again, as SetParent does, or
// free the object, as World::DestroyNow does.
void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else {
        auto& roots = owner_.world().roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &owner_), roots.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle in the parent chain would make root() loop forever and the recursive world getters
    // never return.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("cannot put '", owner_.path(), "' under its own descendant '", parent->sceneObject().path(), "'");
        return;
    }
    // The old activity and world pose must be read before the link changes, because these getters
    // follow parent_.
    const bool wasActive = owner_.activeInHierarchy();
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        owner_.world().roots_.push_back(&owner_);

    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // The local scale is the world scale divided by the new parent's, per axis: world 2 under
        // a parent of 4 gives 0.5. An axis where the parent's scale is zero takes the world value,
        // avoiding a division by zero.
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
    }
    owner_.OnHierarchyChanged(wasActive);
}

// Empty segments are skipped, so "A//B/" equals "A/B" and an empty path gives this transform. The
// first child with a matching name is taken without backtracking, and inactive objects match too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->owner_.name() == segment) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

size_t Transform::siblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<size_t>(it - parent_->children_.begin());
    }
    const auto& roots = owner_.world().roots_;
    auto it = std::find(roots.begin(), roots.end(), &owner_);
    return static_cast<size_t>(it - roots.begin());
}

void Transform::setSiblingIndex(size_t index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        // The index counts positions after removal: moving A to 1 in [A, B, C] gives [B, A, C].
        // Larger values are clamped to the end, which SetAsLastSibling relies on.
        list.erase(it);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(owner_.world().roots_, &owner_);
}

void Transform::SetAsLastSibling() { setSiblingIndex(static_cast<size_t>(-1)); }

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(const Vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(const Quat& world) {
    // Removing the parent's rotation from the left inverts the product in rotation(). Normalizing
    // keeps rounding errors from building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

// A per-axis product that ignores rotation: parent 2 and local 3 give 6.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    setPosition(p);
    setRotation(r);
}

Mat4 Transform::localMatrix() const {
    // Composed as translation, rotation, scale, so a point is scaled first, then turned, then
    // moved.
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - position();
    // With the target at the object's own position there is no direction to face, so the rotation
    // stays.
    if (glm::length(direction) < 1e-6f) return;
    setRotation(LookRotation(direction, worldUp));
}

void Transform::Translate(const Vec3& offset, Space relativeTo) {
    // The offset is in world units even for Self, where only its axes are turned: under a parent
    // scaled by 2, an offset of 1 changes the local position by 0.5.
    setPosition(position() + (relativeTo == Space::Self ? rotation() * offset : offset));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    const Quat delta = EulerToQuat(eulerDegrees);
    // Multiplying the delta on the right turns about the object's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

}  // namespace engine
