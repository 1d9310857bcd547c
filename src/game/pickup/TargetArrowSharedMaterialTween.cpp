/*
 * Blends between two colours and writes the result to a material held in common. Awake swaps the
 * matching materials below this node for the shared one, and UpdateValue then needs to write to a
 * single object.
 */
#include "game/pickup/TargetArrowSharedMaterialTween.h"

#include <map>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

std::shared_ptr<engine::Material> TargetArrowSharedMaterialTween::Shared(
    const std::string& name, const std::shared_ptr<engine::Material>& original) {
    // Held weakly: when the last arrow goes, so does its material.
    static std::map<std::string, std::weak_ptr<engine::Material>> shared;
    // A new name gets an empty entry and an expired one also locks to null, so in both cases
    // `original` becomes the shared material.
    if (auto live = shared[name].lock()) return live;
    if (!original) return nullptr;
    shared[name] = original;
    return original;
}

void TargetArrowSharedMaterialTween::Awake() {
    Kelvo::Tween::Awake();
    if (!_shared_materials.empty() || _material_name.empty()) return;
    std::vector<engine::MeshRenderer*> renderers;
    sceneObject().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* renderer : renderers)
        for (auto& material : renderer->materials) {
            if (!material || material->name != _material_name) continue;
            material = Shared(_material_name, material);
            if (_shared_materials.empty()) _shared_materials.push_back(material);
        }
}

void TargetArrowSharedMaterialTween::UpdateValue(float value) {
    // At value 0.25 the colour is three quarters _from and one quarter _to. The value is not
    // clamped here.
    const engine::Vec4 colour = _from * (1.0f - value) + _to * value;
    for (const auto& material : _shared_materials)
        if (material) material->SetColor(_keyword, colour);
}
