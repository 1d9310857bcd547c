#pragma once
// What the ad simulator draws: the full-screen advertisement card and the
// banner, both user-interface objects of the running world made from the
// templates in content/StandIns. Without a world or a template they draw
// nothing (one log line), and the simulator carries on unseen. The card reports
// "ad_card" {kind, state} events: shown, closable (its close button came up), hidden.
#include <string>

#include "ads/AdSimulator.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/TweenUtility.h"

namespace ads {

class AdCardView : public AdCard {
public:
    static constexpr const char* kTemplate = "AdCard";

    ~AdCardView() override;
    void Show(eFullScreenKind kind, float duration) override;
    void SetProgress(float remaining, float played, bool closable) override;
    bool TakeCloseRequest() override;
    void Hide() override;

    engine::SceneObject* root() const { return _root.get(); }

private:
    bool Build();

    eFullScreenKind _kind = eFullScreenKind::Rewarded;
    engine::Ref<engine::SceneObject> _root;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::RectTransform> _fill;
    engine::Ref<engine::SceneObject> _close;
    Kelvo::TweenList _tweens;
    bool _close_requested = false;
    bool _failed = false;
};

class BannerPanelView : public BannerPanel {
public:
    static constexpr const char* kTemplate = "AdBanner";

    ~BannerPanelView() override;
    void Show(eAdSize size, eAdPosition position) override;
    void Hide() override;

private:
    engine::Ref<engine::SceneObject> _root;
    bool _failed = false;
};

// A copy of a stand-in template in the current world, or none with a log line.
engine::SceneObject* InstantiateStandIn(const std::string& name);

}  // namespace ads
