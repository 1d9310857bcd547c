/*
 * Picks the light and sky in use by scanning the world on each call for the first active, enabled
 * one, or null; also builds a projector's world-to-clip matrix.
 */
#include "engine/render/Light.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"

namespace engine {

Light* Light::main(const World& world) {
    for (Light* l : world.FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

SkyGradient* SkyGradient::main(const World& world) {
    for (SkyGradient* s : world.FindObjectsOfType<SkyGradient>())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

Mat4 Projector::viewProjectionMatrix() const {
    // Only position and rotation go in, so scaling the object does not change the projected area.
    const Mat4 toWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    Mat4 projection;
    if (orthographic) {
        // orthographicSize is half the height: 0.2 covers 0.4 units.
        const float h = orthographicSize, w = orthographicSize * aspectRatio;
        projection = glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        projection =
            glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
    }
    return projection * glm::inverse(toWorld);
}

}  // namespace engine
