/*
 * Turns a camera's settings and its object's pose into view and projection matrices, and converts
 * points between world, viewport and screen pixels. The screen conversions go through the viewport
 * ones and pixelRect, which places the camera's normalised rect inside its target. In both
 * directions z is the distance along the view, not a depth-buffer value. AllCameras and main pick
 * from the active cameras of a world.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"

namespace engine {

int Camera::targetWidth() const {
    if (targetTexture) return targetTexture->width();
    return std::max(1, world().input().screenWidth());
}

int Camera::targetHeight() const {
    if (targetTexture) return targetTexture->height();
    return std::max(1, world().input().screenHeight());
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // At least one pixel each way, so aspect and ScreenToWorldPoint do not divide by zero.
    return {rect.x * w, rect.y * h, std::max(1.0f, rect.width * w), std::max(1.0f, rect.height * h)};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width / r.height;
}

Mat4 Camera::worldToCameraMatrix() const {
    // Scale on the camera's object never squashes the view.
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    // View space is the world's own handedness (+x right, +y up, +z forward);
    // the left-handed projections map it straight to OpenGL's clip space with
    // x to the right and y up on screen, so no axis is flipped anywhere else.
    const float nearPlane = std::max(1e-4f, nearClipPlane);
    // The far plane stays beyond the near one, as equal planes would make the projection divide by
    // zero.
    const float farPlane = std::max(nearPlane + 1e-3f, farClipPlane);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), nearPlane,
                                 farPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& worldPoint) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(worldPoint, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    // A point in the camera's own plane has w = 0 in perspective; a tiny w keeps the division
    // finite.
    const float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& worldPoint) const {
    const Vec3 v = WorldToViewportPoint(worldPoint);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f, ndcY = viewport.y * 2.0f - 1.0f;
    Vec3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, viewport.z};
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Half the view height at a depth is tan(fov / 2) times that depth: at 60 degrees and
        // depth 10, viewport y = 1 lies about 5.77 units above the centre.
        view = {ndcX * t * aspect() * viewport.z, ndcY * t * viewport.z, viewport.z};
    }
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(view, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Rect r = pixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().forward()};
    // A second point one unit deeper on the same pixel gives the direction, since perspective rays
    // spread from the camera.
    const Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

std::vector<Camera*> Camera::AllCameras(const World& world) {
    std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    for (Camera* c : AllCameras(world)) {
        // The name wins whatever the depth or target; the fallback must draw to the screen, and
        // null means neither was found.
        if (c->sceneObject().name() == "Main Camera") return c;
        if (!best && !c->targetTexture) best = c;
    }
    return best;
}

}  // namespace engine
