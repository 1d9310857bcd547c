#include "game/pickup/CoinObject.h"

#include <algorithm>
#include <limits>

#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "game/pickup/EffectPlayer.h"
#include "game/pickup/PickupLinks.h"
#include "menus/Vibration.h"

namespace {

void GatherTweens(engine::SceneObject& object, Kelvo::TweenList& tweens) {
    if (!tweens.empty()) return;
    std::vector<Kelvo::Tween*> found;
    object.GetComponentsInChildren<Kelvo::Tween>(found, true);
    for (Kelvo::Tween* tween : found) tweens.emplace_back(tween);
}

// Its idle motion (spin, bob, glint) is the "start" group; anything else waits.
void StartIdle(const Kelvo::TweenList& tweens) {
    Kelvo::TweenUtility::Pause(tweens);
    Kelvo::TweenUtility::PlayForward(tweens, "start");
}

// A small pop where the pickup was; the pickup itself is gone at once.
void PlayPop(engine::Transform& where, eEffect effect) {
    if (auto pop = EffectPlayer::Create(effect, nullptr, where.position())) Kelvo::Co::Run(pop->Play());
}

// Stage tallies stop at the most the bank can hold, like the bank itself, and never wrap around.
int32_t AddCapped(int32_t total, int32_t gain, int32_t max) {
    const int64_t sum = static_cast<int64_t>(total) + gain;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::max(0, max)));
}

}  // namespace

void CoinObject::Awake() {
    GatherTweens(sceneObject(), _tweens);
}
void CoinObject::Start() {
    StartIdle(_tweens);
}

void CoinObject::OnTriggerEnter(engine::Collider&) {
    // Collected once: a disabled coin also counts as taken for the bonus stage.
    setEnabled(false);
    sceneObject().SetActive(false);
    int stage_coins = 0, counter = 0;
    if (SaveDataHolder::IsAvailable()) {
        SystemSaveData& save = SaveDataHolder::instance()->system_data;
        const int32_t max = GameConstant::SettingsOrDefault().MaxCoinNum;
        save.coinInCurrentStage = AddCapped(save.coinInCurrentStage, _gain_coin_num, max);
        stage_coins = save.coinInCurrentStage;
        counter = AddCapped(save.coinInCurrentLevel, save.coinInCurrentStage, max);
        PickupLinks::ShowCoinNum(counter);
    }
    Vibration::Light();
    PlayPop(transform(), eEffect::O_CoinGet);
    world().events().Emit("coin_picked", {{"stage_coins", stage_coins}, {"counter", counter}});
}

void KeyObject::Awake() {
    GatherTweens(sceneObject(), _tweens);
}
void KeyObject::Start() {
    StartIdle(_tweens);
}

void KeyObject::OnTriggerEnter(engine::Collider&) {
    setEnabled(false);
    sceneObject().SetActive(false);
    int stage_keys = 0, counter = 0;
    if (SaveDataHolder::IsAvailable()) {
        SystemSaveData& save = SaveDataHolder::instance()->system_data;
        const int32_t max = GameConstant::SettingsOrDefault().MaxRareCoinNum;
        save.rareCoinInCurrentStage = AddCapped(save.rareCoinInCurrentStage, 1, max);
        stage_keys = save.rareCoinInCurrentStage;
        // The keys held, those of the level's earlier stages and this stage's.
        counter = AddCapped(save.rareCoinInCurrentStage, save.rare_coin + save.rareCoinInCurrentLevel, max);
        PickupLinks::ShowKeyNum(counter, true);
    }
    Vibration::Medium();
    PlayPop(transform(), eEffect::O_KeyGet);
    world().events().Emit("key_picked", {{"stage_keys", stage_keys}, {"counter", counter}});
}
