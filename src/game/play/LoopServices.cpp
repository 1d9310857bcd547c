#include "game/play/LoopServices.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Device.h"
#include "menus/Menu_Error.h"

using Kelvo::Routine;

namespace {
const char* AdsName(LoopServices::eAds type) {
    switch (type) {
        case LoopServices::eAds::InterstitialMovie: return "InterstitialMovie";
        case LoopServices::eAds::RewardedMovie: return "RewardedMovie";
        case LoopServices::eAds::RequestBannerLarge: return "RequestBannerLarge";
        case LoopServices::eAds::BannerSmall: return "BannerSmall";
    }
    return "?";
}
bool s_last_reward = false;
}  // namespace

bool LoopServices::CheckNetworkEnable() {
    return Menu_Error::isNetworkEnable ? Menu_Error::isNetworkEnable() : engine::Device::IsNetworkAvailable();
}

// Until the ad screen is in the resource pool, an advertisement is over at once and a
// rewarded one pays when there is a network, so the loop can be played through.
Routine LoopServices::OpenAds(eAds ads_type, bool is_fade) {
    (void)is_fade;
    if (ads_type == eAds::RewardedMovie) s_last_reward = CheckNetworkEnable();
    if (engine::World* world = engine::World::current())
        world->events().Emit("loop_ads", {{"type", AdsName(ads_type)}});
    co_return;
}

Routine LoopServices::CloseAds() {
    co_return;
}

bool LoopServices::GetIsAddReward() {
    return s_last_reward;
}

void LoopServices::TrackStageIn(int32_t level, int32_t stage) {
    if (engine::World* world = engine::World::current())
        world->events().Emit("loop_track", {{"what", "stage_in"}, {"level", level}, {"stage", stage}});
}

void LoopServices::TrackStageOut(int32_t level, int32_t stage) {
    if (engine::World* world = engine::World::current())
        world->events().Emit("loop_track", {{"what", "stage_out"}, {"level", level}, {"stage", stage}});
}

void LoopServices::TrackLevel(int32_t level) {
    if (engine::World* world = engine::World::current())
        world->events().Emit("loop_track", {{"what", "level"}, {"level", level}});
}

void LoopServices::PlayEffect(int32_t effect_id, engine::SceneObject* parent) {
    if (!parent) return;
    parent->world().events().Emit("loop_effect", {{"id", effect_id}});
}
