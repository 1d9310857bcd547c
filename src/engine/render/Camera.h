#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Sky, SolidColor, Depth, Nothing };

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A camera looks along its object's +z with +y up. Screen points are pixels
// with the origin at the bottom left (z: distance along the view direction);
// viewport points are the same in 0..1.
class Camera : public Component {
public:
    const char* typeName() const override { return "Camera"; }

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;                  // cameras draw in increasing depth
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit per layer
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color backgroundColor = palette::kSky;
    // Draw into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Normalised viewport of the target.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Meshes are drawn only inside this rectangle (screen points, or target pixels for a
    // texture), while what the camera sees stays as it is: models standing in a scrolled
    // list are cut where the list's mask cuts its cards. None: the whole viewport.
    std::optional<Rect> scissor;

    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // Size of the target in pixels (the screen, or the target texture).
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    // The one place where the world's left-handed, +z forward view becomes
    // OpenGL clip space.
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

    // The camera the game means when it says "the camera": an active camera
    // on an object named "Main Camera", else the lowest-depth active camera
    // that draws to the screen.
    static Camera* main(const World& world);
    // Active cameras in drawing order.
    static std::vector<Camera*> AllCameras(const World& world);
};

}  // namespace engine
