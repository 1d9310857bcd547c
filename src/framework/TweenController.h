#pragma once
// A screen's handle on its tweens: forwards group operations to TweenUtility
// on its own list, and puts the tweens into a known state whenever its
// object is shown.
#include <cstdint>
#include <string>

#include "framework/TweenUtility.h"

namespace Kelvo {

class TweenController : public engine::Component {
public:
    enum class eOnEnabledAction : int32_t { NoAction = 0, ResetAndPause = 1, PlayForward = 2 };

    TweenList _tweens;
    eOnEnabledAction _on_enabled_action = eOnEnabledAction::ResetAndPause;
    std::string _on_enabled_action_group_name;

    const char* typeName() const override { return "Kelvo.TweenController"; }

    void PlayForward(const std::string& group_name = "") { TweenUtility::PlayForward(_tweens, group_name); }
    void PlayReverse(const std::string& group_name = "") { TweenUtility::PlayReverse(_tweens, group_name); }
    void Pause(const std::string& group_name = "") { TweenUtility::Pause(_tweens, group_name); }
    void Resume(const std::string& group_name = "") { TweenUtility::Resume(_tweens, group_name, false); }
    void ResetForward(const std::string& group_name = "") { TweenUtility::Reset(_tweens, group_name, false); }
    void ResetReverse(const std::string& group_name = "") { TweenUtility::Reset(_tweens, group_name, true); }

    void OnEnable() override;
};

}  // namespace Kelvo
