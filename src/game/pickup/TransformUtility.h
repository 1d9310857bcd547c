#pragma once
// Small helpers over the scene tree.
#include <string_view>

#include "engine/Transform.h"

class TransformUtility {
public:
    // The first descendant called `name`, depth first with the children in
    // order, each child tested before its own children; none when absent.
    static engine::Transform* FindChildRecursive(engine::Transform* transform, std::string_view name);
    // The node and everything below it on `layer`.
    static void SetLayerRecursive(engine::Transform* transform, int layer);
};
