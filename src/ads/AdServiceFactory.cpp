#include "ads/AdServiceFactory.h"

#include "ads/AdSimulator.h"
#include "ads/AdSimulatorViews.h"
#include "ads/AttributionOutbox.h"
#include "ads/NotificationStore.h"
#include "ads/ServiceSettings.h"
#include "engine/World.h"
#include "engine/platform/Device.h"

namespace ads {

std::unique_ptr<AdMediationService> MakeAdMediationService() {
    const ServiceSettings& settings = ServiceSettings::current();
    // Watched ads have a card to look at, and late ones in a window; the other modes are over within frames.
    const bool card = settings.ads_mode == eAdSimulatorMode::Watch ||
                      (settings.ads_mode == eAdSimulatorMode::Late && settings.windowed);
    return std::make_unique<AdMediationSimulator>(settings.ads_mode,
                                                  card ? std::make_unique<AdCardView>() : nullptr);
}

std::unique_ptr<BannerService> MakeBannerService() {
    return std::make_unique<BannerSimulator>(ServiceSettings::current().ads_mode,
                                             [] { return std::make_unique<BannerPanelView>(); });
}

std::unique_ptr<LocalNotificationService> MakeLocalNotificationService() {
    engine::World* world = engine::World::current();
    const std::string dir = world ? world->paths().privateDir : std::string(".");
    return std::make_unique<NotificationStore>(dir + "/" + NotificationStore::kFileName,
                                               [] { return engine::Device::nowUnixSeconds(); });
}

std::unique_ptr<AttributionService> MakeAttributionService() {
    return std::make_unique<AttributionOutbox>(
        [] {
            engine::World* world = engine::World::current();
            return (world ? world->paths().privateDir : std::string(".")) + "/" +
                   AttributionOutbox::kFileName;
        },
        [] { return engine::Device::nowUnixSeconds(); });
}

NetworkStatus& Network() {
    static NetworkSwitch network;
    return network;
}

}  // namespace ads
