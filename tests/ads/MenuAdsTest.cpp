#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdSimulator.h"
#include "engine/ui/Button.h"

using ads::eAdSimulatorMode;
using ads::eNetworkState;
using Kelvo::Co;
using eAdsType = Menu_Ads::eAdsType;

namespace {

struct Outcome {
    bool rewarded = false;
    bool error_dialog = false;
    int frames = 0;
    bool music_muted_while_waiting = false;
    int close_button_frame = -1;  // when the card's close button came up (and was pressed)
};

class MenuAds : public AdsWorld {
protected:
    // Runs one Open to its end; an error dialog that comes up is answered with OK.
    Outcome Play(Menu_Ads* ads, eAdsType type) {
        Outcome out;
        int frame = 0;
        Menu_Error* error = MakeErrorOnce();
        out.frames = RunToEnd(ads->Open(type, false), 6000, [&] {
            if (error->isOpenWithoutClosing() && !error->IsBlockInput()) {
                out.error_dialog = true;
                error->OnClickOK();
            }
            if (MusicVolume() == 0.0f) out.music_muted_while_waiting = true;
            // The viewer closes a watched ad as soon as the card lets them.
            engine::SceneObject* card = world.Find("AdCard", true);
            engine::SceneObject* close = card ? card->Find("Button_Close") : nullptr;
            if (close && close->activeInHierarchy() && out.close_button_frame < 0) {
                out.close_button_frame = ++frame;
                close->GetComponent<engine::Button>()->onClick.Invoke();
            }
            ++frame;
        });
        out.rewarded = ads->GetIsAddReward();
        return out;
    }
    // One Open on a new ad screen (so a new facade) with the given services; afterwards
    // nothing plays and the music is back, whatever happened.
    Outcome PlayOnFreshScreen(eAdSimulatorMode mode, eNetworkState network, eAdsType type) {
        Use(mode, network);
        events.clear();
        engine::SceneObject* holder = world.CreateObject(Menu_Ads::kPoolName);
        Menu_Ads* ads = holder->AddComponent<Menu_Ads>();
        const Outcome out = Play(ads, type);
        EXPECT_LT(out.frames, 6000);
        EXPECT_FALSE(ads->_CheckDRAVI().IsPlayMovie());
        EXPECT_FLOAT_EQ(MusicVolume(), Kelvo::SoundManager::_BGM_VOLUME_DEFAULT);
        world.Destroy(holder);
        Frame();
        return out;
    }
    Menu_Error* MakeErrorOnce() {
        if (!error_) error_ = MakeErrorDialog();
        return error_;
    }
    void Use(eAdSimulatorMode mode, eNetworkState network = eNetworkState::Online) {
        ads::ServiceSettings::current().ads_mode = mode;
        ads::ServiceSettings::current().network = network;
    }

    Menu_Error* error_ = nullptr;
};

}  // namespace

// The reward follows only a video that was watched; everything that keeps a video from
// being shown brings up the error dialog, and a failed show releases the caller quietly.
TEST_F(MenuAds, RewardedVideoInEveryMode) {
    struct Case {
        const char* name;
        eAdSimulatorMode mode;
        eNetworkState network;
        bool rewarded;
        bool error_dialog;
        int shows;
    };
    const Case cases[] = {
        {"instant", eAdSimulatorMode::Instant, eNetworkState::Online, true, false, 1},
        {"late reward", eAdSimulatorMode::Late, eNetworkState::Online, true, false, 1},
        {"watched to the end", eAdSimulatorMode::Watch, eNetworkState::Online, true, false, 1},
        {"no fill", eAdSimulatorMode::NoFill, eNetworkState::Online, false, true, 0},
        {"show fails", eAdSimulatorMode::Fail, eNetworkState::Online, false, false, 1},
        {"offline", eAdSimulatorMode::Instant, eNetworkState::Offline, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = PlayOnFreshScreen(c.mode, c.network, eAdsType::RewardedMovie);
        EXPECT_EQ(out.rewarded, c.rewarded);
        EXPECT_EQ(out.error_dialog, c.error_dialog);
        ASSERT_EQ(Events("ad_show").size(), static_cast<size_t>(c.shows));
        ASSERT_EQ(Events("ad_close").size(), static_cast<size_t>(c.shows));
        if (c.shows) {
            EXPECT_EQ(Field(Events("ad_show")[0], "kind"), "rewarded");
            EXPECT_EQ(Field(Events("ad_close")[0], "show"), Field(Events("ad_show")[0], "show"));
            EXPECT_EQ(Field(Events("ad_close")[0], "rewarded"), c.rewarded ? "true" : "false");
        }
    }
}

TEST_F(MenuAds, InstantRewardedVideoOpensRewardsAndClosesOnConsecutiveFramesWithTheMusicDown) {
    Use(eAdSimulatorMode::Instant);
    Menu_Ads* ads = MakeAds();
    const Outcome out = Play(ads, eAdsType::RewardedMovie);
    EXPECT_TRUE(out.rewarded);
    EXPECT_TRUE(out.music_muted_while_waiting);
    // Opened, rewarded and closed on the three frames after the show; the wait sees the close a frame later.
    EXPECT_LE(out.frames, 6);
    EXPECT_FLOAT_EQ(MusicVolume(), Kelvo::SoundManager::_BGM_VOLUME_DEFAULT);
}

// An interstitial routine always ends and the action goes on; only a missing network opens the dialog.
TEST_F(MenuAds, InterstitialInEveryMode) {
    struct Case {
        const char* name;
        eAdSimulatorMode mode;
        eNetworkState network;
        bool error_dialog;
        int shows;
        bool muted;
    };
    const Case cases[] = {
        {"instant", eAdSimulatorMode::Instant, eNetworkState::Online, false, 1, true},
        {"watch", eAdSimulatorMode::Watch, eNetworkState::Online, false, 1, true},
        {"no fill ends the wait at the failed load", eAdSimulatorMode::NoFill, eNetworkState::Online, false,
         0, false},
        {"show fails", eAdSimulatorMode::Fail, eNetworkState::Online, false, 1, true},
        {"offline", eAdSimulatorMode::Instant, eNetworkState::Offline, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = PlayOnFreshScreen(c.mode, c.network, eAdsType::InterstitialMovie);
        EXPECT_EQ(out.error_dialog, c.error_dialog);
        EXPECT_EQ(out.music_muted_while_waiting, c.muted);
        EXPECT_EQ(Events("ad_show").size(), static_cast<size_t>(c.shows));
        EXPECT_EQ(Events("ad_close").size(), static_cast<size_t>(c.shows));
        if (c.shows) {
            EXPECT_EQ(Field(Events("ad_close")[0], "kind"), "interstitial");
        }
    }
}

// A watched ad runs its countdown in real time: a rewarded video can be closed only at its
// end, an interstitial a few seconds in, and the card is gone afterwards.
TEST_F(MenuAds, WatchedAdsCloseWhenTheCardAllows) {
    using Sim = ads::AdMediationSimulator;
    Use(eAdSimulatorMode::Watch);
    Menu_Ads* ads = MakeAds();
    Outcome out = Play(ads, eAdsType::RewardedMovie);
    EXPECT_TRUE(out.rewarded);
    EXPECT_NEAR(out.close_button_frame * kFrame, Sim::kRewardedSeconds, 0.2f);
    EXPECT_FALSE(world.Find("AdCard", true)->activeSelf());

    out = Play(ads, eAdsType::InterstitialMovie);
    EXPECT_NEAR(out.close_button_frame * kFrame, Sim::kWatchLoadSeconds + Sim::kInterstitialClosableAfter,
                0.2f);
    EXPECT_LT(out.frames * kFrame, Sim::kWatchLoadSeconds + Sim::kInterstitialSeconds);
    EXPECT_FALSE(world.Find("AdCard", true)->activeSelf());
}

// In a window the late mode plays on the card too; its reward still comes after the close, and counts.
TEST_F(MenuAds, LateVideoOnTheCardIsRewardedAfterItsClose) {
    Use(eAdSimulatorMode::Late);
    ads::ServiceSettings::current().windowed = true;
    Menu_Ads* ads = MakeAds();
    const Outcome out = Play(ads, eAdsType::RewardedMovie);
    EXPECT_TRUE(out.rewarded);
    EXPECT_NEAR(out.close_button_frame * kFrame, ads::AdMediationSimulator::kRewardedSeconds, 0.2f);
    EXPECT_GT(out.frames, out.close_button_frame + ads::AdMediationSimulator::kLateRewardPolls);
}

// The back key closes the card only once it may be closed; a video left before its end earns nothing.
TEST_F(MenuAds, BackKeyClosesTheCardOnlyWhenAllowed) {
    Use(eAdSimulatorMode::Watch);
    Menu_Ads* ads = MakeAds();
    Kelvo::Routine open = Co::Run(ads->Open(eAdsType::InterstitialMovie, false));
    auto press_back = [&] {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = engine::Key::Escape;
        world.input().Queue(e);
    };
    Frames(30);  // loaded and showing, not closable yet
    press_back();
    Frames(3);
    EXPECT_TRUE(world.Find("AdCard", true)->activeSelf());
    Frames(90);
    press_back();
    Frames(3);
    EXPECT_FALSE(world.Find("AdCard", true)->activeSelf());
    Frames(3);
    EXPECT_FALSE(Co::IsRun(open));
}

// Two shows in a row are two shows; the reward of the first is read before the second clears it.
TEST_F(MenuAds, EachRewardedOpenStartsWithTheRewardCleared) {
    Use(eAdSimulatorMode::Instant);
    Menu_Ads* ads = MakeAds();
    EXPECT_TRUE(Play(ads, eAdsType::RewardedMovie).rewarded);
    ads::ServiceSettings::current().network = eNetworkState::Offline;
    EXPECT_FALSE(Play(ads, eAdsType::RewardedMovie).rewarded);
    ads::ServiceSettings::current().network = eNetworkState::Online;
    EXPECT_TRUE(Play(ads, eAdsType::RewardedMovie).rewarded);
    const auto shows = Events("ad_show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(Field(shows[0], "show"), "1");
    EXPECT_EQ(Field(shows[1], "show"), "2");
}

TEST_F(MenuAds, BannersReplaceEachOtherAndFailSilently) {
    Use(eAdSimulatorMode::Instant);
    Menu_Ads* ads = MakeAds();
    RunToEnd(ads->Open(eAdsType::RequestBannerLarge, false));
    EXPECT_FALSE(ads->GetIsOpenBannar());  // loads on the service's next frame
    Frames(2);
    EXPECT_TRUE(ads->GetIsOpenBannar());
    RunToEnd(ads->Open(eAdsType::BannerSmall, false));
    EXPECT_FALSE(ads->GetIsOpenBannar());
    Frames(2);
    EXPECT_TRUE(ads->GetIsOpenBannar());
    // One banner on the screen, the strip.
    std::vector<engine::SceneObject*> shown;
    for (engine::SceneObject* root : world.roots())
        if (root->name() == "AdBanner" && root->activeSelf()) shown.push_back(root);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->Find("Small")->activeSelf());
    EXPECT_FALSE(shown[0]->Find("Large")->activeSelf());
    RunToEnd(ads->Close());
    Frames(1);
    for (engine::SceneObject* root : world.roots())
        if (root->name() == "AdBanner") {
            EXPECT_FALSE(root->activeSelf());
        }
    EXPECT_FALSE(ads->GetIsOpenBannar());

    std::vector<std::string> seen;
    for (const auto* e : Events("banner")) seen.push_back(Field(e, "kind") + " " + Field(e, "state"));
    const std::vector<std::string> expected = {"large requested", "large loaded", "large removed",
                                               "small requested", "small loaded", "small removed"};
    EXPECT_EQ(seen, expected);
}

TEST_F(MenuAds, NoFillBannerStaysDown) {
    Use(eAdSimulatorMode::NoFill);
    Menu_Ads* ads = MakeAds();
    RunToEnd(ads->Open(eAdsType::BannerSmall, false));
    Frames(3);
    EXPECT_FALSE(ads->GetIsOpenBannar());
    ASSERT_EQ(Events("banner").size(), 2u);
    EXPECT_EQ(Field(Events("banner")[1], "state"), "failed");
}

// Without the data file nothing is ready and banners do nothing; one line says why.
TEST_F(MenuAds, MissingDataFileTurnsAdsOff) {
    Use(eAdSimulatorMode::Instant);
    world.paths().contentDir = dir.string();
    Menu_Ads* ads = MakeAds();
    const Outcome out = Play(ads, eAdsType::RewardedMovie);
    EXPECT_FALSE(out.rewarded);
    EXPECT_TRUE(out.error_dialog);
    RunToEnd(ads->Open(eAdsType::BannerSmall, false));
    Frames(2);
    EXPECT_FALSE(ads->GetIsOpenBannar());
    EXPECT_TRUE(Events("banner").empty());
    size_t lines = 0;
    for (size_t at = log.find("advertisements are off"); at != std::string::npos;
         at = log.find("advertisements are off", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

// The error dialog takes the banner down while it is up.
TEST_F(MenuAds, ErrorDialogRemovesTheBanner) {
    Use(eAdSimulatorMode::Instant, eNetworkState::Offline);
    Menu_Ads* ads = MakeAds();
    // The hook rents the pooled instance; without a pool it finds none and removes nothing.
    RunToEnd(ads->Open(eAdsType::BannerSmall, false));
    Frames(2);
    ASSERT_TRUE(ads->GetIsOpenBannar());
    auto hook = Menu_Error::removeBanner;
    Menu_Error::removeBanner = [ads] { return ads->Close(); };
    const Outcome out = Play(ads, eAdsType::RewardedMovie);
    Menu_Error::removeBanner = hook;
    EXPECT_TRUE(out.error_dialog);
    EXPECT_FALSE(ads->GetIsOpenBannar());
}

// The pooled ad screen, and the simulator's drawings with the parts it fills in.
TEST_F(MenuAds, TemplatesCarryWhatTheCodeLooksFor) {
    struct Case {
        const char* file;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        {"AssetBundles/InApp/Resource/Menus/Ads_manager.template.json", {}},
        {"StandIns/AdCard.template.json", {"Countdown", "Bar/Fill", "Button_Close", "Header/Kind"}},
        {"StandIns/AdBanner.template.json", {"Small", "Large"}},
        {"StandIns/AdShowcase.template.json", {"Buttons/Button_Rewarded", "Result/Text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/" + c.file);
        std::stringstream text;
        text << in.rdbuf();
        engine::TemplatePtr prototype = engine::Template::Parse(text.str(), c.file);
        ASSERT_TRUE(prototype);
        engine::SceneObject* root = prototype->Instantiate(world);
        ASSERT_TRUE(root);
        for (const char* part : c.parts) EXPECT_TRUE(root->Find(part)) << part;
    }
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
}
