#pragma once
// The level loop's calls into the ad screen and the attribution reporter, kept
// in one place: the screens of the loop ask here, and this file alone knows how
// those services are reached.
#include <cstdint>

#include "ads/Menu_Ads.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

class LoopServices {
public:
    static bool CheckNetworkEnable();
    // Shows the advertisement or banner and finishes when the ad screen has.
    static Kelvo::Routine OpenAds(Menu_Ads::eAdsType ads_type, bool is_fade = false);
    // Removes the banner.
    static Kelvo::Routine CloseAds();
    // Whether the last rewarded advertisement was watched to its reward.
    static bool GetIsAddReward();

    static void TrackStageIn(int32_t level, int32_t stage);
    static void TrackStageOut(int32_t level, int32_t stage);
    static void TrackLevel(int32_t level);

    // A pooled visual effect by id under the object.
    static void PlayEffect(int32_t effect_id, engine::SceneObject* parent);
};
