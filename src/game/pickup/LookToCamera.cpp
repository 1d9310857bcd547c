/*
 * Finds the camera by name on the first LateUpdate, then turns the node so that its forward axis
 * points away from it; with no camera found it disables itself.
 */
#include "game/pickup/LookToCamera.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "game/pickup/PickupLinks.h"

void LookToCamera::LateUpdate() {
    if (!_looked_up) {
        _looked_up = true;
        engine::Camera* camera = PickupLinks::FindCamera(_camera_name);
        if (!camera) {
            engine::Log::Warning("billboard '", sceneObject().path(), "': no camera '", _camera_name,
                                 "'; it stops turning");
            setEnabled(false);
            return;
        }
        _camera_transform = &camera->sceneObject();
    }
    engine::SceneObject* camera = _camera_transform.get();
    if (!camera) return;
    const engine::Vec3 away = transform().position() - camera->transform().position();
    // Within a millionth of a unit there is no direction to normalise, so the last rotation stays.
    if (glm::dot(away, away) < 1e-12f) return;
    transform().setRotation(engine::LookRotation(glm::normalize(away)));
}
