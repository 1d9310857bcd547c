#pragma once
// A round shadow on the ground under a character, cast along the scene's
// directional light.
#include <cstdint>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class CharacterDropShadow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _transform;
    engine::Ref<engine::SceneObject> _shadow_transform;

    const char* typeName() const override { return "CharacterDropShadow"; }
    void Awake() override;
    void LateUpdate() override;

    // Where the shadow of a point lies for a light shining along `light`:
    // the ray through the point meets y = 0, moved back 0.1 along the ray.
    // A light that does not shine downwards drops the shadow straight down.
    static engine::Vec3 ShadowPoint(const engine::Vec3& p, const engine::Vec3& light);
    // Forgets the light (a new scene, or tests).
    static void ResetLight() {
        _light_direction = engine::Vec3(0.0f);
        _searched_frame = -1;
    }

private:
    static inline engine::Vec3 _light_direction{0.0f};
    static inline int64_t _searched_frame = -1;
};
