#pragma once
// The ad mediation service as the game needs it: full-screen rewarded videos and
// interstitials. On this machine a simulator stands in for it (AdSimulator.h); a
// phone build supplies a class that talks to the real service instead.
#include <optional>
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
    // The per-instance forms, which name the ad instance they are about.
    RewardedVideoAdOpenedDemandOnly,
    RewardedVideoAdClosedDemandOnly,
    RewardedVideoAvailabilityChangedDemandOnly,
    RewardedVideoAdRewardedDemandOnly,
    RewardedVideoAdShowFailedDemandOnly,
    RewardedVideoAdClickedDemandOnly,
    InterstitialAdReadyDemandOnly,
    InterstitialAdLoadFailedDemandOnly,
    InterstitialAdShowSucceededDemandOnly,
    InterstitialAdShowFailedDemandOnly,
    InterstitialAdClickedDemandOnly,
    InterstitialAdOpenedDemandOnly,
    InterstitialAdClosedDemandOnly,
    Max,
};

struct MediationEvent {
    eMediationEvent kind = eMediationEvent::Max;
    bool available = false;   // availability changes
    std::string text;         // the placement of a reward or click, the error of a failure
    std::string instance_id;  // the per-instance forms only
};

// A placement as the service has it configured.
struct AdPlacement {
    std::string name;
    std::string reward_name;
    int reward_amount = 0;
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

    virtual std::optional<AdPlacement> GetPlacement(const std::string& placement) = 0;

    // Per-instance ads. The game uses none; a service without them answers "not ready" and fails shows.
    virtual bool IsDemandOnlyRewardedVideoAvailable(const std::string& instance_id) {
        (void)instance_id;
        return false;
    }
    virtual void ShowDemandOnlyRewardedVideo(const std::string& instance_id) {
        PostForInstance(eMediationEvent::RewardedVideoAdShowFailedDemandOnly, instance_id,
                        "no per-instance ads");
    }
    virtual void LoadDemandOnlyInterstitial(const std::string& instance_id) {
        PostForInstance(eMediationEvent::InterstitialAdLoadFailedDemandOnly, instance_id,
                        "no per-instance ads");
    }
    virtual bool IsDemandOnlyInterstitialReady(const std::string& instance_id) {
        (void)instance_id;
        return false;
    }
    virtual void ShowDemandOnlyInterstitial(const std::string& instance_id) {
        PostForInstance(eMediationEvent::InterstitialAdShowFailedDemandOnly, instance_id,
                        "no per-instance ads");
    }

    // Once a frame on the logic thread with the real seconds since the last call.
    // A service that works on threads of its own has nothing to do here.
    virtual void Poll(float real_delta) { (void)real_delta; }

protected:
    void PostForInstance(eMediationEvent kind, std::string instance_id, std::string text) {
        MediationEvent event;
        event.kind = kind;
        event.instance_id = std::move(instance_id);
        event.text = std::move(text);
        notifications_.Post(std::move(event));
    }

    MediationNotifications notifications_;
};

}  // namespace ads
