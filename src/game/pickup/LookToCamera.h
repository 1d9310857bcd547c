#pragma once
// A billboard: every frame the node turns its forward axis away from the
// camera, so flat effects and icons always face the player.
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"

class LookToCamera : public engine::Component {
public:
    std::string _camera_name = "MainCamera";

    const char* typeName() const override { return "LookToCamera"; }
    // After everything has moved, so the billboard faces the camera's final pose.
    void LateUpdate() override;

private:
    engine::Ref<engine::SceneObject> _camera_transform;
    bool _looked_up = false;
};
