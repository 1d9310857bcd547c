/*
 * Keeps one slot per fade type and passes start and end requests to the fade registered there. A
 * request for an empty slot finishes at once. Whether a fade is up is not stored but read from its
 * component and object each time, so activating or deactivating the object elsewhere changes the
 * answer too.
 */
#include "framework/FadeManager.h"

#include "framework/Fade.h"
#include "framework/PieFade.h"

namespace Kelvo {
namespace {
constexpr size_t kFadeCount = static_cast<size_t>(eFadeType::Max);

bool Up(const FadeBase& fade) {
    // The object's parents count as well: a fade under an inactive parent is not up.
    return fade.enabled() && fade.sceneObject().activeInHierarchy();
}
}  // namespace

void FadeManager::Awake() {
    if (!RegisterSingleton()) return;
    Fit();
}

void FadeManager::Fit() {
    // Existing entries within the table's size survive the resize; new slots start empty.
    if (_fades.size() != kFadeCount) _fades.resize(kFadeCount);
}

FadeBase* FadeManager::Registered(int index) const {
    // Max is 2, just past the two slots, so it gives null like any other index out of range.
    if (index < 0 || static_cast<size_t>(index) >= _fades.size()) return nullptr;
    return _fades[static_cast<size_t>(index)].get();
}

Routine FadeManager::FadeStart(eFadeType fade_type) {
    engine::Ref<FadeBase> fade = Registered(static_cast<int>(fade_type));
    if (!fade) co_return;
    // Activated before the fade runs, so that the image is visible while it covers the screen.
    fade->sceneObject().SetActive(true);
    co_yield fade->FadeStart();
}

Routine FadeManager::FadeEnd(eFadeType fade_type) {
    engine::Ref<FadeBase> fade = Registered(static_cast<int>(fade_type));
    if (!fade) co_return;
    co_yield fade->FadeEnd();
    // The fade may have been destroyed during the wait, so the reference is tested again.
    if (fade) fade->sceneObject().SetActive(false);
}

bool FadeManager::IsFade() const {
    for (const auto& ref : _fades)
        if (ref && Up(*ref)) return true;
    return false;
}

bool FadeManager::IsFade(int fade) const {
    FadeBase* f = Registered(fade);
    return f && Up(*f);
}

eFadeType FadeManager::GetFadeType() const {
    // The lowest slot wins: with both fades up, the answer is Color.
    for (size_t i = 0; i < _fades.size() && i < kFadeCount; ++i)
        if (_fades[i] && Up(*_fades[i])) return static_cast<eFadeType>(i);
    return eFadeType::Max;
}

void FadeManager::AddFade(eFadeType fade_type, FadeBase* fade) {
    Fit();
    // A negative value becomes a huge size_t here and fails the range test below.
    const auto index = static_cast<size_t>(fade_type);
    if (index < _fades.size()) _fades[index] = fade;
}

void FadeManager::RemoveFade(eFadeType fade_type) {
    const auto index = static_cast<size_t>(fade_type);
    if (index < _fades.size()) _fades[index].reset();
}

void FadeManager::AddFades(engine::SceneObject& root) {
    std::vector<Fade*> colours;
    root.GetComponentsInChildren<Fade>(colours, true);
    std::vector<PieFade*> pies;
    root.GetComponentsInChildren<PieFade>(pies, true);
    if (!colours.empty()) {
        AddFade(eFadeType::Color, colours.front());
        // Hidden only after being registered; further fades of the same kind are neither
        // registered nor hidden.
        colours.front()->sceneObject().SetActive(false);
    }
    if (!pies.empty()) {
        AddFade(eFadeType::Pie, pies.front());
        pies.front()->sceneObject().SetActive(false);
    }
}

}  // namespace Kelvo
