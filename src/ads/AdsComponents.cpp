#include "ads/AdsComponents.h"

#include "ads/AdShowcase.h"
#include "ads/Menu_Ads.h"
#include "engine/ComponentRegistry.h"
#include "framework/ResourcePack.h"
#include "menus/Menu_Error.h"

void RegisterAdsComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::Register<Menu_Ads>("Menu_Ads");
    AdShowcase::RegisterComponent();

    // The error dialog takes the banner down while it is up, and asks the ad screen about the network.
    // A run without the pool (a screen tried on its own) has no banner to remove, and says nothing.
    Menu_Error::removeBanner = [] {
        Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
        Menu_Ads* ads = pack && pack->FindPool(Menu_Ads::kPoolName) ? Menu_Ads::Rent() : nullptr;
        return ads ? ads->Close() : Kelvo::Done();
    };
    Menu_Error::isNetworkEnable = [] { return Menu_Ads::CheckNetworkEnable(); };
}
