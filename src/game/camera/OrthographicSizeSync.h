#pragma once
// Copies one camera's orthographic size to another after every frame.
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {
class Camera;
}

class OrthographicSizeSync : public engine::Component {
public:
    engine::Ref<engine::Camera> _target_camera;
    engine::Ref<engine::Camera> _camera;

    const char* typeName() const override { return "OrthographicSizeSync"; }
    void LateUpdate() override;
};
