/*
 * Collects tweens from an object tree into lists of weak references and runs group operations on
 * them. The operations that change tweens first pass the list through Filter, which drops dead
 * entries and other groups, and then loop over that copy. PlayWhileEnd does the same inside a
 * coroutine and polls its group until nothing runs.
 */
#include "framework/TweenUtility.h"

#include <utility>

namespace Kelvo {
namespace {

// Depth first: an object's own tweens come in component order, before those of its children.
// Active state is tested on children alone, so a hidden child cuts off its whole subtree.
void Collect(engine::SceneObject& object, const std::string& group_name, TweenList& out) {
    for (const auto& component : object.components()) {
        auto* tween = dynamic_cast<Tween*>(component.get());
        if (!tween || tween->isDestroying()) continue;
        if (group_name.empty() || tween->_group_name == group_name) out.emplace_back(tween);
    }
    for (engine::Transform* child : object.transform().children())
        if (child->sceneObject().activeSelf()) Collect(child->sceneObject(), group_name, out);
}

}  // namespace

TweenList TweenUtility::GetTweens(engine::SceneObject* object, const std::string& group_name) {
    TweenList out;
    // The object's own tweens count even while it is hidden: screens gather
    // their groups before they first show.
    if (object) Collect(*object, group_name, out);
    return out;
}

TweenList TweenUtility::Filter(const TweenList& tweens, const std::string& group_name) {
    TweenList out;
    // The result can't outgrow the input, so the vector never reallocates while filling.
    out.reserve(tweens.size() < 16 ? 16 : tweens.size());
    for (const auto& ref : tweens)
        if (Tween* t = ref.get(); t && (group_name.empty() || t->_group_name == group_name))
            out.push_back(ref);
    return out;
}

void TweenUtility::PlayForward(const TweenList& tweens, const std::string& group_name) {
    for (const auto& ref : Filter(tweens, group_name)) ref->Play(false);
}

void TweenUtility::PlayReverse(const TweenList& tweens, const std::string& group_name) {
    for (const auto& ref : Filter(tweens, group_name)) ref->Play(true);
}

void TweenUtility::Reset(const TweenList& tweens, const std::string& group_name, bool is_reverse) {
    for (const auto& ref : Filter(tweens, group_name)) ref->Reset(is_reverse);
}

void TweenUtility::Pause(const TweenList& tweens, const std::string& group_name) {
    for (const auto& ref : Filter(tweens, group_name)) ref->setEnabled(false);
}

void TweenUtility::Resume(const TweenList& tweens, const std::string& group_name, bool is_reverse) {
    for (const auto& ref : Filter(tweens, group_name)) {
        // Set before enabling, so the tween already has its new direction when it wakes.
        ref->_is_reverse = is_reverse;
        ref->setEnabled(true);
    }
}

bool TweenUtility::IsPlaying(const TweenList& tweens, const std::string& group_name) {
    for (const auto& ref : tweens) {
        Tween* t = ref.get();
        if (!t) continue;
        if (group_name.empty()) {
            if (t->enabled()) return true;
        } else if (t->_group_name == group_name && Running(*t)) {
            return true;
        }
    }
    return false;
}

void TweenUtility::SetDuration(const TweenList& tweens, float duration, const std::string& group_name) {
    // SetDuration(list, 0, "in") stores 0.01 in that group, while SetDuration(list, 0) stores 0 in
    // every live tween.
    const float value = !group_name.empty() && duration <= 0.0f ? 0.01f : duration;
    for (const auto& ref : Filter(tweens, group_name)) ref->_duration = value;
}

// List and name are taken by value because the coroutine frame must own them after the caller's
// copies are gone.
Routine TweenUtility::PlayWhileEnd(TweenList tweens, std::string group_name, bool is_reverse) {
    // Everything happens when the routine runs, not when it is made.
    TweenList group = Filter(tweens, group_name);
    if (group.empty()) co_return;
    for (const auto& ref : group)
        if (ref) ref->Play(is_reverse);
    for (;;) {
        // Yields before the first check, so a matching group takes at least one further step of
        // the routine, however short its tweens are.
        co_yield nullptr;
        bool running = false;
        // A tween that is paused, hidden or destroyed counts as finished, so pausing the whole
        // group also ends the wait.
        for (const auto& ref : group)
            if (Tween* t = ref.get(); t && Running(*t)) running = true;
        if (!running) co_return;
    }
}

}  // namespace Kelvo
