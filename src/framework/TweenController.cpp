/*
 * Gathers the object's tweens on first enable if the list is still empty, then applies the
 * configured start action.
 */
#include "framework/TweenController.h"

namespace Kelvo {

void TweenController::OnEnable() {
    if (_tweens.empty()) _tweens = TweenUtility::GetTweens(&sceneObject());
    switch (_on_enabled_action) {
        case eOnEnabledAction::PlayForward:
            // Pauses the whole list, not just the named group, so other groups stay stopped.
            TweenUtility::Pause(_tweens);
            TweenUtility::PlayForward(_tweens, _on_enabled_action_group_name);
            break;
        case eOnEnabledAction::ResetAndPause:
            TweenUtility::Reset(_tweens, _on_enabled_action_group_name, false);
            TweenUtility::Pause(_tweens, _on_enabled_action_group_name);
            break;
        case eOnEnabledAction::NoAction:
            break;
    }
}

}  // namespace Kelvo
