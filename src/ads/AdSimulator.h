#pragma once
// Stand-ins for the ad mediation service and the banner service. They keep
// their own time (Poll, once a frame) and report only through notifications,
// as the real services do, so the game cannot tell them apart.
//
// Modes (ServiceSettings): watch plays a card with a real countdown, the
// reward coming only when a rewarded video ran to its end; instant opens,
// rewards and closes on three consecutive frames; nofill never has an ad and
// fails every banner; fail is ready but fails every show; late brings the
// reward half a second after the close (played like watch where a card is
// given, which the game does in a window, and like instant otherwise).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdMediationService.h"
#include "ads/BannerService.h"
#include "ads/ServiceSettings.h"

namespace ads {

enum class eFullScreenKind { Rewarded, Interstitial };

// The full-screen card a watched ad is shown on. The simulator drives it; a
// run without a world to draw in has none, and then the viewer is taken to
// close the ad as soon as it may.
class AdCard {
public:
    virtual ~AdCard() = default;
    virtual void Show(eFullScreenKind kind, float duration) = 0;
    // Seconds left, the part played (0 to 1), whether the close button is up.
    virtual void SetProgress(float remaining, float played, bool closable) = 0;
    // True once after the close button (or the back key) was used.
    virtual bool TakeCloseRequest() = 0;
    virtual void Hide() = 0;
};

// A banner on the screen, drawn by the banner stand-in.
class BannerPanel {
public:
    virtual ~BannerPanel() = default;
    virtual void Show(eAdSize size, eAdPosition position) = 0;
    virtual void Hide() = 0;
};

class AdMediationSimulator : public AdMediationService {
public:
    // The one placement the simulator knows, named in every reward.
    static constexpr const char* kPlacement = "DefaultRewardedVideo";
    static constexpr float kRewardedSeconds = 15.0f;
    static constexpr float kInterstitialSeconds = 5.0f;
    static constexpr float kInterstitialClosableAfter = 3.0f;
    static constexpr float kWatchLoadSeconds = 0.5f;
    // The late reward comes this many frames after the close (half a second at 30 frames a second).
    static constexpr int kLateRewardPolls = 15;
    // A card left open this long after its close button appeared closes itself.
    static constexpr float kCardGivesUpSeconds = 60.0f;

    explicit AdMediationSimulator(eAdSimulatorMode mode, std::unique_ptr<AdCard> card = nullptr);
    ~AdMediationSimulator() override;

    void SetClientSideCallbacks(bool is_client_side) override { (void)is_client_side; }
    // Kept only to show the service has it; never logged.
    void SetUserId(const std::string& user_id) override { _has_user = !user_id.empty(); }
    void Init(const std::string& app_key, const std::vector<std::string>& ad_units) override;
    void OnApplicationPause(bool is_paused) override { _paused = is_paused; }
    void SetConsent(bool is_consent) override { (void)is_consent; }

    bool IsRewardedVideoAvailable() override;
    bool IsRewardedVideoPlacementCapped(const std::string&) override { return false; }
    void ShowRewardedVideo() override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    bool IsInterstitialPlacementCapped(const std::string&) override { return false; }
    void ShowInterstitial() override;
    std::optional<AdPlacement> GetPlacement(const std::string& placement) override;

    void Poll(float real_delta) override;

    eAdSimulatorMode mode() const { return _mode; }
    bool isShowing() const { return _show.has_value(); }

private:
    struct Show {
        eFullScreenKind kind;
        int polls = 0;
        float elapsed = 0.0f;
        float closable_for = 0.0f;
        bool opened = false;
        bool rewarded = false;
        bool closed = false;
        int polls_since_close = 0;
    };
    // Played on the card with real countdowns: the watch mode, and the late mode where there is a card.
    bool IsWatched() const;
    void Start(eFullScreenKind kind);
    void PollInstant(Show& show);
    void PollWatch(Show& show, float real_delta);
    void Post(eMediationEvent kind, std::string text = {}, bool available = false);
    void PostOpened(eFullScreenKind kind);
    float Duration(eFullScreenKind kind) const;

    eAdSimulatorMode _mode;
    std::unique_ptr<AdCard> _card;
    bool _started = false;
    bool _has_user = false;
    bool _paused = false;
    // Interstitial loading: seconds until ready, or ready.
    std::optional<float> _interstitial_loading;
    bool _interstitial_ready = false;
    bool _interstitial_load_failed = false;
    std::optional<Show> _show;
};

class BannerSimulator : public BannerService {
public:
    // `make_panel` gives the banner's drawing for each new view (none: nothing is drawn).
    using PanelMaker = std::function<std::unique_ptr<BannerPanel>()>;
    explicit BannerSimulator(eAdSimulatorMode mode, PanelMaker make_panel = {});
    ~BannerSimulator() override;

    void Initialize(const std::string& app_id) override;
    std::unique_ptr<BannerView> CreateView(const std::string& unit_id, eAdSize size,
                                           eAdPosition position) override;
    std::unique_ptr<BannerView> CreateView(const std::string& unit_id, eAdSize size, int x, int y) override;
    void Poll(float real_delta) override;

    // Banners on the screen now (0 or 1 with the game's use).
    int shownCount() const;

private:
    class View;
    struct Slot;
    eAdSimulatorMode _mode;
    PanelMaker _make_panel;
    bool _started = false;
    std::vector<std::shared_ptr<Slot>> _slots;
};

}  // namespace ads
