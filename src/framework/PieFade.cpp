/*
 * Plays the pie's tweens by group: FadeStart resets and pauses them before "start", FadeEnd plays
 * "end" without a reset. An empty list is gathered again on each call.
 */
#include "framework/PieFade.h"

namespace Kelvo {

void PieFade::Awake() {
    if (_tweens.empty()) _tweens = TweenUtility::GetTweens(&sceneObject());
}

Routine PieFade::FadeStart() {
    if (_tweens.empty()) _tweens = TweenUtility::GetTweens(&sceneObject());
    TweenUtility::Reset(_tweens);
    TweenUtility::Pause(_tweens);
    co_yield TweenUtility::PlayWhileEnd(_tweens, "start");
}

Routine PieFade::FadeEnd() {
    if (_tweens.empty()) _tweens = TweenUtility::GetTweens(&sceneObject());
    co_yield TweenUtility::PlayWhileEnd(_tweens, "end");
}

}  // namespace Kelvo
