/*
 * Tests bounding spheres against one camera's view and estimates their radius on screen in pixels.
 * The constructor captures the planes, position and scale, so a camera that moves afterwards needs
 * a new ViewVolume.
 */
#include "engine/render/ViewVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

ViewVolume::ViewVolume(const Camera& camera, float viewportHeight)
    : position_(camera.transform().position()),
      forward_(camera.transform().forward()),
      orthographic_(camera.orthographic),
      viewportHeight_(viewportHeight) {
    // Each side of clip space (-w <= x, y, z <= w) as a plane in the world.
    const Mat4 m = camera.viewProjectionMatrix();
    // glm indexes by column first, so a row takes one element from each column.
    const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& plane : planes_) {
        // Unit normals make plane distances world lengths, comparable with a radius.
        const float length = glm::length(Vec3(plane));
        if (length > 0.0f) plane /= length;
    }
    const float half = 0.5f * viewportHeight;
    if (orthographic_) {
        pixelsPerUnit_ = camera.orthographicSize > 0.0f ? half / camera.orthographicSize : 0.0f;
    } else {
        const float tangent = std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
        pixelsPerUnit_ = half / tangent;
    }
}

bool ViewVolume::Outside(Vec3 center, float radius) const {
    // May keep a sphere just beyond a corner, as it must lie fully behind one plane to be
    // rejected.
    return std::any_of(planes_.begin(), planes_.end(),
                       [&](const Vec4& plane) { return glm::dot(Vec3(plane), center) + plane.w < -radius; });
}

float ViewVolume::PixelRadius(Vec3 center, float radius) const {
    if (orthographic_) return radius * pixelsPerUnit_;
    const float depth = glm::dot(center - position_, forward_);
    // The sphere reaches the camera's plane or lies behind it, so dividing by depth would be
    // meaningless.
    if (depth <= radius) return viewportHeight_;
    return radius * pixelsPerUnit_ / depth;
}

}  // namespace engine
