/*
 * Checks the ad facade with a mediation service that says only what a test posts, so late, stray
 * and absent notifications can be staged exactly. The fixture puts that service behind the ad
 * screen and keeps a plain pointer to it. A typical test starts an Open routine, posts
 * notifications, runs frames so that they are handled, then reads the reward state and the
 * recorded events. The remaining tests need no ad screen: they check the notification hub across
 * two threads, the parsing of the ad data and the MD5 helper.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AdsWorld.h"
#include "ads/AdSimulator.h"
#include "ads/DraviAdvertisement.h"
#include "ads/DraviAdvertisementScript.h"

using ads::eMediationEvent;
using DRAVI::ADS::DraviAdvertisementScript;
using DRAVI::Advertisement::DraviAdvertisementDataHandler;
using Kelvo::Co;

namespace {

// A mediation service the test drives by hand: always ready, and it reports only what the test posts.
class HandDrivenMediation : public ads::AdMediationService {
public:
    void SetClientSideCallbacks(bool) override {}
    void SetUserId(const std::string& id) override { user_id = id; }
    void Init(const std::string& key, const std::vector<std::string>&) override { app_key = key; }
    void OnApplicationPause(bool) override {}
    void SetConsent(bool) override {}
    bool IsRewardedVideoAvailable() override { return ready; }
    bool IsRewardedVideoPlacementCapped(const std::string&) override { return false; }
    void ShowRewardedVideo() override { ++shows; }
    void LoadInterstitial() override { ++loads; }
    bool IsInterstitialReady() override { return interstitial_ready; }
    bool IsInterstitialPlacementCapped(const std::string&) override { return false; }
    void ShowInterstitial() override { ++shows; }
    std::optional<ads::AdPlacement> GetPlacement(const std::string&) override { return std::nullopt; }
    // Only the kind is filled in; the other fields keep their defaults. Posting just queues the
    // event, so a test must run frames before it looks for an effect.
    void Send(eMediationEvent kind) {
        ads::MediationEvent e;
        e.kind = kind;
        notifications_.Post(e);
    }

    bool ready = true;
    // Stays false in these tests, which is what keeps the interstitial wait running to its bound.
    bool interstitial_ready = false;
    // Counts rewarded videos and interstitials together.
    int shows = 0;
    int loads = 0;
    std::string user_id, app_key;
};

class Facade : public AdsWorld {
protected:
    Facade() {
        auto owned = std::make_unique<HandDrivenMediation>();
        // Taken before the move below, which leaves owned null. The script owns the service from
        // then on, so this pointer is good only as long as the script lives.
        mediation = owned.get();
        ads = MakeAds();
        ads->UseDRAVI(std::make_unique<DraviAdvertisementScript>(
            std::move(owned), std::make_unique<ads::BannerSimulator>(ads::eAdSimulatorMode::Instant)));
        // Must follow UseDRAVI, so that the tests look at the facade built on the hand-driven
        // service.
        dravi = &ads->_CheckDRAVI();
    }
    HandDrivenMediation* mediation = nullptr;
    Menu_Ads* ads = nullptr;
    DraviAdvertisementScript* dravi = nullptr;
};

}  // namespace

// No frame is run here: the key and the id must have reached the service by the time the test body
// starts.
TEST_F(Facade, StartsTheServiceWithTheDataFileKeyAndTheDeviceIdThatNoLogShows) {
    EXPECT_EQ(mediation->app_key, "placeholder-mediation-app-key");
    // Searching for an empty id would match at position 0 of the log, and the checks below would
    // then fail for a misleading reason.
    ASSERT_FALSE(mediation->user_id.empty());
    EXPECT_EQ(log.find(mediation->user_id), std::string::npos);
    for (const auto& e : events)
        for (const auto& [key, value] : e.fields)
            EXPECT_EQ(value.find(mediation->user_id), std::string::npos);
}

// A reward that comes after its show was settled is dropped, and never reaches the next show.
TEST_F(Facade, StrayRewardIsNeverCreditedToALaterShow) {
    Kelvo::Routine first = Co::Run(ads->Open(Menu_Ads::eAdsType::RewardedMovie, false));
    mediation->Send(eMediationEvent::RewardedVideoAdOpened);
    Frames(2);
    mediation->Send(eMediationEvent::RewardedVideoAdClosed);
    // The division turns the wait into frames. The extra five cover the fraction cut off by the
    // cast and the frames the routine needs to notice the end.
    Frames(static_cast<int>(Menu_Ads::_LATE_REWARD_WAIT_SEC / kFrame) + 5);
    ASSERT_FALSE(Co::IsRun(first));
    EXPECT_FALSE(ads->GetIsAddReward());

    // The second show has started but its opened notification has not come yet: the old reward arrives.
    Kelvo::Routine second = Co::Run(ads->Open(Menu_Ads::eAdsType::RewardedMovie, false));
    mediation->Send(eMediationEvent::RewardedVideoAdRewarded);
    Frames(2);
    // Read from the facade while the second show is still pending; the check on the menu at the
    // end covers the settled result.
    EXPECT_FALSE(dravi->GetIsAddReward());
    mediation->Send(eMediationEvent::RewardedVideoAdOpened);
    Frames(2);
    mediation->Send(eMediationEvent::RewardedVideoAdClosed);
    Frames(static_cast<int>(Menu_Ads::_LATE_REWARD_WAIT_SEC / kFrame) + 5);
    ASSERT_FALSE(Co::IsRun(second));
    EXPECT_FALSE(ads->GetIsAddReward());
    // Proves that the second Open really reached the service; without a second show the missing
    // reward would mean nothing.
    EXPECT_EQ(mediation->shows, 2);
}

TEST_F(Facade, RewardJustAfterTheCloseStillCounts) {
    Kelvo::Routine open = Co::Run(ads->Open(Menu_Ads::eAdsType::RewardedMovie, false));
    mediation->Send(eMediationEvent::RewardedVideoAdOpened);
    Frames(2);
    mediation->Send(eMediationEvent::RewardedVideoAdClosed);
    // Must stay shorter than the late reward wait, or the show would be settled before the reward
    // is sent.
    Frames(10);
    mediation->Send(eMediationEvent::RewardedVideoAdRewarded);
    Frames(3);
    EXPECT_FALSE(Co::IsRun(open));
    EXPECT_TRUE(ads->GetIsAddReward());
}

// A show that never closes is given up after the wait and counts as not watched.
TEST_F(Facade, ShowThatNeverClosesIsGivenUp) {
    Kelvo::Routine open = Co::Run(ads->Open(Menu_Ads::eAdsType::RewardedMovie, false));
    mediation->Send(eMediationEvent::RewardedVideoAdOpened);
    Frames(2);
    // The reward does arrive, but with no close after it the show must still end unrewarded.
    mediation->Send(eMediationEvent::RewardedVideoAdRewarded);
    // Half-second steps keep a long wait cheap: a wait of 60 seconds, for example, would take 120
    // frames plus the two spare ones.
    Frames(static_cast<int>(Menu_Ads::_MOVIE_WAIT_SEC / 0.5f) + 2, 0.5f);
    EXPECT_FALSE(Co::IsRun(open));
    EXPECT_FALSE(dravi->IsPlayMovie());
    EXPECT_FALSE(ads->GetIsAddReward());
    // The service never sent a close, so this single record has to come from giving up. The size
    // is asserted first because the next line indexes the list.
    ASSERT_EQ(Events("ad_close").size(), 1u);
    EXPECT_EQ(Field(Events("ad_close")[0], "rewarded"), "false");
}

// An interstitial that never becomes ready ends the wait at its bound, unmuted and without a show.
TEST_F(Facade, InterstitialThatNeverBecomesReadyIsSkipped) {
    // Starts at full volume and keeps the minimum over the frames, so even a one-frame dip in the
    // music is caught.
    float lowest = 1.0f;
    const int frames = RunToEnd(ads->Open(Menu_Ads::eAdsType::InterstitialMovie, false), 2000,
                                [&] { lowest = std::min(lowest, MusicVolume()); });
    EXPECT_GE(frames * kFrame, Menu_Ads::_READY_WAIT_SEC - kFrame);
    EXPECT_LT(frames * kFrame, Menu_Ads::_READY_WAIT_SEC + 1.0f);
    // One load for the whole wait: readiness is polled, but the request is not repeated.
    EXPECT_EQ(mediation->loads, 1);
    EXPECT_EQ(mediation->shows, 0);
    EXPECT_FLOAT_EQ(lowest, 1.0f);
}

// The per-instance forms have no ads behind them: never ready, and every request reports its failure.
TEST_F(Facade, PerInstanceFormsReportFailureWithTheInstance) {
    using namespace DRAVI::Advertisement::Video;
    // The handlers prefix the id with their own kind, so a failure sent to the wrong handler shows
    // up as a wrong entry, not just a wrong count.
    std::vector<std::string> seen;
    DraviRewardCallBack::SetOnRewardedVideoAdShowFailedDemandOnlyEvent(
        [&](const std::string& id, const std::string&) { seen.push_back("reward " + id); });
    DraviInterstitialCallBack::SetOnInterstitialAdLoadFailedDemandOnlyEvent(
        [&](const std::string& id, const std::string&) { seen.push_back("load " + id); });
    DraviInterstitialCallBack::SetOnInterstitialAdShowFailedDemandOnlyEvent(
        [&](const std::string& id, const std::string&) { seen.push_back("show " + id); });
    EXPECT_FALSE(DraviVideoHandler::IsDemandOnlyRewardReady("a"));
    EXPECT_FALSE(DraviVideoHandler::IsDemandOnlyInterstitialReady("b"));
    DraviVideoHandler::ShowDemandOnlyReward("a");
    DraviVideoHandler::LoadDemandOnlyInterstitial("b");
    DraviVideoHandler::ShowDemandOnlyInterstitial("c");
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"reward a", "load b", "show c"}));
}

// Notifications posted from another thread reach the handlers on the logic thread, all and in order.
TEST(NotificationHub, PostsFromAnotherThreadArriveInOrder) {
    ads::MediationNotifications hub;
    // Has no lock, because the handler is expected to run inside Dispatch on this thread and not
    // on the posting one.
    std::vector<std::string> seen;
    hub.Add(eMediationEvent::RewardedVideoAdClicked,
            [&](const ads::MediationEvent& e) { seen.push_back(e.text); });
    constexpr int kCount = 2000;
    // Written by the service thread and read by the loop below, hence atomic.
    std::atomic<bool> done{false};
    std::thread service([&] {
        for (int i = 0; i < kCount; ++i) {
            ads::MediationEvent e;
            e.kind = eMediationEvent::RewardedVideoAdClicked;
            e.text = std::to_string(i);
            hub.Post(e);
        }
        done = true;
    });
    while (!done) hub.Dispatch();
    service.join();
    // Events posted after the loop's last Dispatch but before done was set may still be queued;
    // this call collects that tail.
    hub.Dispatch();
    // Stops here on a wrong count, so that the loop below cannot index past the end.
    ASSERT_EQ(seen.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], std::to_string(i));
}

TEST(AdData, ReadsEveryKeyOrTurnsAdsOff) {
    std::string log;
    engine::Log::Capture(&log);
    struct Case {
        const char* name;
        const char* text;
        bool ok;
    };
    // The complete case comes first: it leaves data behind that the failing case after it must
    // clear, and it is used again by index after the loop.
    const Case cases[] = {
        {"complete",
         R"({"Android_Banner_AppliId":"a","Android_Banner_UnitId_Banner":"b","Android_Banner_UnitId_Rectangle":"c","Android_Video_UnitId":"d"})",
         true},
        {"a key missing",
         R"({"Android_Banner_AppliId":"a","Android_Banner_UnitId_Banner":"b","Android_Video_UnitId":"d"})",
         false},
        {"a number",
         R"({"Android_Banner_AppliId":1,"Android_Banner_UnitId_Banner":"b","Android_Banner_UnitId_Rectangle":"c","Android_Video_UnitId":"d"})",
         false},
        {"not JSON", "Android_Banner_AppliId = a", false},
        {"an array", "[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DraviAdvertisementDataHandler::Parse(c.text, c.name), c.ok);
        // A failed parse must leave no data at all, not the values of an earlier successful one.
        EXPECT_EQ(DraviAdvertisementDataHandler::advertisementData.has_value(), c.ok);
    }
    using DRAVI::Advertisement::BannerType;
    // The last case in the table failed and left no data, so the complete text is parsed again
    // before the getters are read.
    ASSERT_TRUE(DraviAdvertisementDataHandler::Parse(cases[0].text, "complete"));
    EXPECT_EQ(DraviAdvertisementDataHandler::GetBannerAppId(), "a");
    EXPECT_EQ(DraviAdvertisementDataHandler::GetBannerId(BannerType::BANNER), "b");
    EXPECT_EQ(DraviAdvertisementDataHandler::GetBannerId(BannerType::RECTANGLE), "c");
    // 7 stands for a value outside the two banner types used above; the result must be empty
    // rather than some other unit's id.
    EXPECT_FALSE(DraviAdvertisementDataHandler::GetBannerId(static_cast<BannerType>(7)));
    EXPECT_EQ(DraviAdvertisementDataHandler::GetVideoId(), "d");
    // The shipped file has every key.
    EXPECT_TRUE(DraviAdvertisementDataHandler::LoadAppToken(std::string(PIE_SOURCE_DIR) + "/content"));
    // Ends the capture while log still exists, since the logger was given a pointer to this local
    // string.
    engine::Log::Capture(nullptr);
    // The values of the ad data must not be echoed to the log. The quotes are part of the search
    // because a bare letter a would match ordinary words.
    EXPECT_EQ(log.find("\"a\""), std::string::npos);
}

TEST(AdvertisementUtility, Md5IsLowerCaseHex) {
    using DRAVI::Advertisement::Utility::AdvertisementUtility;
    EXPECT_EQ(AdvertisementUtility::CreateMd5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    // Also guards the padding: the second byte is 01, and a formatter that dropped leading zeros
    // would return 31 characters instead of 32.
    EXPECT_EQ(AdvertisementUtility::CreateMd5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
}
