#include "ads/AdServiceFactory.h"

#include "ads/AdSimulator.h"
#include "ads/ServiceSettings.h"

namespace ads {

std::unique_ptr<AdMediationService> MakeAdMediationService() {
    return std::make_unique<AdMediationSimulator>(ServiceSettings::current().ads_mode);
}

std::unique_ptr<BannerService> MakeBannerService() {
    return std::make_unique<BannerSimulator>(ServiceSettings::current().ads_mode);
}

NetworkStatus& Network() {
    static NetworkSwitch network;
    return network;
}

}  // namespace ads
