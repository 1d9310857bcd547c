/*
 * Draws the simulator's ads as objects made from templates in the current world. Each view makes
 * its object at the first Show, then switches it on and off, and gives it up in its destructor.
 * For the card the simulator calls Show, then SetProgress and TakeCloseRequest on each poll, then
 * Hide; the close button and the back key both end in _close_requested. A view whose template
 * could not be made remembers that and draws nothing.
 */
#include "ads/AdSimulatorViews.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

namespace ads {

engine::SceneObject* InstantiateStandIn(const std::string& name) {
    engine::World* world = engine::World::current();
    if (!world || world->isTearingDown()) return nullptr;
    const std::string path = world->paths().contentDir + "/StandIns/" + name + ".template.json";
    std::ifstream in(path);
    if (!in) {
        engine::Log::Warning("ad simulator: no drawing '", path, "'; ads play unseen");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    engine::TemplatePtr prototype = engine::Template::Parse(text.str(), path);
    return prototype ? prototype->InstantiateNamed(*world, nullptr, name) : nullptr;
}

namespace {

// "ad_card" events, for scripts that wait for the card to let them close it.
void EmitCard(eFullScreenKind kind, const char* state) {
    if (engine::World* world = engine::World::current())
        world->events().Emit(
            "ad_card",
            {{"kind", kind == eFullScreenKind::Rewarded ? "rewarded" : "interstitial"}, {"state", state}});
}

void Destroy(engine::Ref<engine::SceneObject>& object) {
    engine::World* world = engine::World::current();
    // Nothing is destroyed by hand during a teardown of the world; the reference is emptied in
    // either case.
    if (object && world && !world->isTearingDown()) world->Destroy(object.get());
    object.reset();
}

}  // namespace

// ---- the card ----

AdCardView::~AdCardView() {
    Destroy(_root);
}

bool AdCardView::Build() {
    if (_root) return true;
    // A failed attempt is final for this view, so the file is not looked for, and the warning not
    // logged, at each ad.
    if (_failed) return false;
    engine::SceneObject* root = InstantiateStandIn(kTemplate);
    if (!root) {
        _failed = true;
        return false;
    }
    _root = root;
    _tweens = Kelvo::TweenUtility::GetTweens(root);
    Kelvo::TweenUtility::Pause(_tweens);
    // Parts the template lacks leave their references empty, and later code skips them one by one.
    // Without a close button the ad still closes by the back key or the simulator's time limit.
    if (engine::SceneObject* text = root->Find("Countdown")) _countdown = text->GetComponent<engine::Text>();
    if (engine::SceneObject* fill = root->Find("Bar/Fill"))
        _fill = fill->GetComponent<engine::RectTransform>();
    _close = root->Find("Button_Close");
    if (_close) {
        if (auto* button = _close->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { _close_requested = true; });
    }
    return true;
}

void AdCardView::Show(eFullScreenKind kind, float duration) {
    _kind = kind;
    // Cleared for each ad, so that a press left over from the last one cannot close this one.
    _close_requested = false;
    if (!Build()) return;
    if (engine::SceneObject* caption = _root->Find("Header/Kind"))
        if (auto* text = caption->GetComponent<engine::Text>())
            text->text = kind == eFullScreenKind::Rewarded ? "Watch to the end for your reward" : "Sponsored";
    _root->SetActive(true);
    // Hidden at the start so that SetProgress sees a change when the ad becomes closable. The root
    // is activated before the SetProgress call below, which ignores an inactive card.
    if (_close) _close->SetActive(false);
    Kelvo::TweenUtility::Reset(_tweens);
    Kelvo::TweenUtility::PlayForward(_tweens, "in");
    Kelvo::TweenUtility::PlayForward(_tweens, "playing");
    EmitCard(kind, "shown");
    SetProgress(duration, 0.0f, false);
}

void AdCardView::SetProgress(float remaining, float played, bool closable) {
    if (!_root || !_root->activeSelf()) return;
    // Rounds up, so 4.2 s left reads as 5. The small amount taken off first absorbs float error:
    // 3.0002 reads as 3, not 4.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, remaining) - 1e-3f));
    std::string line;
    if (_kind == eFullScreenKind::Rewarded)
        line = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned!";
    else
        line = seconds > 0 ? "Ad ends in " + std::to_string(seconds) + " s" : "Thanks for watching";
    if (_countdown) _countdown->text = line;
    if (_fill) _fill->anchorMax.x = std::clamp(played, 0.0f, 1.0f);
    // Acts only on a change, so the tween and the event come once an ad although this runs on each
    // poll.
    if (_close && _close->activeSelf() != closable) {
        _close->SetActive(closable);
        if (closable) {
            Kelvo::TweenUtility::PlayForward(_tweens, "closable");
            EmitCard(_kind, "closable");
        }
    }
    // The phone's back key closes the ad once it may be closed.
    engine::World* world = engine::World::current();
    if (closable && world && world->input().GetKeyDown(engine::Key::Escape)) _close_requested = true;
}

bool AdCardView::TakeCloseRequest() {
    const bool requested = _close_requested;
    _close_requested = false;
    return requested;
}

void AdCardView::Hide() {
    Kelvo::TweenUtility::Pause(_tweens);
    // The event is sent only for a card that was up, so a repeated Hide reports nothing.
    if (_root && _root->activeSelf()) {
        _root->SetActive(false);
        EmitCard(_kind, "hidden");
    }
}

// ---- the banner ----

BannerPanelView::~BannerPanelView() {
    Destroy(_root);
}

void BannerPanelView::Show(eAdSize size, eAdPosition position) {
    // The object is reused when the banner loads again, and a failed attempt is not repeated.
    if (!_root && !_failed) {
        _root = InstantiateStandIn(kTemplate);
        _failed = !_root;
    }
    if (!_root) return;
    engine::SceneObject* small = _root->Find("Small");
    engine::SceneObject* large = _root->Find("Large");
    engine::SceneObject* shown = size == eAdSize::Banner ? small : large;
    if (small) small->SetActive(shown == small);
    if (large) large->SetActive(shown == large);
    if (shown) {
        if (auto* rect = shown->GetComponent<engine::RectTransform>()) {
            // Anchor and pivot share this height, so with no offset the banner's lower edge sits
            // on its parent's lower edge, or its middle on the parent's middle. The small size
            // spans the full width, while the large one is anchored to a single point halfway
            // across.
            const float y = position == eAdPosition::Bottom ? 0.0f : 0.5f;
            const bool stretched = size == eAdSize::Banner;
            rect->anchorMin = {stretched ? 0.0f : 0.5f, y};
            rect->anchorMax = {stretched ? 1.0f : 0.5f, y};
            rect->pivot = {0.5f, y};
        }
    }
    _root->SetActive(true);
}

void BannerPanelView::Hide() {
    if (_root) _root->SetActive(false);
}

}  // namespace ads
