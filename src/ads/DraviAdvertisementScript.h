#pragma once
// The object the game drives ads through: starts both services, shows and
// removes banners, shows rewarded videos and interstitials, and keeps the
// three flags the ad screen polls.
//
// Every show gets an id. A reward counts for the show whose opened
// notification came last, and only while that show has not been settled by
// EndShow; a reward that comes later is dropped, never credited to a later show.
#include <memory>
#include <string>

#include "ads/AdMediationService.h"
#include "ads/BannerService.h"
#include "ads/DraviAdvertisement.h"

namespace DRAVI::ADS {

class DraviAdvertisementScript {
public:
    enum class eShowKind { None, Rewarded, Interstitial };

    // With the services of this build.
    DraviAdvertisementScript();
    // With the given services (tests).
    DraviAdvertisementScript(std::unique_ptr<ads::AdMediationService> mediation,
                             std::unique_ptr<ads::BannerService> banner);
    ~DraviAdvertisementScript();
    DraviAdvertisementScript(const DraviAdvertisementScript&) = delete;
    DraviAdvertisementScript& operator=(const DraviAdvertisementScript&) = delete;

    // Starts both services. Without a readable data file nothing is started and
    // the script stays off: nothing is ever ready and banners do nothing.
    void Initialize();
    bool isEnabled() const { return _is_enabled; }

    void RequestBannerSmall();
    void RequestBannerLarge();
    void DestoryBanner();

    bool IsRewardedVideoReady();
    void ShowRewardedVideoButtonClicked();
    void LoadInterstitialButtonClicked();
    bool IsInterstitialReady();
    void ShowInterstitialButtonClicked();

    bool GetIsAddReward() const { return _is_add_reward; }
    void SetAddReward(bool is_status) { _is_add_reward = is_status; }
    bool IsPlayMovie() const { return _is_play_movie; }
    bool IsOpenBannar() const { return _is_open_bannar; }

    // The interstitial asked for last could not be loaded.
    bool IsInterstitialLoadFailed() const { return _is_interstitial_load_failed; }

    // Once a frame on the logic thread: lets the services run, then handles what they reported.
    void Update(float real_delta);

    // The running show (0 when none) and its kind.
    int currentShowId() const { return _open_show; }
    eShowKind currentShowKind() const { return _open_kind; }
    // Settles the running show: from now on a reward for it is dropped. A show
    // given up on (`is_given_up`, its wait timed out) counts as not watched.
    void EndShow(bool is_given_up = false);

private:
    void RequestBanner(DRAVI::Advertisement::BannerType type, ads::eAdSize size, ads::eAdPosition position);
    void InitializeVideo();
    void StartShow(eShowKind kind);
    void OnOpened();
    void OnClosed();
    void OnRewarded();
    void OnShowFailed(const std::string& error);

    std::unique_ptr<ads::AdMediationService> _mediation;
    std::unique_ptr<ads::BannerService> _banner;

public:
    // Declared after the services, so it goes before them.
    std::unique_ptr<DRAVI::Advertisement::Banner::DraviBannerView> bannerView;
    ads::BannerAdRequest adRequest;

private:
    bool _is_play_movie = false;
    bool _is_open_bannar = false;
    bool _is_add_reward = false;
    bool _is_enabled = false;
    bool _is_initialized = false;
    bool _is_interstitial_load_failed = false;
    const char* _banner_kind = "";
    int _next_show = 1;
    int _open_show = 0;
    int _bracket_show = 0;
    eShowKind _open_kind = eShowKind::None;
};

}  // namespace DRAVI::ADS
