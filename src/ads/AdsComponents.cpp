#include "ads/AdsComponents.h"

#include "ads/AdShowcase.h"
#include "ads/Menu_Ads.h"
#include "engine/ComponentRegistry.h"
#include "menus/Menu_Error.h"

void RegisterAdsComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::Register<Menu_Ads>("Menu_Ads");
    AdShowcase::RegisterComponent();

    // The error dialog takes the banner down while it is up, and asks the ad screen about the network.
    Menu_Error::removeBanner = [] {
        Menu_Ads* ads = Menu_Ads::Rent();
        return ads ? ads->Close() : Kelvo::Done();
    };
    Menu_Error::isNetworkEnable = [] { return Menu_Ads::CheckNetworkEnable(); };
}
