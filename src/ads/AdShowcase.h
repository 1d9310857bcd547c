#pragma once
// A screen of buttons that shows every kind of ad through the ad screen, the
// way the game's screens do (--ads-showcase): for looking at the simulator's
// card and banners, and for trying the modes by hand.
#include "ads/Menu_Ads.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AdShowcase : public engine::Component {
public:
    static constexpr const char* kTemplate = "AdShowcase";

    engine::Ref<engine::Button> _button_small;
    engine::Ref<engine::Button> _button_large;
    engine::Ref<engine::Button> _button_remove;
    engine::Ref<engine::Button> _button_rewarded;
    engine::Ref<engine::Button> _button_interstitial;
    engine::Ref<engine::Text> _result;

    const char* typeName() const override { return "AdShowcase"; }
    void Awake() override;

    static void RegisterComponent();
    // The showcase in the current world; false (logged) when its template is missing.
    static bool Build();

private:
    Kelvo::Routine _Show(Menu_Ads::eAdsType type);
    Menu_Ads* Ads();

    engine::Ref<Menu_Ads> _ads;
    Kelvo::Routine _running;
};
