/*
 * Runs the game's banners, rewarded videos and interstitials, and turns what the services report
 * into flags and a show id that callers poll. Initialize comes first: it hands the two owned
 * services to the static handlers, has the data file read and registers the video callbacks.
 * Update then polls the services each frame and dispatches their notifications to those callbacks.
 * A full-screen show starts in StartShow and is settled by EndShow; the closed notification only
 * stops the playing flag, so a reward can still be counted in between.
 */
#include "ads/DraviAdvertisementScript.h"

#include "ads/AdServiceFactory.h"
#include "engine/EventLog.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Device.h"

namespace DRAVI::ADS {

using DRAVI::Advertisement::BannerType;
using DRAVI::Advertisement::DraviAdvertisementDataHandler;
using DRAVI::Advertisement::Banner::DraviBannerHandler;
using DRAVI::Advertisement::Banner::DraviBannerView;
using DRAVI::Advertisement::Video::DraviInterstitialCallBack;
using DRAVI::Advertisement::Video::DraviRewardCallBack;
using DRAVI::Advertisement::Video::DraviVideoHandler;

namespace {

// The event is dropped when there is no current world.
void Emit(std::string_view event, std::initializer_list<engine::EventLog::Field> fields) {
    if (engine::World* world = engine::World::current()) world->events().Emit(event, fields);
}

// Whatever is not Rewarded reads as "interstitial", None included, so ask only while a show is
// open.
const char* KindName(DraviAdvertisementScript::eShowKind kind) {
    return kind == DraviAdvertisementScript::eShowKind::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace

DraviAdvertisementScript::DraviAdvertisementScript()
    : DraviAdvertisementScript(ads::MakeAdMediationService(), ads::MakeBannerService()) {}

// Takes ownership of both services but starts neither; that waits for Initialize.
DraviAdvertisementScript::DraviAdvertisementScript(std::unique_ptr<ads::AdMediationService> mediation,
                                                   std::unique_ptr<ads::BannerService> banner)
    : _mediation(std::move(mediation)), _banner(std::move(banner)) {}

// The banner view goes first, while its service still exists. The static handlers are cleared only
// if they still point at this object's services, so destroying an old script does not unplug a
// newer one that has called Initialize since.
DraviAdvertisementScript::~DraviAdvertisementScript() {
    bannerView.reset();
    if (DraviVideoHandler::service() == _mediation.get()) DraviVideoHandler::Use(nullptr);
    if (DraviBannerHandler::service() == _banner.get()) DraviBannerHandler::Use(nullptr);
}

void DraviAdvertisementScript::Initialize() {
    // The flag is set before the data file is tried, so a start that failed for want of the file
    // is not tried again by a later call.
    if (_is_initialized) return;
    _is_initialized = true;
    DraviVideoHandler::Use(_mediation.get());
    DraviBannerHandler::Use(_banner.get());

    // The data file is read here, before either service starts; without it both stay off.
    if (!DraviBannerHandler::BannerInit()) return;
    _is_enabled = true;

    adRequest = ads::BannerAdRequest{};  // born 1 January 1980, gender value 1; no test devices or keywords
    InitializeVideo();
}

// The handlers capture this and change its flags directly, so they must not run after the script
// is gone.
void DraviAdvertisementScript::InitializeVideo() {
    DraviVideoHandler::SetClientSideCallbacks(true);
    engine::World* world = engine::World::current();
    // The device id goes to the service and nowhere else: never into a log or an event.
    DraviVideoHandler::SetUserId(engine::Device::DeviceId(world ? world->paths().privateDir : std::string()));
    DraviVideoHandler::VideoInit();

    DraviRewardCallBack::SetOnRewardedVideoAdOpenedEvent([this] { OnOpened(); });
    DraviRewardCallBack::SetOnRewardedVideoAdClosedEvent([this] { OnClosed(); });
    DraviRewardCallBack::SetOnRewardedVideoAvailabilityChangedEvent([](bool) {});
    DraviRewardCallBack::SetOnRewardedVideoAdStartedEvent([] {});
    DraviRewardCallBack::SetOnRewardedVideoAdEndedEvent([] {});
    DraviRewardCallBack::SetOnRewardedVideoAdRewardedEvent([this](const std::string&) { OnRewarded(); });
    DraviRewardCallBack::SetOnRewardedVideoAdShowFailedEvent(
        [this](const std::string& e) { OnShowFailed(e); });
    DraviRewardCallBack::SetOnRewardedVideoAdClickedEvent([](const std::string&) {});
    // Together with the load-failed handler below, this keeps the flag that lets a caller waiting
    // for an interstitial stop early instead of running into its timeout.
    DraviInterstitialCallBack::SetOnInterstitialAdReadyEvent(
        [this] { _is_interstitial_load_failed = false; });
    DraviInterstitialCallBack::SetOnInterstitialAdLoadFailedEvent(
        [this](const std::string&) { _is_interstitial_load_failed = true; });
    DraviInterstitialCallBack::SetOnInterstitialAdShowSucceededEvent([] {});
    DraviInterstitialCallBack::SetOnInterstitialAdShowFailedEvent(
        [this](const std::string& e) { OnShowFailed(e); });
    DraviInterstitialCallBack::SetOnInterstitialAdClickedEvent([] {});
    DraviInterstitialCallBack::SetOnInterstitialAdOpenedEvent([this] { OnOpened(); });
    DraviInterstitialCallBack::SetOnInterstitialAdClosedEvent([this] { OnClosed(); });
    DraviInterstitialCallBack::SetOnInterstitialAdRewardedEvent([] {});
}

// ---- banners ----

void DraviAdvertisementScript::RequestBannerSmall() {
    RequestBanner(BannerType::BANNER, ads::eAdSize::Banner, ads::eAdPosition::Bottom);
}

void DraviAdvertisementScript::RequestBannerLarge() {
    RequestBanner(BannerType::RECTANGLE, ads::eAdSize::MediumRectangle, ads::eAdPosition::Center);
}

// Replaces whatever banner is up. The old one is removed even when the script is disabled, and its
// event is sent before _banner_kind is overwritten, so a change from small to large logs "small"
// as removed and then "large" as requested.
void DraviAdvertisementScript::RequestBanner(BannerType type, ads::eAdSize size, ads::eAdPosition position) {
    _is_open_bannar = false;
    if (bannerView) {
        bannerView.reset();
        Emit("banner", {{"kind", _banner_kind}, {"state", "removed"}});
    }
    if (!_is_enabled) return;
    _banner_kind = type == BannerType::BANNER ? "small" : "large";
    // A missing unit id becomes an empty text here, so the view is still created and the request
    // still made.
    bannerView = std::make_unique<DraviBannerView>(
        DraviAdvertisementDataHandler::GetBannerId(type).value_or(""), size, position);
    // The handlers keep their own copy of the pointer, so their events name the banner they were
    // set for even after _banner_kind changes. It points at a string literal and so stays valid.
    const char* kind = _banner_kind;
    bannerView->OnAdLoaded([this, kind] {
        _is_open_bannar = true;
        Emit("banner", {{"kind", kind}, {"state", "loaded"}});
    });
    bannerView->OnAdFailedToLoad([kind](const std::string&) {
        Emit("banner", {{"kind", kind}, {"state", "failed"}});
    });
    bannerView->OnAdOpening([] {});
    bannerView->OnAdClosed([] {});
    bannerView->OnAdLeavingApplication([] {});
    // Sent before LoadAd, and after the handlers are set, so "requested" comes ahead of "loaded"
    // or "failed" and no result arrives without a handler.
    Emit("banner", {{"kind", kind}, {"state", "requested"}});
    bannerView->LoadAd(adRequest);
}

void DraviAdvertisementScript::DestoryBanner() {
    // A banner that failed to load still has its view, so it too is reported as removed. With no
    // view, only the flag is reset.
    if (bannerView) {
        bannerView.reset();
        Emit("banner", {{"kind", _banner_kind}, {"state", "removed"}});
    }
    _is_open_bannar = false;
}

// ---- full-screen ads ----

bool DraviAdvertisementScript::IsRewardedVideoReady() {
    return _is_enabled && DraviVideoHandler::IsRewardReady();
}

void DraviAdvertisementScript::ShowRewardedVideoButtonClicked() {
    // When nothing is ready no show is started and IsPlayMovie does not turn true, so a caller
    // must not count on a show after this call.
    if (!IsRewardedVideoReady()) return;
    // The show must be open before the service is asked, so that its notifications find an id to
    // belong to.
    StartShow(eShowKind::Rewarded);
    DraviVideoHandler::ShowReward();
}

void DraviAdvertisementScript::LoadInterstitialButtonClicked() {
    if (!_is_enabled) return;
    // Cleared before the load, so a failure seen afterwards is not left over from an earlier
    // request.
    _is_interstitial_load_failed = false;
    DraviVideoHandler::LoadInterstitial();
}

bool DraviAdvertisementScript::IsInterstitialReady() {
    return _is_enabled && DraviVideoHandler::IsInterstitialReady();
}

void DraviAdvertisementScript::ShowInterstitialButtonClicked() {
    if (!IsInterstitialReady()) return;
    StartShow(eShowKind::Interstitial);
    DraviVideoHandler::ShowInterstitial();
}

void DraviAdvertisementScript::StartShow(eShowKind kind) {
    // A show that was never settled (its caller went away) is settled now, so its reward cannot reach this
    // one.
    if (_open_show != 0) EndShow(true);
    // Ids count up from 1 and 0 means no show, so an id is not used again for a later show.
    _open_show = _next_show++;
    _open_kind = kind;
    // Set before the opened notification comes, so a waiting caller sees the show at once.
    _is_play_movie = true;
    Emit("ad_show", {{"kind", KindName(kind)}, {"show", _open_show}});
}

// Safe to call twice: with no show open it returns at once. Giving up also clears the playing flag
// and, for a rewarded video, a reward already noted. Otherwise _is_add_reward keeps its value, so
// the caller can read it after the show is settled.
void DraviAdvertisementScript::EndShow(bool is_given_up) {
    if (_open_show == 0) return;
    if (is_given_up) {
        _is_play_movie = false;
        if (_open_kind == eShowKind::Rewarded) _is_add_reward = false;
    }
    // Worked out after the give-up branch, so an abandoned video reports false. The kind is tested
    // as well because the flag may still be set from an earlier video when an interstitial ends.
    const bool rewarded = _open_kind == eShowKind::Rewarded && _is_add_reward;
    Emit("ad_close", {{"kind", KindName(_open_kind)}, {"show", _open_show}, {"rewarded", rewarded}});
    _open_show = 0;
    _open_kind = eShowKind::None;
}

void DraviAdvertisementScript::OnOpened() {
    // Remembers which show the opened ad belongs to; OnRewarded compares it with the running one.
    // An ad that opens when no show is running stores 0, and a reward after it is dropped.
    _bracket_show = _open_show;
    // An ad given up on may still open late; nobody waits for it, so it marks nothing as playing.
    if (_open_show != 0) _is_play_movie = true;
}

void DraviAdvertisementScript::OnClosed() {
    // The show id stays open on purpose: a reward may come after the close and counts until
    // EndShow.
    _is_play_movie = false;
}

void DraviAdvertisementScript::OnRewarded() {
    // If show 4 opened and was given up, and show 5 has started but not opened, _bracket_show is 4
    // and _open_show is 5, so a late reward for 4 is not credited to 5. Once 5 opens, both are 5
    // and its reward counts.
    if (_bracket_show != 0 && _bracket_show == _open_show && _open_kind == eShowKind::Rewarded) {
        _is_add_reward = true;
        return;
    }
    engine::Log::Info("ads: a reward came for a video already settled; not credited");
}

void DraviAdvertisementScript::OnShowFailed(const std::string& error) {
    engine::Log::Info("ads: the show failed (", error, ")");
    // No closed notification follows a failed show: release whoever waits for it.
    if (_open_show != 0) _is_play_movie = false;
}

void DraviAdvertisementScript::Update(float real_delta) {
    if (_mediation) {
        // Polling comes before dispatching, so what the service queues during the poll can be
        // handled in the same frame. The banner below follows the same order.
        _mediation->Poll(real_delta);
        _mediation->notifications().Dispatch();
    }
    if (_banner) _banner->Poll(real_delta);
    if (bannerView) bannerView->DispatchNotifications();
}

}  // namespace DRAVI::ADS
