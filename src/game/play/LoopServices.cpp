/*
 * Forwards the level loop's requests to the ad screen, the attribution reporter and the effect
 * player. The ad calls rent the screen through one helper that may return null, and each caller
 * then carries on without it.
 */
#include "game/play/LoopServices.h"

#include "ads/AttributionReporter.h"
#include "ads/Menu_Ads.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "game/pickup/EffectPlayer.h"

using Kelvo::Routine;

namespace {
// The ad screen without a log line when the pool has none (screens tested on their own).
Menu_Ads* Ads() {
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    return pack && pack->FindPool(Menu_Ads::kPoolName) ? Menu_Ads::Rent() : nullptr;
}
}  // namespace

bool LoopServices::CheckNetworkEnable() {
    return Menu_Ads::CheckNetworkEnable();
}

Routine LoopServices::OpenAds(Menu_Ads::eAdsType ads_type, bool is_fade) {
    // With no ad screen the routine ends without yielding, so a caller waiting on it is not held
    // up.
    if (Menu_Ads* ads = Ads()) co_yield ads->Open(ads_type, is_fade);
}

Routine LoopServices::CloseAds() {
    if (Menu_Ads* ads = Ads()) co_yield ads->Close();
}

bool LoopServices::GetIsAddReward() {
    Menu_Ads* ads = Ads();
    // No ad screen counts as no reward.
    return ads && ads->GetIsAddReward();
}

void LoopServices::TrackStageIn(int32_t level, int32_t stage) {
    AttributionReporter::TrackStageIn(level, stage);
}

void LoopServices::TrackStageOut(int32_t level, int32_t stage) {
    AttributionReporter::TrackStageOut(level, stage);
}

void LoopServices::TrackLevel(int32_t level) {
    AttributionReporter::TrackLevel(level);
}

void LoopServices::PlayEffect(int32_t effect_id, engine::SceneObject* parent) {
    if (!parent) return;
    // The effect runs as its own routine, so this call returns without waiting for it to end; an
    // effect that could not be created is skipped.
    if (auto effect = EffectPlayer::Create(effect_id, &parent->transform())) Kelvo::Co::Run(effect->Play());
}
