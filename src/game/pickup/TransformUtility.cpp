/*
 * Two recursive walks below a node: one returns the first child with a matching name, the other
 * sets a layer throughout. Both accept a null start, and the search does not test the start node.
 */
#include "game/pickup/TransformUtility.h"

#include "engine/SceneObject.h"

engine::Transform* TransformUtility::FindChildRecursive(engine::Transform* transform, std::string_view name) {
    if (!transform) return nullptr;
    for (engine::Transform* child : transform->children()) {
        if (child->sceneObject().name() == name) return child;
        if (engine::Transform* found = FindChildRecursive(child, name)) return found;
    }
    return nullptr;
}

void TransformUtility::SetLayerRecursive(engine::Transform* transform, int layer) {
    if (!transform) return;
    transform->sceneObject().setLayer(layer);
    for (engine::Transform* child : transform->children()) SetLayerRecursive(child, layer);
}
