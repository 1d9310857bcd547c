#pragma once
// The upgrade offer of the reward chain: every third level, the next pie-count
// level for a rewarded video, when the player could nearly afford it.
#include <vector>

#include "data/MasterData.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/Menu_SceneBase.h"

class Menu_ParameterUp : public Menu_SceneBase {
public:
    static constexpr const char* kMenuName = "Canvas_ParameterUp";
    static constexpr int OPEN_SPAN = 3;
    using Row = MasterData_PlayerStatusPieCount::PlayerStatusPieCount;

    std::vector<engine::Ref<engine::Text>> _value_text;
    engine::Ref<engine::Text> _cost_text;
    engine::Ref<engine::SceneObject> _bright_object;

    const char* typeName() const override { return "Menu_ParameterUp"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(bool is_played_ads = false);
    bool CheckTiming() const;
    // Whether the row is offered to a player of that level and balance.
    static bool IsOffered(const Row* row, int player_level, int balance);
    static const Row* FindRow(int stat_level);
    void OnClickClaim();
    void OnClickLater();
    Kelvo::Routine Close() override;
    Kelvo::Routine MoveNext() override;

private:
    Kelvo::Routine _Claim();
    bool _busy = false;
};
