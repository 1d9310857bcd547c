#pragma once
// The ad mediation service as the game needs it: full-screen rewarded videos and
// interstitials. On this machine a simulator stands in for it (AdSimulator.h); a
// phone build supplies a class that talks to the real service instead.
#include <string>
#include <vector>

#include "ads/NotificationHub.h"

namespace ads {

enum class eMediationEvent : int {
    RewardedVideoAdOpened,
    RewardedVideoAdClosed,
    RewardedVideoAvailabilityChanged,
    RewardedVideoAdStarted,
    RewardedVideoAdEnded,
    RewardedVideoAdRewarded,
    RewardedVideoAdShowFailed,
    RewardedVideoAdClicked,
    InterstitialAdReady,
    InterstitialAdLoadFailed,
    InterstitialAdShowSucceeded,
    InterstitialAdShowFailed,
    InterstitialAdClicked,
    InterstitialAdOpened,
    InterstitialAdClosed,
    InterstitialAdRewarded,
    Max,
};

struct MediationEvent {
    eMediationEvent kind = eMediationEvent::Max;
    bool available = false;  // availability changes
    std::string text;        // the placement of a reward or click, the error of a failure
};

using MediationNotifications =
    NotificationHub<eMediationEvent, MediationEvent, static_cast<size_t>(eMediationEvent::Max)>;

class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    // Handlers are added on the logic thread; the service posts from wherever it runs.
    MediationNotifications& notifications() { return notifications_; }

    virtual void SetClientSideCallbacks(bool is_client_side) = 0;
    virtual void SetUserId(const std::string& user_id) = 0;
    virtual void Init(const std::string& app_key, const std::vector<std::string>& ad_units) = 0;
    virtual void OnApplicationPause(bool is_paused) = 0;
    virtual void SetConsent(bool is_consent) = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual bool IsRewardedVideoPlacementCapped(const std::string& placement) = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsInterstitialPlacementCapped(const std::string& placement) = 0;
    virtual void ShowInterstitial() = 0;

    // Once a frame on the logic thread with the real seconds since the last call.
    // A service that works on threads of its own has nothing to do here.
    virtual void Poll(float real_delta) { (void)real_delta; }

protected:
    MediationNotifications notifications_;
};

}  // namespace ads
