/*
 * Finds the objects that a clip's tracks name and keeps the local pose each had when it was bound.
 * Bind returns an index into the joints, BindClip one such index per track, and GetTransform leads
 * from an index back to the live transform. Joints are only appended until Reset clears them, so
 * earlier indices stay valid when another clip is bound.
 */
#include "engine/animation/Rig.h"

#include "engine/animation/AnimationClip.h"

namespace engine {

SceneObject* FindDescendant(SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (Transform* child : root.transform().children())
        if (SceneObject* found = FindDescendant(child->sceneObject(), name)) return found;
    return nullptr;
}

int Rig::Bind(std::string_view target) {
    // A target bound before keeps its joint and its rest pose. Capturing again here could take an
    // animated pose for the rest pose.
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].name == target) return static_cast<int>(i);
    SceneObject* found = nullptr;
    if (root_) {
        if (target.empty())
            found = root_;
        else if (target.find('/') != std::string_view::npos)
            found = root_->Find(target);
        else
            for (Transform* child : root_->transform().children())
                if ((found = FindDescendant(child->sceneObject(), target))) break;
    }
    // A miss is not stored, so a later Bind searches again and can find an object added since.
    if (!found) return -1;
    Joint joint;
    joint.name = std::string(target);
    joint.object = found;
    joint.restPosition = found->transform().localPosition();
    joint.restRotation = found->transform().localRotation();
    joint.restScale = found->transform().localScale();
    joints_.push_back(std::move(joint));
    return static_cast<int>(joints_.size() - 1);
}

std::vector<int> Rig::BindClip(const AnimationClip& clip) {
    std::vector<int> indices;
    indices.reserve(clip.tracks.size());
    for (const ClipTrack& track : clip.tracks) indices.push_back(Bind(track.target));
    return indices;
}

Transform* Rig::GetTransform(int index) const {
    // Accepts the -1 that Bind returns for a missing target, so callers need only test the result
    // for null.
    if (index < 0 || static_cast<size_t>(index) >= joints_.size()) return nullptr;
    SceneObject* object = joints_[static_cast<size_t>(index)].object.get();
    return object ? &object->transform() : nullptr;
}

void Rig::CaptureRestPose() {
    for (Joint& joint : joints_) {
        if (SceneObject* object = joint.object.get()) {
            joint.restPosition = object->transform().localPosition();
            joint.restRotation = object->transform().localRotation();
            joint.restScale = object->transform().localScale();
        }
    }
}

}  // namespace engine
