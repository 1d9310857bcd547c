#pragma once
// Widgets of the play screen's level gauge: one icon per stage, and the pie
// count-down of a bonus level.
#include "framework/TweenUtility.h"

class Item_LevelStageIcon : public engine::Component {
public:
    const char* typeName() const override { return "Item_LevelStageIcon"; }
    void ResetLevel(bool is_enable);
    void StartStage();
    void CompleteStage();

private:
    Kelvo::TweenList& Tweens();
    Kelvo::TweenList _tweens;
    bool _gathered = false;
};

class Item_LevelBonusPieCount : public engine::Component {
public:
    const char* typeName() const override { return "Item_LevelBonusPieCount"; }
    void ResetLevel();
    void CountDown();

private:
    Kelvo::TweenList _tweens;
    bool _is_done = false;
};
