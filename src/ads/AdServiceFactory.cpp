#include "ads/AdServiceFactory.h"

#include <string>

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

namespace {

// The file of that name in the save directory of the current world; empty without one. The stand-ins
// write nowhere else: the working directory of a run is not the player's.
std::string SaveDirFile(const char* name) {
    engine::World* world = engine::World::current();
    if (!world || world->paths().privateDir.empty()) return {};
    return world->paths().privateDir + "/" + name;
}

}  // namespace

std::unique_ptr<LocalNotificationService> MakeLocalNotificationService() {
    return std::make_unique<NotificationStore>(SaveDirFile(NotificationStore::kFileName),
                                               [] { return engine::Device::nowUnixSeconds(); });
}

std::unique_ptr<AttributionService> MakeAttributionService() {
    // Looked up at each write: the service outlives the world it was first used in.
    return std::make_unique<AttributionOutbox>([] { return SaveDirFile(AttributionOutbox::kFileName); },
                                               [] { return engine::Device::nowUnixSeconds(); });
}

NetworkStatus& Network() {
    static NetworkSwitch network;
    return network;
}

}  // namespace ads
