#pragma once
// What a camera's view holds: the six planes round what it sees, and how large a sphere
// looks on screen. The renderer leaves out meshes wholly outside the view and draws round
// ones seen small with fewer triangles.
#include <array>

#include "engine/Math.h"

namespace engine {

class Camera;

class ViewVolume {
public:
    // `viewportHeight`: the height in pixels the camera draws into.
    ViewVolume(const Camera& camera, float viewportHeight);

    // Whether a sphere lies wholly outside the view.
    bool Outside(Vec3 center, float radius) const;
    // The sphere's radius on screen in pixels; as large as the screen when the camera is in it.
    float PixelRadius(Vec3 center, float radius) const;

private:
    std::array<Vec4, 6> planes_{};  // inward-facing, normalised: inside where dot(plane, (p, 1)) >= 0
    Vec3 position_{0.0f}, forward_{0.0f, 0.0f, 1.0f};
    bool orthographic_ = false;
    float pixelsPerUnit_ = 0.0f;  // at a distance of one unit in front (perspective) or anywhere (orthographic)
    float viewportHeight_ = 0.0f;
};

}  // namespace engine
