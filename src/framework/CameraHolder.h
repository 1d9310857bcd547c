#pragma once
// The camera registry: cameras found by their object's name ("MainCamera" is
// the game camera). CameraHolder registers its authored list when it wakes;
// a CameraHolderChild registers the camera on its own object. The first
// camera registered under a name stays; later ones are ignored.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "framework/SingletonComponent.h"

namespace engine {
class Camera;
}

namespace Kelvo {

class CameraHolder : public SingletonComponent<CameraHolder> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.CameraHolder";

    std::vector<engine::Ref<engine::Camera>> _cameras;

    void Awake() override;

    void Register(const std::string& object_name, engine::Camera* camera);
    // None for a name never registered or a camera since destroyed.
    engine::Camera* GetCamera(const std::string& object_name) const;
    void SetActiveCamera(const std::string& object_name, bool is_enable);

    // The registered camera, without creating the registry when there is none yet.
    static engine::Camera* Find(const std::string& object_name);

private:
    std::unordered_map<std::string, engine::Ref<engine::Camera>> _camera_table;
};

class CameraHolderChild : public engine::Component {
public:
    engine::Ref<engine::Camera> _camera;

    const char* typeName() const override { return "Kelvo.CameraHolderChild"; }
    void Awake() override;
};

// Widens a camera's view on screens narrower than the one the scene was
// composed for, so the composed width stays in view; on wider screens the
// composed size is kept. Acts on its first frame, then disables itself.
class CameraScaler : public engine::Component {
public:
    engine::Vec2 _target_resolution{1920.0f, 1080.0f};
    engine::Ref<engine::Camera> _camera;
    float _default_size = 60.0f;

    const char* typeName() const override { return "Kelvo.CameraScaler"; }
    void Start() override;
    void Update() override;
    // Authoring: takes the camera on this object and its composed size.
    void Reset();

    // The size for a screen of aspect `screen_aspect` (width / height).
    static float ScaledSize(bool orthographic, float default_size, float target_aspect, float screen_aspect);

private:
    void Apply();
};

void RegisterCameraHolderComponents();

}  // namespace Kelvo
