/*
 * Holds a local position, rotation and scale plus the links that form the scene tree, and offers
 * the same pose in world terms. Only the local values are stored; world getters compute through
 * the parents on every call, and world setters convert back to local. The links are raw pointers,
 * since the World owns the objects, and SetParent keeps both ends in step.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class SceneObject;

// Chooses whose axes Translate and Rotate work along: the object's own or the world's.
enum class Space { Self, World };

// Local pose of a scene object and its place in the hierarchy. World values
// are derived from the parent chain on demand.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    // Parents and children hold this object's address, so a copy would have links that nobody
    // points back to.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // This is the live list; a loop whose body may re-parent children should walk a copy, as
    // World::RefreshActivation does.
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // Finds a descendant by a "/" separated path of names, e.g. "Root/Button_Ok".
    Transform* Find(std::string_view path) const;
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void SetAsLastSibling();
    // True for the transform itself as well.
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    // Local pose.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Quat& localRotation() const { return localRotation_; }
    // Normalized here because Rotate feeds in products of quaternions, which drift from unit
    // length.
    void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    // Computed from the quaternion, so the angles may differ from those set while meaning the same
    // rotation.
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = EulerToQuat(degrees); }

    // World pose.
    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(EulerToQuat(degrees)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    // These axes come from the rotation alone, so scale does not stretch them.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Directions are only rotated; unlike TransformPoint, neither position nor scale takes part.
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
    void Translate(const Vec3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);

private:
    // SceneObject and World may reach the links directly; World::CreateObject fills them without
    // going through SetParent.
    friend class SceneObject;
    friend class World;
    void DetachFromParent();

    SceneObject& owner_;
    // Null for a root, whose owner is then listed in the world's roots_.
    Transform* parent_ = nullptr;
    // In sibling order, and not owning.
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    // The order is w, x, y, z, so this is the identity rotation.
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
};

}  // namespace engine
