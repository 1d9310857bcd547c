#pragma once
// The transforms a clip drives, found by name below one root, with the rest
// pose each had when it was bound. Clip values are applied on top of that
// rest pose, so a body built in any pose plays the same motions.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {

class AnimationClip;

class Rig {
public:
    struct Joint {
        std::string name;
        Ref<SceneObject> object;  // none when nothing of that name exists (or it was destroyed)
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 restScale{1.0f};
    };

    void Reset(SceneObject* root) {
        root_ = root;
        joints_.clear();
    }
    SceneObject* root() const { return root_; }
    // Index of a target, binding it on first use: "" is the root itself, a
    // "/" path is looked up from the root, a plain name anywhere below it.
    int Bind(std::string_view target);
    // Bind() for every track of the clip; index -1 marks a target that was not found.
    std::vector<int> BindClip(const AnimationClip& clip);
    const std::vector<Joint>& joints() const { return joints_; }
    Transform* GetTransform(int index) const;
    // Takes the current local pose as the rest pose again (the body was rebuilt).
    void CaptureRestPose();

private:
    SceneObject* root_ = nullptr;
    std::vector<Joint> joints_;
};

// Depth-first search for a descendant (or the object itself) by name.
SceneObject* FindDescendant(SceneObject& root, std::string_view name);

}  // namespace engine
