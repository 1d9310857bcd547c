#include "ads/AdServiceFactory.h"

#include "ads/AdSimulator.h"
#include "ads/AdSimulatorViews.h"
#include "ads/ServiceSettings.h"

namespace ads {

std::unique_ptr<AdMediationService> MakeAdMediationService() {
    const eAdSimulatorMode mode = ServiceSettings::current().ads_mode;
    // Only watched ads have a card to look at; the other modes are over within frames.
    return std::make_unique<AdMediationSimulator>(
        mode, mode == eAdSimulatorMode::Watch ? std::make_unique<AdCardView>() : nullptr);
}

std::unique_ptr<BannerService> MakeBannerService() {
    return std::make_unique<BannerSimulator>(ServiceSettings::current().ads_mode,
                                             [] { return std::make_unique<BannerPanelView>(); });
}

NetworkStatus& Network() {
    static NetworkSwitch network;
    return network;
}

}  // namespace ads
