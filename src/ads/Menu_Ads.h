#pragma once
// The game's single entry point to advertising, on the pooled object
// "Ads_manager". Every screen rents it and runs Open for a banner, an
// interstitial or a rewarded video; for a rewarded video it then asks
// GetIsAddReward() whether to grant the reward.
//
// Open checks the network, mutes the music while a full-screen ad plays, waits
// until the ad has closed and opens the error dialog when an ad cannot be
// shown. No wait lasts for ever: an interstitial that does not become ready
// within _READY_WAIT_SEC is skipped, a show that does not end within
// _MOVIE_WAIT_SEC is given up (and counts as not watched), and a reward that
// comes after the close still counts when it comes within _LATE_REWARD_WAIT_SEC.
#include <memory>

#include "ads/DraviAdvertisementScript.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

class Menu_Ads : public engine::Component {
public:
    static constexpr const char* kPoolName = "Ads_manager";
    static constexpr float _READY_WAIT_SEC = 10.0f;
    static constexpr float _MOVIE_WAIT_SEC = 120.0f;
    static constexpr float _LATE_REWARD_WAIT_SEC = 1.0f;

    enum class eAdsType : int {
        BannerSmall = 0,
        RequestBannerLarge = 1,
        InterstitialMovie = 2,
        RewardedMovie = 3,
        Max = 4
    };

    std::unique_ptr<DRAVI::ADS::DraviAdvertisementScript> _dravi;

    const char* typeName() const override { return "Menu_Ads"; }
    void OnDestroy() override;

    // The pooled instance (every rent gives the same one), or none with a log line.
    static Menu_Ads* Rent();

    // The facade, made and started on first use.
    DRAVI::ADS::DraviAdvertisementScript& _CheckDRAVI();
    // Gives the facade to use instead of this build's services (tests); before the first use.
    void UseDRAVI(std::unique_ptr<DRAVI::ADS::DraviAdvertisementScript> dravi);

    static bool CheckNetworkEnable();

    Kelvo::Routine Open(eAdsType ads_type, bool is_fade);
    // Removes the banner; completes at once.
    Kelvo::Routine Close();
    // Until no full-screen ad plays; at least one frame, at most _MOVIE_WAIT_SEC.
    Kelvo::Routine _WaitMovie();

    bool GetIsAddReward();
    bool GetIsOpenBannar();

private:
    Kelvo::Routine _Pump();
    Kelvo::Routine _OpenInterstitial();
    Kelvo::Routine _OpenRewarded(bool is_fade);

    Kelvo::Routine _pump;
    bool _is_network_enable = true;
    bool _is_movie_given_up = false;
};
