#pragma once
// Finds the coins of a stage (the pickup components under it, inactive ones included).
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace StageCoins {
void Gather(engine::SceneObject& stage, std::vector<engine::Ref<engine::Component>>& out);
}
