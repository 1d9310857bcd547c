/*
 * Finds cameras by the name of their scene object and widens a view on narrow screens.
 * CameraHolder and CameraHolderChild fill one table through Register, and GetCamera reads it, so a
 * camera must have registered before a lookup can find it. CameraScaler works apart from that
 * table: Reset records the composed size, Start applies it through Apply and ScaledSize, and the
 * first Update turns the component off.
 */
#include "framework/CameraHolder.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Platform.h"
#include "engine/render/Camera.h"

namespace Kelvo {

void CameraHolder::Awake() {
    // A holder that is not accepted as the singleton registers none of its cameras.
    if (!RegisterSingleton()) return;
    for (const auto& camera : _cameras)
        if (engine::Camera* c = camera.get()) Register(c->sceneObject().name(), c);
}

void CameraHolder::Register(const std::string& object_name, engine::Camera* camera) {
    if (!camera) return;
    auto it = _camera_table.find(object_name);
    // A name whose camera has gone may be taken again.
    if (it != _camera_table.end() && it->second) return;
    _camera_table[object_name] = camera;
}

engine::Camera* CameraHolder::GetCamera(const std::string& object_name) const {
    auto it = _camera_table.find(object_name);
    return it == _camera_table.end() ? nullptr : it->second.get();
}

void CameraHolder::SetActiveCamera(const std::string& object_name, bool is_enable) {
    if (engine::Camera* camera = GetCamera(object_name)) camera->sceneObject().SetActive(is_enable);
}

engine::Camera* CameraHolder::Find(const std::string& object_name) {
    return IsAvailable() ? instance()->GetCamera(object_name) : nullptr;
}

void CameraHolderChild::Awake() {
    if (!_camera) _camera = sceneObject().GetComponent<engine::Camera>();
    // The key is this object's name, even when `_camera` was authored to point at a camera on
    // another object.
    if (CameraHolder* holder = CameraHolder::instance())
        holder->Register(sceneObject().name(), _camera.get());
}

float CameraScaler::ScaledSize(bool orthographic, float default_size, float target_aspect,
                               float screen_aspect) {
    // Written as !(x > 0) so that NaN is turned away along with zero and negative aspects, before
    // the divisions below.
    if (!(target_aspect > 0.0f) || !(screen_aspect > 0.0f) || target_aspect < screen_aspect)
        return default_size;
    // For a 16:9 target on a 4:3 screen k is 0.75: an orthographic size of 5 becomes about 6.67,
    // and a 60 degree field of view about 75.2, because the tangent of the half angle is scaled,
    // not the angle.
    const float k = screen_aspect / target_aspect;
    if (orthographic) return default_size / k;
    constexpr float kPi = 3.14159265358979f;
    return 2.0f * std::fabs(std::atan(std::tan(default_size * kPi / 360.0f) / k)) * 180.0f / kPi;
}

void CameraScaler::Reset() {
    _camera = sceneObject().GetComponent<engine::Camera>();
    if (engine::Camera* c = _camera.get())
        _default_size = c->orthographic ? std::fmax(0.1f, c->orthographicSize) : c->fieldOfView;
}

void CameraScaler::Start() {
    Apply();
}
void CameraScaler::Update() {
    setEnabled(false);
}

void CameraScaler::Apply() {
    engine::Camera* camera = _camera.get();
    if (!camera) camera = sceneObject().GetComponent<engine::Camera>();
    if (!camera) return;
    const float target = _target_resolution.y != 0.0f ? _target_resolution.x / _target_resolution.y : 0.0f;
    const int height = camera->targetHeight();
    const float screen =
        height > 0 ? static_cast<float>(camera->targetWidth()) / static_cast<float>(height) : 0.0f;
    // A target height of 0 also lands here when the screen has a size, since the target aspect is
    // then 0. Both fields are written, so the composed size holds for either projection.
    if (target < screen) {
        camera->orthographicSize = _default_size;
        camera->fieldOfView = _default_size;
        return;
    }
    const float size = ScaledSize(camera->orthographic, _default_size, target, screen);
    if (camera->orthographic)
        camera->orthographicSize = size;
    else
        camera->fieldOfView = size;
}

void RegisterCameraHolderComponents() {
    using engine::ComponentRegistry;
    using engine::Fields;
    ComponentRegistry::Register<CameraHolder>(
        "CameraHolder", [](Fields<CameraHolder>& f) { f.Field("_cameras", &CameraHolder::_cameras); });
    ComponentRegistry::Register<CameraHolderChild>("CameraHolderChild", [](Fields<CameraHolderChild>& f) {
        f.Field("_camera", &CameraHolderChild::_camera);
    });
    ComponentRegistry::Register<CameraScaler>("CameraScaler", [](Fields<CameraScaler>& f) {
        f.Field("_target_resolution", &CameraScaler::_target_resolution);
        f.Field("_camera", &CameraScaler::_camera);
        f.Field("_default_size", &CameraScaler::_default_size);
    });
}

}  // namespace Kelvo
