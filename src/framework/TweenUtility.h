#pragma once
// Whole groups of tweens by name. An empty group name means every tween of
// the array; entries whose tween has gone are skipped.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"
#include "framework/Tween.h"

namespace Kelvo {

using TweenList = std::vector<engine::Ref<Tween>>;

class TweenUtility {
public:
    // Tweens on the object and its active descendants, in the group.
    static TweenList GetTweens(engine::SceneObject* object, const std::string& group_name = "");
    static TweenList GetTweens(engine::Transform& transform, const std::string& group_name = "") {
        return GetTweens(&transform.sceneObject(), group_name);
    }
    // The entries of the array in the group (all live ones for an empty name).
    static TweenList Filter(const TweenList& tweens, const std::string& group_name);

    static void PlayForward(const TweenList& tweens, const std::string& group_name = "");
    static void PlayReverse(const TweenList& tweens, const std::string& group_name = "");
    static void Reset(const TweenList& tweens, const std::string& group_name = "", bool is_reverse = false);
    static void Pause(const TweenList& tweens, const std::string& group_name = "");
    // Enables and sets the direction, keeping each tween's current time.
    static void Resume(const TweenList& tweens, const std::string& group_name = "", bool is_reverse = false);
    // With a name: a tween of the group runs and its object is active in the
    // scene. Without: any tween of the array is enabled, wherever it is.
    static bool IsPlaying(const TweenList& tweens, const std::string& group_name = "");
    // With a name, durations of 0 or less become 0.01; without, the value is taken as it is.
    static void SetDuration(const TweenList& tweens, float duration, const std::string& group_name = "");
    // Starts the group and finishes once none of it runs any more; a group
    // that matches nothing finishes at once.
    static Routine PlayWhileEnd(TweenList tweens, std::string group_name = "", bool is_reverse = false);

private:
    static bool Running(const Tween& tween) {
        return tween.enabled() && tween.sceneObject().activeInHierarchy();
    }
};

}  // namespace Kelvo
