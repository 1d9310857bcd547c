/*
 * Plays the named tweens of a stage icon and of a bonus counter. For both, ResetLevel pauses and
 * rewinds the tweens, and later calls resume one named group from there.
 */
#include "menus/Item_LevelStageIcon.h"

using Kelvo::TweenUtility;

// The flag, not an empty list, marks the search as done, so an icon without tweens is searched
// only once.
Kelvo::TweenList& Item_LevelStageIcon::Tweens() {
    if (!_gathered) {
        _gathered = true;
        _tweens = TweenUtility::GetTweens(&sceneObject());
    }
    return _tweens;
}

void Item_LevelStageIcon::ResetLevel(bool is_enable) {
    TweenUtility::Pause(Tweens());
    TweenUtility::Reset(Tweens(), "stage_start");
    TweenUtility::Reset(Tweens(), "stage_complete");
    sceneObject().SetActive(is_enable);
}

void Item_LevelStageIcon::StartStage() {
    TweenUtility::Resume(Tweens(), "stage_start");
}

void Item_LevelStageIcon::CompleteStage() {
    TweenUtility::Resume(Tweens(), "stage_complete");
}

void Item_LevelBonusPieCount::ResetLevel() {
    _is_done = false;
    if (_tweens.empty()) _tweens = TweenUtility::GetTweens(&sceneObject());
    TweenUtility::Pause(_tweens);
    TweenUtility::Reset(_tweens, "bonus_count_down");
}

// Counts down once; repeated calls are ignored until ResetLevel clears _is_done.
void Item_LevelBonusPieCount::CountDown() {
    if (_is_done) return;
    _is_done = true;
    if (_tweens.empty()) _tweens = TweenUtility::GetTweens(&sceneObject());
    TweenUtility::Resume(_tweens, "bonus_count_down");
}
