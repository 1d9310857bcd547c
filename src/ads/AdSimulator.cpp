/*
 * Acts out ads and banners on timers: show and load calls record state or post a refusal, and Poll
 * moves that state on and posts the events a caller waits for. A full-screen ad lives in _show
 * from Start until its close, or until its late reward, and no other can begin meanwhile. Init
 * needs a non-empty key first, or shows fail and interstitial loads are ignored. Banners work
 * through slots shared between the simulator, which loads and draws them, and the views handed to
 * callers, which request and destroy them.
 */
#include "ads/AdSimulator.h"

#include <algorithm>

namespace ads {

// ---- full-screen ads ----

AdMediationSimulator::AdMediationSimulator(eAdSimulatorMode mode, std::unique_ptr<AdCard> card)
    : _mode(mode), _card(std::move(card)) {}

AdMediationSimulator::~AdMediationSimulator() {
    if (_card && _show) _card->Hide();
}

void AdMediationSimulator::Init(const std::string& app_key, const std::vector<std::string>& ad_units) {
    (void)ad_units;
    _started = !app_key.empty();
    if (_started)
        Post(eMediationEvent::RewardedVideoAvailabilityChanged, {}, _mode != eAdSimulatorMode::NoFill);
}

void AdMediationSimulator::Post(eMediationEvent kind, std::string text, bool available) {
    MediationEvent event;
    event.kind = kind;
    event.text = std::move(text);
    event.available = available;
    notifications_.Post(std::move(event));
}

void AdMediationSimulator::PostOpened(eFullScreenKind kind) {
    if (kind == eFullScreenKind::Rewarded) {
        Post(eMediationEvent::RewardedVideoAdOpened);
        Post(eMediationEvent::RewardedVideoAdStarted);
    } else {
        Post(eMediationEvent::InterstitialAdOpened);
        Post(eMediationEvent::InterstitialAdShowSucceeded);
    }
}

bool AdMediationSimulator::IsRewardedVideoAvailable() {
    // A show in progress makes the next one unavailable, and so does a late video that is closed
    // but still owes its reward.
    return _started && _mode != eAdSimulatorMode::NoFill && !_show;
}

void AdMediationSimulator::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        Post(eMediationEvent::RewardedVideoAdShowFailed, "no video available");
        return;
    }
    if (_mode == eAdSimulatorMode::Fail) {
        Post(eMediationEvent::RewardedVideoAdShowFailed, "simulated show failure");
        return;
    }
    Start(eFullScreenKind::Rewarded);
}

void AdMediationSimulator::LoadInterstitial() {
    if (!_started || _interstitial_ready || _interstitial_loading) return;
    _interstitial_load_failed = false;
    // Outside watched play the wait is zero, yet readiness is still reported by the next Poll and
    // not from inside this call. Watched play counts down 0.5 s, about five polls at 0.1 s each.
    _interstitial_loading = IsWatched() ? kWatchLoadSeconds : 0.0f;
}

bool AdMediationSimulator::IsInterstitialReady() {
    return _interstitial_ready && !_show;
}

void AdMediationSimulator::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        Post(eMediationEvent::InterstitialAdShowFailed, "no interstitial loaded");
        return;
    }
    // The loaded ad is used up before the mode is checked, so a simulated failure costs it too and
    // the caller must load again.
    _interstitial_ready = false;
    if (_mode == eAdSimulatorMode::Fail) {
        Post(eMediationEvent::InterstitialAdShowFailed, "simulated show failure");
        return;
    }
    Start(eFullScreenKind::Interstitial);
}

std::optional<AdPlacement> AdMediationSimulator::GetPlacement(const std::string& placement) {
    if (placement != kPlacement) return std::nullopt;
    return AdPlacement{kPlacement, "Reward", 1};
}

float AdMediationSimulator::Duration(eFullScreenKind kind) const {
    return kind == eFullScreenKind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
}

void AdMediationSimulator::Start(eFullScreenKind kind) {
    _show = Show{kind};
    if (IsWatched() && _card) _card->Show(kind, Duration(kind));
}

void AdMediationSimulator::Poll(float real_delta) {
    // Loading goes on while another ad is showing, so this has to stand before the early returns
    // below.
    if (_interstitial_loading) {
        *_interstitial_loading -= real_delta;
        if (*_interstitial_loading <= 0.0f) {
            _interstitial_loading.reset();
            if (_mode == eAdSimulatorMode::NoFill) {
                _interstitial_load_failed = true;
                Post(eMediationEvent::InterstitialAdLoadFailed, "no fill");
            } else {
                _interstitial_ready = true;
                Post(eMediationEvent::InterstitialAdReady);
            }
        }
    }
    if (!_show) return;
    // Counting starts on the poll after the close: a video closed on poll 100 is rewarded on poll
    // 115. Until then _show stays set and blocks a new ad.
    if (_show->closed) {
        // Only the late mode keeps a show after its close: for the reward that comes after it.
        if (++_show->polls_since_close >= kLateRewardPolls) {
            Post(eMediationEvent::RewardedVideoAdRewarded, kPlacement);
            _show.reset();
        }
        return;
    }
    if (IsWatched())
        PollWatch(*_show, real_delta);
    else
        PollInstant(*_show);
}

bool AdMediationSimulator::IsWatched() const {
    return _mode == eAdSimulatorMode::Watch || (_mode == eAdSimulatorMode::Late && _card);
}

// Takes one step a poll: opened, then the reward, then the close. The second step passes in
// silence for an interstitial and for a late video, whose reward Poll posts after the close.
void AdMediationSimulator::PollInstant(Show& show) {
    const bool rewarded = show.kind == eFullScreenKind::Rewarded;
    switch (++show.polls) {
        case 1:
            PostOpened(show.kind);
            break;
        case 2:
            if (rewarded && _mode == eAdSimulatorMode::Instant)
                Post(eMediationEvent::RewardedVideoAdRewarded, kPlacement);
            break;
        default:
            if (rewarded) {
                Post(eMediationEvent::RewardedVideoAdEnded);
                Post(eMediationEvent::RewardedVideoAdClosed);
            } else {
                Post(eMediationEvent::InterstitialAdClosed);
            }
            show.closed = true;
            // The parameter refers to the value inside _show, so nothing may touch it after this
            // reset.
            if (!(rewarded && _mode == eAdSimulatorMode::Late)) _show.reset();
            break;
    }
}

// Plays an ad in real time, in a fixed order: open, advance, reward, draw, close. The opening poll
// adds no time, so at 0.5 s a poll an interstitial reaches 3.0 s, and may be closed, on its
// seventh poll. A rewarded video may be closed only at its full 15 s.
void AdMediationSimulator::PollWatch(Show& show, float real_delta) {
    const bool rewarded = show.kind == eFullScreenKind::Rewarded;
    const float duration = Duration(show.kind);
    if (!show.opened) {
        show.opened = true;
        PostOpened(show.kind);
    } else {
        show.elapsed = std::min(duration, show.elapsed + real_delta);
    }
    const bool ended = show.elapsed >= duration;
    // The end stays reached on each later poll while the card is open, so the flag keeps these
    // events to a single posting.
    if (rewarded && ended && !show.rewarded) {
        show.rewarded = true;
        Post(eMediationEvent::RewardedVideoAdEnded);
        if (_mode == eAdSimulatorMode::Watch) Post(eMediationEvent::RewardedVideoAdRewarded, kPlacement);
    }
    const bool closable = rewarded ? ended : show.elapsed >= kInterstitialClosableAfter;
    if (closable) show.closable_for += real_delta;
    if (_card) _card->SetProgress(duration - show.elapsed, show.elapsed / duration, closable);

    // SetProgress has to run before this, because the card view picks up the back key there and
    // the ad can then close on the same poll. TakeCloseRequest stands left of the && so that a
    // press made too early is consumed and does not close the ad later.
    bool close = _card ? _card->TakeCloseRequest() && closable : closable;
    // Applies when nobody closes the card: a rewarded video left alone goes away about 75 s after
    // it opened, 15 s of play and 60 s of waiting.
    if (show.closable_for >= kCardGivesUpSeconds) close = true;
    if (!close) return;
    if (_card) _card->Hide();
    Post(rewarded ? eMediationEvent::RewardedVideoAdClosed : eMediationEvent::InterstitialAdClosed);
    show.closed = true;
    // A late video watched to its end still has its reward to come.
    if (!(rewarded && ended && _mode == eAdSimulatorMode::Late)) _show.reset();
}

// ---- banners ----

struct BannerSimulator::Slot {
    eAdSize size = eAdSize::Banner;
    eAdPosition position = eAdPosition::Bottom;
    // LoadAd moves a slot to Loading, or to Failed when the service is not started; Poll turns
    // Loading into Shown or Failed. Destroyed is final, and the next Poll drops the slot.
    enum class eState { Created, Loading, Shown, Failed, Destroyed } state = eState::Created;
    std::shared_ptr<BannerNotifications> notifications;
    std::unique_ptr<BannerPanel> panel;
};

class BannerSimulator::View : public BannerView {
public:
    // The slot shares the view's notification object, so Poll can post to it while knowing only
    // the slot.
    View(BannerSimulator& owner, std::shared_ptr<Slot> slot) : _owner(&owner), _slot(std::move(slot)) {
        _slot->notifications = notifications_;
    }
    ~View() override { Destroy(); }
    void LoadAd(const BannerAdRequest& request) override {
        (void)request;
        if (_slot->state == Slot::eState::Destroyed) return;
        _slot->state = _owner->_started ? Slot::eState::Loading : Slot::eState::Failed;
        if (_slot->state == Slot::eState::Failed)
            notifications_->Post({eBannerEvent::FailedToLoad, "banner service not started"});
    }
    // Runs again from the destructor after an explicit call, and the state test then makes it do
    // nothing. It works through the slot alone, whereas LoadAd also reads the owner.
    void Destroy() override {
        if (_slot->state == Slot::eState::Destroyed) return;
        if (_slot->panel) _slot->panel->Hide();
        _slot->state = Slot::eState::Destroyed;
    }

private:
    BannerSimulator* _owner;
    std::shared_ptr<Slot> _slot;
};

BannerSimulator::BannerSimulator(eAdSimulatorMode mode, PanelMaker make_panel)
    : _mode(mode), _make_panel(std::move(make_panel)) {}

BannerSimulator::~BannerSimulator() {
    for (auto& slot : _slots)
        if (slot->panel) slot->panel->Hide();
}

void BannerSimulator::Initialize(const std::string& app_id) {
    _started = !app_id.empty();
}

std::unique_ptr<BannerView> BannerSimulator::CreateView(const std::string& unit_id, eAdSize size,
                                                        eAdPosition position) {
    (void)unit_id;
    auto slot = std::make_shared<Slot>();
    slot->size = size;
    slot->position = position;
    _slots.push_back(slot);
    return std::make_unique<View>(*this, slot);
}

std::unique_ptr<BannerView> BannerSimulator::CreateView(const std::string& unit_id, eAdSize size, int x,
                                                        int y) {
    (void)x;
    (void)y;
    // Placed by coordinates on a phone; here drawn at the bottom.
    return CreateView(unit_id, size, eAdPosition::Bottom);
}

void BannerSimulator::Poll(float real_delta) {
    (void)real_delta;
    for (auto& slot : _slots) {
        if (slot->state != Slot::eState::Loading) continue;
        if (_mode == eAdSimulatorMode::NoFill) {
            slot->state = Slot::eState::Failed;
            slot->notifications->Post({eBannerEvent::FailedToLoad, "no fill"});
            continue;
        }
        slot->state = Slot::eState::Shown;
        // A slot that is loaded a second time keeps its panel. Without a panel maker the banner
        // still counts as shown, but nothing is drawn.
        if (_make_panel && !slot->panel) slot->panel = _make_panel();
        if (slot->panel) slot->panel->Show(slot->size, slot->position);
        slot->notifications->Post({eBannerEvent::Loaded, {}});
    }
    // Erasing waits until the loop is over, as it would invalidate the loop's iterators. A failed
    // slot stays while its view holds the other reference, so that view can load again.
    std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) {
        return s->state == Slot::eState::Destroyed ||
               (s->state == Slot::eState::Failed && s.use_count() == 1);
    });
}

int BannerSimulator::shownCount() const {
    return static_cast<int>(std::count_if(_slots.begin(), _slots.end(), [](const std::shared_ptr<Slot>& s) {
        return s->state == Slot::eState::Shown;
    }));
}

}  // namespace ads
