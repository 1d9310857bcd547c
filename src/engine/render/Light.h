#pragma once
#include <memory>

#include "engine/SceneObject.h"
#include "engine/render/Color.h"

namespace engine {

// The one directional light: it shines along its object's +z. The cartoon
// ramp lights faces towards it fully and tints the rest with shadowColor.
class Light : public Component {
public:
    const char* typeName() const override { return "Light"; }

    Color color{1.0f, 0.98f, 0.94f, 1.0f};
    float intensity = 1.0f;
    Color shadowColor = Hex(0xB9B4E6);  // cool lavender, so shade never goes grey
    // Number of bands of the ramp (2 or 3).
    int bands = 3;

    Vec3 direction() const { return transform().forward(); }
    static Light* main(const World& world);
};

// The sky behind a camera that clears with CameraClearFlags::Sky: a vertical
// gradient, top of the view to its bottom. The first active one wins.
class SkyGradient : public Component {
public:
    const char* typeName() const override { return "SkyGradient"; }

    Color topColor = Hex(0x5EC4FF);
    Color bottomColor = Hex(0xDDF3FF);

    static SkyGradient* main(const World& world);
};

// Projects its material onto what lies in its view (the paint projector).
class Projector : public Component {
public:
    const char* typeName() const override { return "Projector"; }

    bool orthographic = true;
    float orthographicSize = 0.2f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    uint32_t ignoreLayers = 0;
    std::shared_ptr<class Material> material;

    // World to the projector's clip space (-1..1 in x and y inside its view).
    Mat4 viewProjectionMatrix() const;
};

}  // namespace engine
