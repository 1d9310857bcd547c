#pragma once
// The one place that knows which outside services a build talks to. This
// build makes the local stand-ins; a phone build replaces this file's source
// with one that makes the real services.
#include <memory>

#include "ads/AdMediationService.h"
#include "ads/AttributionService.h"
#include "ads/BannerService.h"
#include "ads/LocalNotificationService.h"
#include "ads/NetworkStatus.h"

namespace ads {

std::unique_ptr<AdMediationService> MakeAdMediationService();
std::unique_ptr<BannerService> MakeBannerService();
// The phone's local notifications; the stand-in keeps them in the save directory of the current world
// (in memory alone when there is none).
std::unique_ptr<LocalNotificationService> MakeLocalNotificationService();
// The attribution service; the stand-in appends to a file in the save directory of the current world
// and writes nothing while there is none.
std::unique_ptr<AttributionService> MakeAttributionService();
// The network query of the run, made on first use.
NetworkStatus& Network();

}  // namespace ads
