/*
 * Builds the getter and setter pairs through which tweens read and write component members and
 * material properties, and finds the components to build them from. Each pair captures a weak
 * handle and resolves it at every call, so once the target has gone a write does nothing and a
 * read gives a plain default. A null argument yields an empty access, which tests false. The
 * finders may therefore pass their null results straight into the component and material builders.
 */
#include "framework/TweenTargets.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Kelvo::tween_targets {
namespace {

// An access to one member of a component, through a weak reference.
template <typename C, typename V, typename Get, typename Set>
PropertyAccess<V> Member(C* component, Get get, Set set) {
    // Without a setter the access tests false, so TargetedTween::target() looks again at the next
    // write instead of keeping a dead end.
    if (!component) return {};
    engine::Ref<C> ref(component);
    PropertyAccess<V> access;
    // The component can be destroyed between two calls, so the reference is resolved each time;
    // with it gone the read gives a default V.
    access.get = [ref, get]() -> V {
        C* c = ref.get();
        return c ? get(*c) : V{};
    };
    access.set = [ref, set](const V& value) {
        if (C* c = ref.get()) set(*c, value);
    };
    return access;
}

}  // namespace

FloatAccess CanvasGroupAlpha(engine::CanvasGroup* group) {
    return Member<engine::CanvasGroup, float>(
        group, [](engine::CanvasGroup& g) { return g.alpha; },
        [](engine::CanvasGroup& g, const float& v) { g.alpha = v; });
}

ColorAccess GraphicColor(engine::Graphic* graphic) {
    return Member<engine::Graphic, engine::Vec4>(
        graphic, [](engine::Graphic& g) { return g.color; },
        [](engine::Graphic& g, const engine::Vec4& v) { g.color = v; });
}

ColorAccess RendererColor(engine::MeshRenderer* renderer) {
    // A renderer without a material counts as no target at all. Past this check both closures ask
    // the renderer for its material at every call, so a material swapped in later is the one that
    // gets driven.
    if (!renderer || !renderer->material()) return {};
    return Member<engine::MeshRenderer, engine::Vec4>(
        renderer,
        [](engine::MeshRenderer& r) { return r.material() ? r.material()->color() : engine::Vec4(1.0f); },
        [](engine::MeshRenderer& r, const engine::Vec4& v) {
            if (engine::Material* m = r.material()) m->setColor(v);
        });
}

ColorAccess SpriteColor(engine::SpriteRenderer* sprite) {
    return Member<engine::SpriteRenderer, engine::Vec4>(
        sprite, [](engine::SpriteRenderer& s) { return s.color; },
        [](engine::SpriteRenderer& s, const engine::Vec4& v) { s.color = v; });
}

// Tied to this one material, unlike RendererColor: if a renderer is given another material, writes
// still go to the old one.
ColorAccess MaterialColor(const std::shared_ptr<engine::Material>& material, const std::string& property) {
    if (!material) return {};
    // Materials are shared assets, not scene objects: keep only a weak hold.
    std::weak_ptr<engine::Material> weak = material;
    ColorAccess access;
    // The property name is copied into both closures, because they outlive the reference passed
    // in.
    access.get = [weak, property] {
        auto m = weak.lock();
        return m ? m->GetColor(property) : engine::Vec4(0.0f);
    };
    access.set = [weak, property](const engine::Vec4& v) {
        // The locked pointer keeps the material alive until the write is done.
        if (auto m = weak.lock()) m->SetColor(property, v);
    };
    return access;
}

FloatAccess MaterialFloat(const std::shared_ptr<engine::Material>& material, const std::string& property) {
    if (!material) return {};
    std::weak_ptr<engine::Material> weak = material;
    FloatAccess access;
    // Reads 0 once the material has gone, which a caller can't tell from a stored 0.
    access.get = [weak, property] {
        auto m = weak.lock();
        return m ? m->GetFloat(property) : 0.0f;
    };
    access.set = [weak, property](const float& v) {
        if (auto m = weak.lock()) m->SetFloat(property, v);
    };
    return access;
}

Vec4Access MaterialVector(const std::shared_ptr<engine::Material>& material, const std::string& property) {
    if (!material) return {};
    std::weak_ptr<engine::Material> weak = material;
    Vec4Access access;
    access.get = [weak, property] {
        auto m = weak.lock();
        return m ? m->GetVector(property) : engine::Vec4(0.0f);
    };
    access.set = [weak, property](const engine::Vec4& v) {
        if (auto m = weak.lock()) m->SetVector(property, v);
    };
    return access;
}

FloatAccess CameraOrthographicSize(engine::Camera* camera) {
    return Member<engine::Camera, float>(
        camera, [](engine::Camera& c) { return c.orthographicSize; },
        [](engine::Camera& c, const float& v) { c.orthographicSize = v; });
}

// Widened to three components so that Tween_Position can use one access type for rectangles and
// transforms. Writing (10, 20, 5) stores (10, 20), and reading it back gives (10, 20, 0).
Vec3Access AnchoredPosition(engine::RectTransform* rect) {
    return Member<engine::RectTransform, engine::Vec3>(
        rect, [](engine::RectTransform& r) { return engine::Vec3(r.anchoredPosition, 0.0f); },
        [](engine::RectTransform& r, const engine::Vec3& v) { r.anchoredPosition = engine::Vec2(v.x, v.y); });
}

// Goes through the transform of the body's object for both reading and writing; no velocity or
// force is set on the body.
Vec3Access BodyPosition(engine::Rigidbody* body) {
    return Member<engine::Rigidbody, engine::Vec3>(
        body, [](engine::Rigidbody& b) { return b.transform().position(); },
        [](engine::Rigidbody& b, const engine::Vec3& v) { b.transform().setPosition(v); });
}

// The one finder that searches below the object, so the result may belong to a child.
engine::CanvasGroup* FindCanvasGroup(engine::SceneObject& object) {
    return object.GetComponentInChildren<engine::CanvasGroup>(true);
}
engine::Graphic* FindGraphic(engine::SceneObject& object) {
    return object.GetComponent<engine::Graphic>();
}
engine::MeshRenderer* FindRenderer(engine::SceneObject& object) {
    return object.GetComponent<engine::MeshRenderer>();
}
engine::SpriteRenderer* FindSprite(engine::SceneObject& object) {
    return object.GetComponent<engine::SpriteRenderer>();
}
engine::Camera* FindCamera(engine::SceneObject& object) {
    return object.GetComponent<engine::Camera>();
}
engine::RectTransform* FindRect(engine::SceneObject& object) {
    return object.GetComponent<engine::RectTransform>();
}
engine::Rigidbody* FindBody(engine::SceneObject& object) {
    return object.GetComponent<engine::Rigidbody>();
}

std::shared_ptr<engine::Material> FindMaterial(engine::SceneObject& object) {
    // Just the first material slot is considered. A renderer whose list is empty or starts with a
    // null entry doesn't end the search; it falls through to the graphic.
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>())
        if (!renderer->materials.empty() && renderer->materials.front()) return renderer->materials.front();
    // This pointer may itself be null, which the Material builders answer with an empty access.
    if (auto* graphic = object.GetComponent<engine::Graphic>()) return graphic->material;
    return nullptr;
}

}  // namespace Kelvo::tween_targets
