/*
 * Turns button clicks into ad requests on a Menu_Ads object that is made when first needed. Awake
 * wires the buttons: four of them start the _Show coroutine, which waits for the ad screen and
 * then writes the outcome to _result, while the remove button runs Close. The four share one
 * coroutine handle, _running, so that their ads do not overlap.
 */
#include "ads/AdShowcase.h"

#include "ads/AdSimulatorViews.h"
#include "engine/ComponentRegistry.h"
#include "framework/Co.h"

using Kelvo::Co;
using Kelvo::Routine;
using eAdsType = Menu_Ads::eAdsType;

void AdShowcase::RegisterComponent() {
    engine::ComponentRegistry::Register<AdShowcase>("AdShowcase", [](engine::Fields<AdShowcase>& f) {
        f.Field("_button_small", &AdShowcase::_button_small);
        f.Field("_button_large", &AdShowcase::_button_large);
        f.Field("_button_remove", &AdShowcase::_button_remove);
        f.Field("_button_rewarded", &AdShowcase::_button_rewarded);
        f.Field("_button_interstitial", &AdShowcase::_button_interstitial);
        f.Field("_result", &AdShowcase::_result);
    });
}

bool AdShowcase::Build() {
    return ads::InstantiateStandIn(kTemplate) != nullptr;
}

Menu_Ads* AdShowcase::Ads() {
    if (!_ads) _ads = world().CreateObject(Menu_Ads::kPoolName, &sceneObject())->AddComponent<Menu_Ads>();
    return _ads.get();
}

void AdShowcase::Awake() {
    engine::Ref<AdShowcase> self(this);
    const std::pair<engine::Ref<engine::Button>*, eAdsType> buttons[] = {
        {&_button_small, eAdsType::BannerSmall},
        {&_button_large, eAdsType::RequestBannerLarge},
        {&_button_rewarded, eAdsType::RewardedMovie},
        {&_button_interstitial, eAdsType::InterstitialMovie},
    };
    for (const auto& [button, type] : buttons) {
        if (engine::Button* b = button->get())
            b->onClick.AddListener([self, type = type] {
                // A click while an earlier _Show still runs is dropped, not queued. The reference
                // is tested first, before any member is read through it.
                if (self && !Co::IsRun(self->_running)) self->_running = Co::Run(self->_Show(type));
            });
    }
    if (engine::Button* b = _button_remove.get())
        b->onClick.AddListener([self] {
            if (self) Co::Run(self->Ads()->Close());
        });
}

Routine AdShowcase::_Show(eAdsType type) {
    engine::Ref<AdShowcase> self(this);
    Menu_Ads* ads = Ads();
    if (_result) _result->text = "...";
    co_yield ads->Open(type, false);
    // The component can be destroyed while the coroutine waits, so self is checked before any
    // member is used again.
    if (!self || !self->_result) co_return;
    if (type == eAdsType::RewardedMovie)
        self->_result->text = ads->GetIsAddReward() ? "Reward granted" : "No reward";
    else
        self->_result->text = "Done";
}
