/*
 * Shows the start-up logos one after another, each revealed from a colour fade, held for a set
 * time or until a touch or key, and covered again before the next.
 */
#include "menus/Menu_Logo.h"

#include <chrono>

#include "engine/World.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/SoundMoments.h"

using Kelvo::eFadeType;
using Kelvo::FadeManager;
using Kelvo::Routine;

namespace {

int UtcMillisecond() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Keeps only the part within the current second, 0 to 999: 12,345,678 ms gives 678.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

bool AnyTouchOrKey(const engine::Input& input) {
    using engine::Key;
    // A button still held counts too, so one long press can skip several logos.
    return input.GetMouseButtonDown(0) || input.GetMouseButton(0) || input.GetKeyDown(Key::Escape) ||
           input.GetKeyDown(Key::Back) || input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Return) ||
           input.GetKeyDown(Key::Other);
}

}  // namespace

void Menu_Logo::_SetEnableLogo(size_t index) {
    for (size_t i = 0; i < _logo_objects.size(); ++i)
        if (engine::SceneObject* logo = _logo_objects[i].get()) logo->SetActive(i == index);
}

Routine Menu_Logo::_WaitOrTouch(float seconds) {
    engine::World& w = world();
    const double start = w.time().unscaledTime();
    // Unscaled time keeps the wait the same length whatever the game's time scale.
    while (w.time().unscaledTime() - start < seconds) {
        if (AnyTouchOrKey(w.input())) co_return;
        co_yield nullptr;
    }
}

Routine Menu_Logo::Open() {
    if (engine::SceneObject* star = _star_object.get()) star->SetActive(IsStarTime(UtcMillisecond()));
    co_yield MenuBase::Open();
    for (size_t i = 0; i < _logo_objects.size(); ++i) {
        _SetEnableLogo(i);
        FadeManager* fades = FadeManager::instance();
        // The logo was switched while the previous fade still covered the screen, so the change
        // itself is not seen.
        if (fades->IsFade()) co_yield fades->FadeEnd(eFadeType::Color);
        // The first logo can come a few frames before the sounds have loaded.
        Kelvo::Co::Run(Kelvo::SoundMoments::PlayWhenReady(Kelvo::SoundMoment::Logo, 1.0f));
        co_yield _WaitOrTouch(_wait_time);
        co_yield FadeManager::instance()->FadeStart(eFadeType::Color);
    }
    co_yield MenuBase::Close();
}
