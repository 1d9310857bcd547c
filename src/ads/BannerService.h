#pragma once
// The banner ad service: one view per banner, loaded with a request and
// reporting back through its notifications. A simulator stands in for it on
// this machine (AdSimulator.h).
#include <memory>
#include <string>
#include <vector>

#include "ads/NotificationHub.h"

namespace ads {

// The service's standard sizes, in density-independent points.
enum class eAdSize { Banner, MediumRectangle };
enum class eAdPosition { Bottom, Center };

inline int AdWidth(eAdSize size) {
    return size == eAdSize::Banner ? 320 : 300;
}
inline int AdHeight(eAdSize size) {
    return size == eAdSize::Banner ? 50 : 250;
}

struct BannerAdRequest {
    int birthday_year = 1980, birthday_month = 1, birthday_day = 1;
    int gender = 1;  // the service's gender value 1 (male)
    std::vector<std::string> test_devices;
    std::vector<std::string> keywords;
};

enum class eBannerEvent : int { Loaded, FailedToLoad, Opening, Closed, LeavingApplication, Max };

struct BannerEvent {
    eBannerEvent kind = eBannerEvent::Max;
    std::string text;  // the error of a failed load
};

using BannerNotifications =
    NotificationHub<eBannerEvent, BannerEvent, static_cast<size_t>(eBannerEvent::Max)>;

class BannerView {
public:
    virtual ~BannerView() = default;
    // Shared with the service, which may post after the game has let go of the view.
    const std::shared_ptr<BannerNotifications>& notifications() const { return notifications_; }
    virtual void LoadAd(const BannerAdRequest& request) = 0;
    // Takes the banner off the screen; the view does nothing afterwards.
    virtual void Destroy() = 0;

protected:
    std::shared_ptr<BannerNotifications> notifications_ = std::make_shared<BannerNotifications>();
};

class BannerService {
public:
    virtual ~BannerService() = default;
    virtual void Initialize(const std::string& app_id) = 0;
    virtual std::unique_ptr<BannerView> CreateView(const std::string& unit_id, eAdSize size,
                                                   eAdPosition position) = 0;
    virtual std::unique_ptr<BannerView> CreateView(const std::string& unit_id, eAdSize size, int x,
                                                   int y) = 0;
    // Once a frame on the logic thread, as for the mediation service.
    virtual void Poll(float real_delta) { (void)real_delta; }
};

}  // namespace ads
