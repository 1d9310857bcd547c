/*
 * Opens ads for the game as coroutines and waits until a full-screen ad is over. The script behind
 * it is created and initialized on first use by _CheckDRAVI, which also starts _Pump, the
 * per-frame loop that drives the script's Update. The movie routines mute the music, start the
 * show, wait on the script's playing flag and then settle the show with EndShow. Since the menu
 * can be destroyed during a yield, the routines hold a Ref to it and test that before touching
 * members again.
 */
#include "ads/Menu_Ads.h"

#include "ads/AdServiceFactory.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/ResourcePack.h"
#include "framework/SoundManager.h"
#include "menus/Menu_Error.h"

using DRAVI::ADS::DraviAdvertisementScript;
using Kelvo::Co;
using Kelvo::Routine;

namespace {

// Unscaled time, so the timeouts below keep running when game time is slowed or stopped.
double RealNow() {
    engine::World* world = engine::World::current();
    return world ? world->time().unscaledTime() : 0.0;
}

void MuteMusic() {
    if (Kelvo::SoundManager* sound = Kelvo::SoundManager::instance())
        sound->SetVolume(Kelvo::eAudioClipType::BGM, 0.0f);
}

void RestoreMusic() {
    // Goes back to the default volume, not to the one in force before the mute.
    if (Kelvo::SoundManager* sound = Kelvo::SoundManager::instance()) sound->SetVolumeDefaultBGM();
}

}  // namespace

// Returns null when there is no pool or no entry in it, so callers must check.
Menu_Ads* Menu_Ads::Rent() {
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    Menu_Ads* ads = pack ? pack->Rent<Menu_Ads>(kPoolName) : nullptr;
    if (!ads) engine::Log::Warning("no '", kPoolName, "' in the resource pool; no advertisements");
    return ads;
}

void Menu_Ads::OnDestroy() {
    // The pump is ended before the script it updates is destroyed.
    if (_pump) Co::End(_pump);
    _dravi.reset();
}

void Menu_Ads::UseDRAVI(std::unique_ptr<DraviAdvertisementScript> dravi) {
    // Works only before the first use; once a script exists, the one passed in is discarded.
    if (_dravi) return;
    _dravi = std::move(dravi);
}

DraviAdvertisementScript& Menu_Ads::_CheckDRAVI() {
    if (!_dravi) _dravi = std::make_unique<DraviAdvertisementScript>();
    // The pump handle doubles as the mark that Initialize has run, so a script handed in through
    // UseDRAVI is also initialized on first use.
    if (!_pump) {
        _dravi->Initialize();
        _pump = Co::Run(_Pump());
    }
    return *_dravi;
}

Routine Menu_Ads::_Pump() {
    engine::Ref<Menu_Ads> self(this);
    // The services start working from the next frame on.
    co_yield nullptr;
    while (self && self->_dravi) {
        engine::World* world = engine::World::current();
        self->_dravi->Update(world ? world->time().unscaledDeltaTime() : 0.0f);
        co_yield nullptr;
    }
}

bool Menu_Ads::CheckNetworkEnable() {
    return ads::Network().IsNetworkAvailable();
}

// Banner requests return at once and their result shows later in GetIsOpenBannar; the movie types
// are waited for until they end.
Routine Menu_Ads::Open(eAdsType ads_type, bool is_fade) {
    engine::Ref<Menu_Ads> self(this);
    DraviAdvertisementScript& dravi = _CheckDRAVI();
    // Reset on each call, so a failure from an earlier ad does not bring up the error menu now.
    _is_network_enable = true;
    switch (ads_type) {
        case eAdsType::BannerSmall:
            dravi.RequestBannerSmall();
            co_return;
        case eAdsType::RequestBannerLarge:
            dravi.RequestBannerLarge();
            co_return;
        case eAdsType::InterstitialMovie:
            co_yield _OpenInterstitial();
            break;
        case eAdsType::RewardedMovie:
            co_yield _OpenRewarded(is_fade);
            break;
        case eAdsType::Max:
            co_return;
    }
    // Reached after movies only. The flag is false when there was no network or, for a rewarded
    // video, when none was ready.
    if (self && !self->_is_network_enable) co_yield Menu_Error::OpenWhile();
}

Routine Menu_Ads::_OpenInterstitial() {
    engine::Ref<Menu_Ads> self(this);
    DraviAdvertisementScript* dravi = _dravi.get();
    _is_network_enable = CheckNetworkEnable();
    if (!_is_network_enable) co_return;
    dravi->LoadInterstitialButtonClicked();
    const double asked = RealNow();
    // A failed load or a timeout leaves _is_network_enable true, so the game goes on without an
    // error menu.
    while (!dravi->IsInterstitialReady()) {
        if (dravi->IsInterstitialLoadFailed()) co_return;
        if (RealNow() - asked >= _READY_WAIT_SEC) {
            engine::Log::Info("ads: no interstitial became ready within ", _READY_WAIT_SEC,
                              " s; going on without");
            co_return;
        }
        co_yield nullptr;
        // The script pointer belongs to the menu, so it must not be used once the menu is gone.
        if (!self) co_return;
    }
    MuteMusic();
    dravi->ShowInterstitialButtonClicked();
    co_yield _WaitMovie();
    // Comes before the self test and needs no member, so the music returns even if the menu was
    // destroyed during the ad.
    RestoreMusic();
    if (!self) co_return;
    dravi->EndShow(_is_movie_given_up);
}

Routine Menu_Ads::_OpenRewarded(bool is_fade) {
    engine::Ref<Menu_Ads> self(this);
    DraviAdvertisementScript* dravi = _dravi.get();
    // Cleared before any early return, so a reward from an earlier video cannot be read as this
    // one's.
    dravi->SetAddReward(false);
    if (!CheckNetworkEnable() || !dravi->IsRewardedVideoReady()) {
        _is_network_enable = false;
        co_return;
    }
    // The fade starts only after the checks, so the screen is not covered for a video that cannot
    // play.
    if (is_fade) {
        if (Kelvo::FadeManager* fades = Kelvo::FadeManager::instance())
            co_yield fades->FadeStart(Kelvo::eFadeType::Color);
        if (!self) co_return;
    }
    MuteMusic();
    dravi->ShowRewardedVideoButtonClicked();
    co_yield _WaitMovie();
    RestoreMusic();
    if (!self) co_return;
    if (!_is_movie_given_up) {
        // The service may report the reward just after the close; it still belongs to this video.
        const double closed = RealNow();
        // Ends as soon as the reward is noted; a video closed without one costs the full wait.
        // EndShow must come after this loop, because it makes later rewards drop.
        while (!dravi->GetIsAddReward() && RealNow() - closed < _LATE_REWARD_WAIT_SEC) {
            co_yield nullptr;
            if (!self) co_return;
        }
    }
    dravi->EndShow(_is_movie_given_up);
}

Routine Menu_Ads::Close() {
    // Removes the banner only; a running movie is not stopped.
    _CheckDRAVI().DestoryBanner();
    co_return;
}

Routine Menu_Ads::_WaitMovie() {
    engine::Ref<Menu_Ads> self(this);
    _is_movie_given_up = false;
    const double started = RealNow();
    // StartShow has already set the flag, so false means no show began and the wait ends after one
    // frame.
    bool playing = _dravi && _dravi->IsPlayMovie();
    co_yield nullptr;
    while (self && playing) {
        if (RealNow() - started >= _MOVIE_WAIT_SEC) {
            engine::Log::Info("ads: the ad did not close within ", _MOVIE_WAIT_SEC,
                              " s; it counts as not watched");
            // The callers pass this to EndShow, which then withdraws any reward.
            self->_is_movie_given_up = true;
            co_return;
        }
        playing = self->_dravi && self->_dravi->IsPlayMovie();
        co_yield nullptr;
    }
}

bool Menu_Ads::GetIsAddReward() {
    // The answer holds until the next rewarded video is opened, which clears it.
    return _CheckDRAVI().GetIsAddReward();
}

bool Menu_Ads::GetIsOpenBannar() {
    return _CheckDRAVI().IsOpenBannar();
}
