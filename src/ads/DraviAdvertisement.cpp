/*
 * Loads the advertisement identifiers from a JSON file and puts thin static wrappers over the
 * installed mediation and banner services. The identifiers live in one shared optional that the
 * banner and video setup read, so a load has to succeed before either asks for its ids. Video
 * calls and callback registrations go straight to the current service; without one they do
 * nothing, or answer false or nullopt, and nothing is queued for a service installed later. A
 * banner view instead takes its own view from the banner service when it is constructed and keeps
 * it until Destroy. A separate helper turns a string into its MD5 hex digest.
 */
#include "ads/DraviAdvertisement.h"

#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/World.h"

namespace DRAVI::Advertisement {

// With no current world the directory is empty, so the path becomes a relative one starting at
// "Resources" and is looked up from the working directory.
bool DraviAdvertisementDataHandler::LoadAppToken() {
    engine::World* world = engine::World::current();
    return LoadAppToken(world ? world->paths().contentDir : std::string());
}

// Reads the whole file into memory and leaves the checking to Parse; the path goes along only so
// that warnings can name the file.
bool DraviAdvertisementDataHandler::LoadAppToken(const std::string& content_dir) {
    // Cleared before the file is opened, because an unreadable file returns before Parse is
    // reached and would otherwise leave the identifiers of an earlier load in use.
    advertisementData.reset();
    const std::filesystem::path file =
        std::filesystem::path(content_dir) / "Resources" / (std::string(JsonDataFileName) + ".json");
    std::ifstream in(file);
    if (!in) {
        engine::Log::Warning("ad data '", file.string(), "' cannot be read; advertisements are off");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// All or nothing: the shared data is either replaced by a complete set or left empty. Each of the
// four keys must be there and hold a string. An empty string passes, and other keys in the object
// are ignored.
bool DraviAdvertisementDataHandler::Parse(const std::string& text, const std::string& where) {
    advertisementData.reset();
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. That
    // value is not an object, so the check below catches broken JSON as well as a valid array or
    // number at the top level.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Warning("ad data '", where, "' is not a JSON object; advertisements are off");
        return false;
    }
    // Filled on the side and moved into place only at the end. If the third key is missing, the
    // two values already copied go away with this local and the getters still see no data.
    DraviAdvertisementData data;
    // Ties each JSON key to the field it fills. A new identifier needs a row here, or its field
    // stays empty without any warning.
    const std::pair<const char*, std::string*> keys[] = {
        {"Android_Banner_AppliId", &data.Android_Banner_AppliId},
        {"Android_Banner_UnitId_Banner", &data.Android_Banner_UnitId_Banner},
        {"Android_Banner_UnitId_Rectangle", &data.Android_Banner_UnitId_Rectangle},
        {"Android_Video_UnitId", &data.Android_Video_UnitId},
    };
    // Stops at the first key that is missing or not a string, so a file with several bad keys gets
    // a warning for one of them at a time.
    for (const auto& [key, out] : keys) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) {
            // The values are identifiers at the services: name the key, never the value.
            engine::Log::Warning("ad data '", where, "' has no text '", key, "'; advertisements are off");
            return false;
        }
        *out = it->get<std::string>();
    }
    advertisementData = std::move(data);
    return true;
}

// Empty when nothing is loaded, which a caller cannot tell from a file that holds an empty string
// for this key.
std::string DraviAdvertisementDataHandler::GetBannerAppId() {
    return advertisementData ? advertisementData->Android_Banner_AppliId : std::string();
}

// Unlike the two string getters, this one tells "no data loaded" (nullopt) apart from an
// identifier that is present but empty.
std::optional<std::string> DraviAdvertisementDataHandler::GetBannerId(BannerType banner_type) {
    if (!advertisementData) return std::nullopt;
    switch (banner_type) {
        case BannerType::BANNER:
            return advertisementData->Android_Banner_UnitId_Banner;
        case BannerType::RECTANGLE:
            return advertisementData->Android_Banner_UnitId_Rectangle;
    }
    // Reached only by a value outside the two enumerators, such as one cast from an integer.
    return std::nullopt;
}

std::string DraviAdvertisementDataHandler::GetVideoId() {
    return advertisementData ? advertisementData->Android_Video_UnitId : std::string();
}

}  // namespace DRAVI::Advertisement

namespace DRAVI::Advertisement::Video {

using ads::eMediationEvent;
using ads::MediationEvent;

// Needs LoadAppToken, or the BannerInit that calls it, to have succeeded first; otherwise the
// service is initialised with an empty key. The empty list is written with its type because a bare
// {} would fit both the string and the vector overload.
void DraviVideoHandler::VideoInit() {
    VideoInit(DraviAdvertisementDataHandler::GetVideoId(), std::vector<std::string>{});
}
// Wraps the single id in a list. An empty id still makes a list of one element, which is not the
// same as the empty list the overload without arguments passes.
void DraviVideoHandler::VideoInit(const std::string& appkey, const std::string& unitid) {
    VideoInit(appkey, std::vector<std::string>{unitid});
}
void DraviVideoHandler::VideoInit(const std::string& appkey, const std::vector<std::string>& unitids) {
    if (_service) _service->Init(appkey, unitids);
}
// Passed on at once and not remembered here, so a value set while there is no service is lost. The
// same holds for the callback, pause and consent settings below.
void DraviVideoHandler::SetUserId(const std::string& userid) {
    if (_service) _service->SetUserId(userid);
}
void DraviVideoHandler::SetClientSideCallbacks(bool isclientsidecallback) {
    if (_service) _service->SetClientSideCallbacks(isclientsidecallback);
}
void DraviVideoHandler::OnApplicationPause(bool isPaused) {
    if (_service) _service->OnApplicationPause(isPaused);
}
void DraviVideoHandler::SetConsent(bool isConsent) {
    if (_service) _service->SetConsent(isConsent);
}
bool DraviVideoHandler::IsRewardReady() {
    return _service && _service->IsRewardedVideoAvailable();
}
void DraviVideoHandler::ShowReward() {
    if (_service) _service->ShowRewardedVideo();
}
bool DraviVideoHandler::IsRewardedVideoAvailable() {
    return IsRewardReady();
}
// False also when there is no service, so "not capped" alone does not mean that a video can be
// shown; IsRewardReady answers that.
bool DraviVideoHandler::IsRewardedVideoPlacementCapped(const std::string& placementName) {
    return _service && _service->IsRewardedVideoPlacementCapped(placementName);
}
void DraviVideoHandler::LoadInterstitial() {
    if (_service) _service->LoadInterstitial();
}
bool DraviVideoHandler::IsInterstitialReady() {
    return _service && _service->IsInterstitialReady();
}
void DraviVideoHandler::ShowInterstitial() {
    if (_service) _service->ShowInterstitial();
}
bool DraviVideoHandler::IsInterstitialPlacementCapped(const std::string& placementName) {
    return _service && _service->IsInterstitialPlacementCapped(placementName);
}

// Without a service the answer is nullopt, the same type the service itself returns, so callers
// have one empty case to handle.
std::optional<ads::AdPlacement> DraviVideoHandler::GetPlacement(const std::string& placementname) {
    return _service ? _service->GetPlacement(placementname) : std::nullopt;
}
bool DraviVideoHandler::IsDemandOnlyRewardReady(const std::string& instanceid) {
    return _service && _service->IsDemandOnlyRewardedVideoAvailable(instanceid);
}
void DraviVideoHandler::ShowDemandOnlyReward(const std::string& placementname) {
    if (_service) _service->ShowDemandOnlyRewardedVideo(placementname);
}
void DraviVideoHandler::LoadDemandOnlyInterstitial(const std::string& placementname) {
    if (_service) _service->LoadDemandOnlyInterstitial(placementname);
}
bool DraviVideoHandler::IsDemandOnlyInterstitialReady(const std::string& instanceid) {
    return _service && _service->IsDemandOnlyInterstitialReady(instanceid);
}
void DraviVideoHandler::ShowDemandOnlyInterstitial(const std::string& placementname) {
    if (_service) _service->ShowDemandOnlyInterstitial(placementname);
}

namespace {

// Registers a callback that receives only the instance id of the event. The handler goes into the
// hub of the service installed at this moment, so the service has to be set before the callbacks
// are. An empty function is refused here, since calling one later would throw
// std::bad_function_call far from where it was set.
void AddInstance(eMediationEvent kind, std::function<void(const std::string&)> action) {
    ads::AdMediationService* service = DraviVideoHandler::service();
    if (!service || !action) return;
    service->notifications().Add(
        kind, [action = std::move(action)](const MediationEvent& e) { action(e.instance_id); });
}

// As AddInstance, for events whose callback needs the instance id and the text, in that order.
void AddInstanceText(eMediationEvent kind,
                     std::function<void(const std::string&, const std::string&)> action) {
    ads::AdMediationService* service = DraviVideoHandler::service();
    if (!service || !action) return;
    service->notifications().Add(
        kind, [action = std::move(action)](const MediationEvent& e) { action(e.instance_id, e.text); });
}

// For events where the fact alone matters: the lambda takes the event the hub hands it and drops
// it, so callers can register functions without parameters.
void Add(eMediationEvent kind, std::function<void()> action) {
    ads::AdMediationService* service = DraviVideoHandler::service();
    if (!service || !action) return;
    service->notifications().Add(kind, [action = std::move(action)](const MediationEvent&) { action(); });
}

void AddText(eMediationEvent kind, std::function<void(const std::string&)> action) {
    ads::AdMediationService* service = DraviVideoHandler::service();
    if (!service || !action) return;
    service->notifications().Add(kind,
                                 [action = std::move(action)](const MediationEvent& e) { action(e.text); });
}

}  // namespace

void DraviRewardCallBack::SetOnRewardedVideoAdOpenedEvent(Action a) {
    Add(eMediationEvent::RewardedVideoAdOpened, std::move(a));
}
void DraviRewardCallBack::SetOnRewardedVideoAdClosedEvent(Action a) {
    Add(eMediationEvent::RewardedVideoAdClosed, std::move(a));
}
void DraviRewardCallBack::SetOnRewardedVideoAdStartedEvent(Action a) {
    Add(eMediationEvent::RewardedVideoAdStarted, std::move(a));
}
void DraviRewardCallBack::SetOnRewardedVideoAdEndedEvent(Action a) {
    Add(eMediationEvent::RewardedVideoAdEnded, std::move(a));
}
// The flag is the one field the helpers above do not pass on, so this setter repeats their checks
// for a missing service and an empty function itself.
void DraviRewardCallBack::SetOnRewardedVideoAvailabilityChangedEvent(std::function<void(bool)> a) {
    ads::AdMediationService* service = DraviVideoHandler::service();
    if (!service || !a) return;
    service->notifications().Add(eMediationEvent::RewardedVideoAvailabilityChanged,
                                 [a = std::move(a)](const MediationEvent& e) { a(e.available); });
}
void DraviRewardCallBack::SetOnRewardedVideoAdRewardedEvent(TextAction a) {
    AddText(eMediationEvent::RewardedVideoAdRewarded, std::move(a));
}
void DraviRewardCallBack::SetOnRewardedVideoAdClickedEvent(TextAction a) {
    AddText(eMediationEvent::RewardedVideoAdClicked, std::move(a));
}
void DraviRewardCallBack::SetOnRewardedVideoAdShowFailedEvent(TextAction a) {
    AddText(eMediationEvent::RewardedVideoAdShowFailed, std::move(a));
}

void DraviInterstitialCallBack::SetOnInterstitialAdReadyEvent(Action a) {
    Add(eMediationEvent::InterstitialAdReady, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdShowSucceededEvent(Action a) {
    Add(eMediationEvent::InterstitialAdShowSucceeded, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdClickedEvent(Action a) {
    Add(eMediationEvent::InterstitialAdClicked, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdOpenedEvent(Action a) {
    Add(eMediationEvent::InterstitialAdOpened, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdClosedEvent(Action a) {
    Add(eMediationEvent::InterstitialAdClosed, std::move(a));
}
// Registered through Add, so the callback learns only that a reward came; the rewarded video
// counterpart also receives the event's text.
void DraviInterstitialCallBack::SetOnInterstitialAdRewardedEvent(Action a) {
    Add(eMediationEvent::InterstitialAdRewarded, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdLoadFailedEvent(TextAction a) {
    AddText(eMediationEvent::InterstitialAdLoadFailed, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdShowFailedEvent(TextAction a) {
    AddText(eMediationEvent::InterstitialAdShowFailed, std::move(a));
}

void DraviRewardCallBack::SetOnRewardedVideoAdOpenedDemandOnlyEvent(InstanceAction a) {
    AddInstance(eMediationEvent::RewardedVideoAdOpenedDemandOnly, std::move(a));
}
void DraviRewardCallBack::SetOnRewardedVideoAdClosedDemandOnlyEvent(InstanceAction a) {
    AddInstance(eMediationEvent::RewardedVideoAdClosedDemandOnly, std::move(a));
}
// Hands over both the instance id and the flag, a pair no helper covers, hence the checks written
// out again.
void DraviRewardCallBack::SetonRewardedVideoAvailabilityChangedDemandOnlyEvent(
    std::function<void(const std::string&, bool)> a) {
    ads::AdMediationService* service = DraviVideoHandler::service();
    if (!service || !a) return;
    service->notifications().Add(
        eMediationEvent::RewardedVideoAvailabilityChangedDemandOnly,
        [a = std::move(a)](const MediationEvent& e) { a(e.instance_id, e.available); });
}
void DraviRewardCallBack::SetOnRewardedVideoAdRewardedDemandOnlyEvent(InstanceTextAction a) {
    AddInstanceText(eMediationEvent::RewardedVideoAdRewardedDemandOnly, std::move(a));
}
void DraviRewardCallBack::SetOnRewardedVideoAdShowFailedDemandOnlyEvent(InstanceTextAction a) {
    AddInstanceText(eMediationEvent::RewardedVideoAdShowFailedDemandOnly, std::move(a));
}
void DraviRewardCallBack::SetOnRewardedVideoAdClickedDemandOnlyEvent(InstanceTextAction a) {
    AddInstanceText(eMediationEvent::RewardedVideoAdClickedDemandOnly, std::move(a));
}

void DraviInterstitialCallBack::SetOnInterstitialAdReadyDemandOnlyEvent(InstanceAction a) {
    AddInstance(eMediationEvent::InterstitialAdReadyDemandOnly, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdLoadFailedDemandOnlyEvent(InstanceTextAction a) {
    AddInstanceText(eMediationEvent::InterstitialAdLoadFailedDemandOnly, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdShowSucceededDemandOnlyEvent(InstanceAction a) {
    AddInstance(eMediationEvent::InterstitialAdShowSucceededDemandOnly, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdShowFailedDemandOnlyEvent(InstanceTextAction a) {
    AddInstanceText(eMediationEvent::InterstitialAdShowFailedDemandOnly, std::move(a));
}
// Passes the instance id alone, whereas the click callback of a demand-only rewarded video gets
// the text too.
void DraviInterstitialCallBack::SetOnInterstitialAdClickedDemandOnlyEvent(InstanceAction a) {
    AddInstance(eMediationEvent::InterstitialAdClickedDemandOnly, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdOpenedDemandOnlyEvent(InstanceAction a) {
    AddInstance(eMediationEvent::InterstitialAdOpenedDemandOnly, std::move(a));
}
void DraviInterstitialCallBack::SetOnInterstitialAdClosedDemandOnlyEvent(InstanceAction a) {
    AddInstance(eMediationEvent::InterstitialAdClosedDemandOnly, std::move(a));
}

}  // namespace DRAVI::Advertisement::Video

namespace DRAVI::Advertisement::Banner {

// Loads the identifiers first and leaves the service untouched when that fails. True means the
// identifiers were loaded, not that a service was there to initialise: the overload below does
// nothing without one.
bool DraviBannerHandler::BannerInit() {
    if (!DraviAdvertisementDataHandler::LoadAppToken()) return false;
    BannerInit(DraviAdvertisementDataHandler::GetBannerAppId());
    return true;
}

// The argument reaches Initialize as its app id, which is also what BannerInit() passes; the unit
// ids are given later, one to each view.
void DraviBannerHandler::BannerInit(const std::string& unitId) {
    if (_service) _service->Initialize(unitId);
}

// With no service installed _view stays null and the other methods do nothing. Installing a
// service afterwards does not revive this object; a new one has to be made.
DraviBannerView::DraviBannerView(const std::string& adUnitId, ads::eAdSize size, ads::eAdPosition position) {
    if (ads::BannerService* service = DraviBannerHandler::service())
        _view = service->CreateView(adUnitId, size, position);
}

DraviBannerView::DraviBannerView(const std::string& adUnitId, ads::eAdSize size, int x, int y) {
    if (ads::BannerService* service = DraviBannerHandler::service())
        _view = service->CreateView(adUnitId, size, x, y);
}

// Harmless after an explicit Destroy, which leaves _view null and so makes this second call return
// at once.
DraviBannerView::~DraviBannerView() {
    Destroy();
}

namespace {
// Wraps a callback without parameters for the view's hub. With no view, or after Destroy, the
// callback is dropped, so handlers have to be set while the banner exists.
void AddBanner(const std::unique_ptr<ads::BannerView>& view, ads::eBannerEvent kind,
               std::function<void()> h) {
    if (view && h) view->notifications()->Add(kind, [h = std::move(h)](const ads::BannerEvent&) { h(); });
}
}  // namespace

void DraviBannerView::OnAdLoaded(std::function<void()> h) {
    AddBanner(_view, ads::eBannerEvent::Loaded, std::move(h));
}
// Registers directly instead of through AddBanner, because this callback needs the error text from
// the event.
void DraviBannerView::OnAdFailedToLoad(std::function<void(const std::string&)> h) {
    if (_view && h)
        _view->notifications()->Add(ads::eBannerEvent::FailedToLoad,
                                    [h = std::move(h)](const ads::BannerEvent& e) { h(e.text); });
}
void DraviBannerView::OnAdOpening(std::function<void()> h) {
    AddBanner(_view, ads::eBannerEvent::Opening, std::move(h));
}
void DraviBannerView::OnAdClosed(std::function<void()> h) {
    AddBanner(_view, ads::eBannerEvent::Closed, std::move(h));
}
void DraviBannerView::OnAdLeavingApplication(std::function<void()> h) {
    AddBanner(_view, ads::eBannerEvent::LeavingApplication, std::move(h));
}

void DraviBannerView::LoadAd(const ads::BannerAdRequest& request) {
    if (_view) _view->LoadAd(request);
}

// The order matters. The service may share the hub and hold it longer than the view, so releasing
// the view alone could leave the handlers, and whatever they captured, alive in it. They are
// cleared while the hub can still be reached through the view, and only then is the view released.
void DraviBannerView::Destroy() {
    if (!_view) return;
    _view->Destroy();
    // Whatever the service still reports about this banner is dropped with it.
    _view->notifications()->ClearHandlers();
    _view.reset();
}

// Does nothing once the banner is destroyed or if it was never created, so a caller that runs this
// regularly needs no check of its own.
void DraviBannerView::DispatchNotifications() {
    if (_view) _view->notifications()->Dispatch();
}

}  // namespace DRAVI::Advertisement::Banner

namespace DRAVI::Advertisement::Utility {

// Gives the MD5 digest as 32 lowercase hex characters, two for each of its 16 bytes. This is a
// one-way hash, so the input cannot be decoded from the result. The length is passed explicitly,
// so zero bytes inside the string are hashed like any others.
std::string AdvertisementUtility::CreateMd5Sum(const std::string& strToEncrypt) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(strToEncrypt.data(), strToEncrypt.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    hex.reserve(length * 2);
    // Two hex digits and the terminating zero that snprintf writes.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        // The padding keeps each byte two characters wide: 10 becomes "0a", not "a", which would
        // shorten the result and shift what follows. The bytes are unsigned, so 240 gives "f0" and
        // is not sign-extended to a longer number.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace DRAVI::Advertisement::Utility
