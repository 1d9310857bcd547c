#pragma once
// The narrow front of the two outside ad services: static pass-throughs to the
// mediation service (rewarded videos, interstitials) and the banner service,
// and the data file with the app's identifiers at both.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdMediationService.h"
#include "ads/BannerService.h"

namespace DRAVI::Advertisement {

enum class BannerType { BANNER = 0, RECTANGLE = 1 };

struct DraviAdvertisementData {
    std::string Android_Banner_AppliId;
    std::string Android_Banner_UnitId_Banner;
    std::string Android_Banner_UnitId_Rectangle;
    std::string Android_Video_UnitId;
};

class DraviAdvertisementDataHandler {
public:
    // A text resource packed with the application (content/Resources/<name>.json).
    static constexpr const char* JsonDataFileName = "DRAVI/DraviAdvertisementData";
    // None until loaded, and when the file is missing or unreadable.
    static inline std::optional<DraviAdvertisementData> advertisementData;

    // Reads and parses the data file from the content folder; false (with one
    // log line) when it is missing or unreadable.
    static bool LoadAppToken();
    static bool LoadAppToken(const std::string& content_dir);
    // The same from a text already read; `where` names it in the log.
    static bool Parse(const std::string& text, const std::string& where);

    static std::string GetBannerAppId();
    static std::optional<std::string> GetBannerId(BannerType banner_type);
    static std::string GetVideoId();
};

}  // namespace DRAVI::Advertisement

namespace DRAVI::Advertisement::Video {

// Every operation forwards to the mediation service in use, or answers none without one.
class DraviVideoHandler {
public:
    // The service behind the pass-throughs (none: every operation does nothing).
    static void Use(ads::AdMediationService* service) { _service = service; }
    static ads::AdMediationService* service() { return _service; }

    static void VideoInit();
    static void VideoInit(const std::string& appkey, const std::string& unitid);
    static void VideoInit(const std::string& appkey, const std::vector<std::string>& unitids);
    static void SetUserId(const std::string& userid);
    static void SetClientSideCallbacks(bool isclientsidecallback);
    static void OnApplicationPause(bool isPaused);
    static void SetConsent(bool isConsent);
    static bool IsRewardReady();
    static void ShowReward();
    static bool IsRewardedVideoAvailable();
    static bool IsRewardedVideoPlacementCapped(const std::string& placementName);
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static bool IsInterstitialPlacementCapped(const std::string& placementName);
    static std::optional<ads::AdPlacement> GetPlacement(const std::string& placementname);
    static bool IsDemandOnlyRewardReady(const std::string& instanceid);
    static void ShowDemandOnlyReward(const std::string& placementname);
    static void LoadDemandOnlyInterstitial(const std::string& placementname);
    static bool IsDemandOnlyInterstitialReady(const std::string& instanceid);
    static void ShowDemandOnlyInterstitial(const std::string& placementname);

private:
    static inline ads::AdMediationService* _service = nullptr;
};

// Registration of the rewarded-video notifications; handlers run on the logic thread.
class DraviRewardCallBack {
public:
    using Action = std::function<void()>;
    using TextAction = std::function<void(const std::string&)>;
    static void SetOnRewardedVideoAdOpenedEvent(Action onActionResult);
    static void SetOnRewardedVideoAdClosedEvent(Action onActionResult);
    static void SetOnRewardedVideoAdStartedEvent(Action onActionResult);
    static void SetOnRewardedVideoAdEndedEvent(Action onActionResult);
    static void SetOnRewardedVideoAvailabilityChangedEvent(std::function<void(bool)> onActionResult);
    static void SetOnRewardedVideoAdRewardedEvent(TextAction onActionResult);    // the placement
    static void SetOnRewardedVideoAdClickedEvent(TextAction onActionResult);     // the placement
    static void SetOnRewardedVideoAdShowFailedEvent(TextAction onActionResult);  // the error

    // The per-instance forms: the instance id, and the value of the plain form where it has one.
    using InstanceAction = std::function<void(const std::string& instance_id)>;
    using InstanceTextAction = std::function<void(const std::string& instance_id, const std::string&)>;
    static void SetOnRewardedVideoAdOpenedDemandOnlyEvent(InstanceAction onActionResult);
    static void SetOnRewardedVideoAdClosedDemandOnlyEvent(InstanceAction onActionResult);
    static void SetonRewardedVideoAvailabilityChangedDemandOnlyEvent(
        std::function<void(const std::string& instance_id, bool)> onActionResult);
    static void SetOnRewardedVideoAdRewardedDemandOnlyEvent(InstanceTextAction onActionResult);
    static void SetOnRewardedVideoAdShowFailedDemandOnlyEvent(InstanceTextAction onActionResult);
    static void SetOnRewardedVideoAdClickedDemandOnlyEvent(InstanceTextAction onActionResult);
};

class DraviInterstitialCallBack {
public:
    using Action = std::function<void()>;
    using TextAction = std::function<void(const std::string&)>;
    static void SetOnInterstitialAdReadyEvent(Action onActionResult);
    static void SetOnInterstitialAdShowSucceededEvent(Action onActionResult);
    static void SetOnInterstitialAdClickedEvent(Action onActionResult);
    static void SetOnInterstitialAdOpenedEvent(Action onActionResult);
    static void SetOnInterstitialAdClosedEvent(Action onActionResult);
    static void SetOnInterstitialAdRewardedEvent(Action onActionResult);
    static void SetOnInterstitialAdLoadFailedEvent(TextAction onActionResult);  // the error
    static void SetOnInterstitialAdShowFailedEvent(TextAction onActionResult);  // the error

    using InstanceAction = std::function<void(const std::string& instance_id)>;
    using InstanceTextAction = std::function<void(const std::string& instance_id, const std::string& error)>;
    static void SetOnInterstitialAdReadyDemandOnlyEvent(InstanceAction onActionResult);
    static void SetOnInterstitialAdLoadFailedDemandOnlyEvent(InstanceTextAction onActionResult);
    static void SetOnInterstitialAdShowSucceededDemandOnlyEvent(InstanceAction onActionResult);
    static void SetOnInterstitialAdShowFailedDemandOnlyEvent(InstanceTextAction onActionResult);
    static void SetOnInterstitialAdClickedDemandOnlyEvent(InstanceAction onActionResult);
    static void SetOnInterstitialAdOpenedDemandOnlyEvent(InstanceAction onActionResult);
    static void SetOnInterstitialAdClosedDemandOnlyEvent(InstanceAction onActionResult);
};

}  // namespace DRAVI::Advertisement::Video

namespace DRAVI::Advertisement::Banner {

class DraviBannerHandler {
public:
    static void Use(ads::BannerService* service) { _service = service; }
    static ads::BannerService* service() { return _service; }

    // Loads the data file, then starts the banner service with its app id; false
    // when there is no data file (the service is not started).
    static bool BannerInit();
    static void BannerInit(const std::string& unitId);

private:
    static inline ads::BannerService* _service = nullptr;
};

// One banner at the banner service. Without a service it does nothing.
class DraviBannerView {
public:
    DraviBannerView(const std::string& adUnitId, ads::eAdSize size, ads::eAdPosition position);
    DraviBannerView(const std::string& adUnitId, ads::eAdSize size, int x, int y);
    ~DraviBannerView();
    DraviBannerView(const DraviBannerView&) = delete;
    DraviBannerView& operator=(const DraviBannerView&) = delete;

    void OnAdLoaded(std::function<void()> handler);
    void OnAdFailedToLoad(std::function<void(const std::string&)> handler);
    void OnAdOpening(std::function<void()> handler);
    void OnAdClosed(std::function<void()> handler);
    void OnAdLeavingApplication(std::function<void()> handler);

    void LoadAd(const ads::BannerAdRequest& request);
    void Destroy();
    // Runs the handlers of what the service reported since the last call (logic thread).
    void DispatchNotifications();

private:
    std::unique_ptr<ads::BannerView> _view;
};

}  // namespace DRAVI::Advertisement::Banner

namespace DRAVI::Advertisement::Utility {

class AdvertisementUtility {
public:
    // 32 lower-case hexadecimal digits of the MD5 digest of the text's bytes.
    static std::string CreateMd5Sum(const std::string& strToEncrypt);
};

}  // namespace DRAVI::Advertisement::Utility
