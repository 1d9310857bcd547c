/*
 * Binds the two camera components to the names and fields templates use, and holds the size copy
 * that OrthographicSizeSync makes late in each frame.
 */
#include "game/camera/CameraComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "game/camera/OrthographicSizeSync.h"
#include "game/camera/SlowMotionCamera.h"

void OrthographicSizeSync::LateUpdate() {
    // _target_camera is the one read and _camera the one written; if either reference is empty,
    // the size stays as it is.
    if (_target_camera && _camera) _camera->orthographicSize = _target_camera->orthographicSize;
}

void RegisterCameraComponents() {
    using engine::ComponentRegistry;
    using engine::Fields;
    // _tweens is not among these fields; SlowMotionCamera::Awake collects it from the object when
    // it is still empty.
    ComponentRegistry::Register<SlowMotionCamera>("SlowMotionCamera", [](Fields<SlowMotionCamera>& f) {
        f.Field("_transform", &SlowMotionCamera::_transform);
        f.Field("_neck_transform", &SlowMotionCamera::_neck_transform);
        f.Field("_delta_transform", &SlowMotionCamera::_delta_transform);
        f.Field("_neck_default_localposition", &SlowMotionCamera::_neck_default_localposition);
        f.Field("_neck_default_localeuler", &SlowMotionCamera::_neck_default_localeuler);
        f.Field("_delta_default_localposition", &SlowMotionCamera::_delta_default_localposition);
        f.Field("_camera_look_localposition", &SlowMotionCamera::_camera_look_localposition);
    });
    ComponentRegistry::Register<OrthographicSizeSync>(
        "OrthographicSizeSync", [](Fields<OrthographicSizeSync>& f) {
            f.Field("_target_camera", &OrthographicSizeSync::_target_camera);
            f.Field("_camera", &OrthographicSizeSync::_camera);
        });
}
