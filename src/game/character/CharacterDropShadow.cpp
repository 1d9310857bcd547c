#include "game/character/CharacterDropShadow.h"

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

void CharacterDropShadow::Awake() {
    if (engine::SceneObject* shadow = _shadow_transform.get())
        if (auto* r = shadow->GetComponent<engine::MeshRenderer>();
            r && r->material() && !r->material()->mainTexture())
            r->material()->setMainTexture(engine::Texture::blobShadow());
}

engine::Vec3 CharacterDropShadow::ShadowPoint(const engine::Vec3& p, const engine::Vec3& light) {
    // A light along the ground (or none) would divide by zero: drop the shadow straight down.
    if (!(light.y < -0.05f)) return {p.x, 0.0f, p.z};
    return p + light * (p.y / -light.y - 0.1f);
}

void CharacterDropShadow::LateUpdate() {
    // Looked up once a frame at most, however many shadows are waiting for a light.
    if (_light_direction.y == 0.0f && _searched_frame != world().time().frameCount()) {
        _searched_frame = world().time().frameCount();
        if (engine::SceneObject* light = world().Find("Directional Light"))
            _light_direction = light->transform().forward();
    }
    engine::SceneObject* node = _transform ? _transform.get() : &sceneObject();
    engine::SceneObject* shadow = _shadow_transform.get();
    if (!shadow) return;
    const engine::Vec3 at = ShadowPoint(node->transform().position(), _light_direction);
    shadow->transform().SetPositionAndRotation(at + engine::Vec3(0.0f, 0.02f, 0.0f),
                                               engine::EulerToQuat({90.0f, 0.0f, 0.0f}));
}
