/*
 * Works out how hard a pie pushes a body from the saved throw-power level and applies that push
 * one frame after the request.
 */
#include "game/pie/ImpactPush.h"

#include <algorithm>

#include "data/GameConstant.h"
#include "data/MasterData.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

namespace ImpactPush {

float Factor(float time_scale) {
    // Stays 0, which selects the minimum impact, when save data, master data or a row for the
    // level is absent.
    float a = 0.0f;
    if (SaveDataHolder::IsAvailable() && MasterDataManager::IsAvailable())
        if (const auto* table = MasterDataManager::instance()->Get<MasterData_PlayerStatusThrowPower>()) {
            const int level = SaveDataHolder::instance()->system_data.throw_power_level;
            for (const auto& row : table->Rows())
                if (row.level == static_cast<float>(level)) {
                    // Power 350 gives 0.25, a quarter of the way from minimum to maximum; powers
                    // below 100 turn negative and are clamped to 0.
                    a = static_cast<float>(row.power - 100) * 0.001f;
                    break;
                }
        }
    const GameSettings& settings = GameConstant::SettingsOrDefault();
    const float t = std::clamp(a, 0.0f, 1.0f);
    return time_scale * time_scale *
           (settings.PieHitImpactMin + (settings.PieHitImpactMax - settings.PieHitImpactMin) * t);
}

Kelvo::Routine AddForceDelayed(engine::Vec3 velocity, engine::Ref<engine::Rigidbody> other_rigidbody) {
    if (!other_rigidbody) co_return;
    co_yield nullptr;
    // The body may have been destroyed during the yielded frame, so it is fetched and tested
    // again.
    engine::Rigidbody* body = other_rigidbody.get();
    if (!body) co_return;
    const float k = Factor(body->world().time().timeScale());
    body->AddForce(velocity * k, engine::ForceMode::VelocityChange);
}

}  // namespace ImpactPush
