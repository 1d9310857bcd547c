#pragma once
// Base of the reward screens that follow one another after a level: closing
// one goes on to the next through MoveNext, and two random draws serve the
// prizes.
#include <cstdint>
#include <random>
#include <vector>

#include "data/GameEnums.h"
#include "data/MasterData.h"
#include "engine/Ref.h"
#include "framework/MenuBase.h"

class SaveDataHolder;

class Menu_SceneBase : public Kelvo::MenuBase {
public:
    bool _is_next = true;
    // An ad was shown in this reward chain; handed on from screen to screen.
    bool _is_played_ads = false;
    engine::Ref<SaveDataHolder> _save_holder;

    const char* typeName() const override { return "Menu_SceneBase"; }

    Kelvo::Routine Initialize() override;
    // Blocks input around the base close; then goes on with MoveNext unless _is_next was
    // cleared for this one close. Only a close that hides the screen goes on, and only
    // once: a second close while closing does nothing, and a close that an open reversed
    // does not go on.
    Kelvo::Routine Close() override;
    // Opens the next screen of the chain; nothing here.
    virtual Kelvo::Routine MoveNext();

    // Index of the weighted draw with the world's random numbers (see below).
    int RandomWeight(const std::vector<int>& weight_list);
    // S = sum of the positive weights; r is drawn from 0..S; walking the positive
    // entries, S drops by each weight and the first to bring it to r or below wins.
    // So the first positive entry wins weight + 1 of S + 1 outcomes, the others their weight.
    static int RandomWeight(const std::vector<int>& weight_list, std::mt19937& random);
    // The walk of the draw for a drawn r in 0..S.
    static int RandomWeightIndex(const std::vector<int>& weight_list, int64_t r);
    // A skin obtained the given way that the player has not unlocked, drawn uniformly; none when all are.
    const MasterData_Skin::Skin* GetSkin(eSkinReward find_type);
    static const MasterData_Skin::Skin* GetSkin(eSkinReward find_type, std::mt19937& random);

    // A screen that does not show this time hands on to the next at once (once, like a close).
    void PassOn();

    // Registers the fields templates may set; derived screens inherit them.
    static void RegisterComponent();
};
