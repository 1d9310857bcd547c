/*
 * Tells the component registry which members of the camera, light, sky, projector and sprite
 * renderer a template can set. Almost all are direct bindings from a key to a member. Two need a
 * setter because the template value is only a description: a size pair becomes a new render
 * texture, and a sprite name is looked up in SpriteLibrary.
 */
#include "engine/render/RenderComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

void RegisterRenderComponents() {
    // These strings are what templates spell out for clearFlags, so renaming one breaks the
    // templates that use it, while the enum values can change freely.
    ComponentRegistry::RegisterEnum<CameraClearFlags>({{"Sky", CameraClearFlags::Sky},
                                                       {"SolidColor", CameraClearFlags::SolidColor},
                                                       {"Depth", CameraClearFlags::Depth},
                                                       {"Nothing", CameraClearFlags::Nothing}});
    ComponentRegistry::Register<Camera>("Camera", [](Fields<Camera>& f) {
        f.Field("orthographic", &Camera::orthographic);
        f.Field("fieldOfView", &Camera::fieldOfView);
        f.Field("orthographicSize", &Camera::orthographicSize);
        f.Field("nearClipPlane", &Camera::nearClipPlane);
        f.Field("farClipPlane", &Camera::farClipPlane);
        f.Field("depth", &Camera::depth);
        f.Field("cullingMask", &Camera::cullingMask);
        f.Field("clearFlags", &Camera::clearFlags);
        f.Field("backgroundColor", &Camera::backgroundColor);
        f.Field("rect", &Camera::rect);
        // A render texture of its own per copy: "targetTexture": [width, height].
        f.Setter<Vec2>("targetTexture", [](Camera& c, const Vec2& size) {
            // The casts cut off fractions, so [256.9, 128] gives 256 x 128, and the Texture
            // constructor raises sizes below one to one. The 16 is passed as the depth bits.
            // Setting the field again puts a new texture in place of the old one.
            c.targetTexture =
                std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y), 16);
        });
    });
    ComponentRegistry::Register<Light>("Light", [](Fields<Light>& f) {
        f.Field("color", &Light::color);
        f.Field("intensity", &Light::intensity);
        f.Field("shadowColor", &Light::shadowColor);
        f.Field("bands", &Light::bands);
    });
    ComponentRegistry::Register<SkyGradient>("SkyGradient", [](Fields<SkyGradient>& f) {
        f.Field("topColor", &SkyGradient::topColor);
        f.Field("bottomColor", &SkyGradient::bottomColor);
    });
    ComponentRegistry::Register<Projector>("Projector", [](Fields<Projector>& f) {
        f.Field("orthographic", &Projector::orthographic);
        f.Field("orthographicSize", &Projector::orthographicSize);
        f.Field("fieldOfView", &Projector::fieldOfView);
        f.Field("aspectRatio", &Projector::aspectRatio);
        f.Field("nearClipPlane", &Projector::nearClipPlane);
        f.Field("farClipPlane", &Projector::farClipPlane);
        f.Field("ignoreLayers", &Projector::ignoreLayers);
    });
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer", [](Fields<SpriteRenderer>& f) {
        f.Setter<std::string>("sprite", [](SpriteRenderer& r, const std::string& name) {
            // The result is assigned before it is checked, so an unknown name leaves the renderer
            // with no sprite, whereas an unknown mesh name keeps the old mesh. A found sprite is
            // shared with everyone who looked up the same name, so changing its rect or pivot
            // shows in all of them.
            r.sprite = SpriteLibrary::Find(name);
            if (!r.sprite) Log::Warning("SpriteRenderer: no sprite named '", name, "'");
        });
        f.Field("color", &SpriteRenderer::color);
        f.Field("flipX", &SpriteRenderer::flipX);
        f.Field("flipY", &SpriteRenderer::flipY);
        f.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    });
}

}  // namespace engine
