/*
 * Refills the caller's list with a stage's coins as plain component references, dropping whatever
 * it held.
 */
#include "game/level/StageCoins.h"

#include "game/pickup/CoinObject.h"

namespace StageCoins {

void Gather(engine::SceneObject& stage, std::vector<engine::Ref<engine::Component>>& out) {
    out.clear();
    std::vector<CoinObject*> coins;
    stage.GetComponentsInChildren(coins, true);
    for (CoinObject* coin : coins) out.emplace_back(coin);
}

}  // namespace StageCoins
