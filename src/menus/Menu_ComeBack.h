#pragma once
// The come-back bonus at start-up: coins for the minutes away (at most an
// hour's worth) at the coin-recovery rate, tripled for a rewarded video.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/Menu_SceneBase.h"

class Menu_ComeBack : public Menu_SceneBase {
public:
    static constexpr const char* kMenuName = "Canvas_ComeBack";
    enum class eBottomButton : int32_t { Bonus = 0, Next = 1, Max = 2 };
    static constexpr int RECOVERYRATE_LEVEL_MIN = 2;
    static constexpr int STOCK_MINUTES_MIN = 1;
    static constexpr int STOCK_MINUTES_MAX = 60;
    static constexpr int REWARD_BONUS_RATIO = 3;
    static constexpr int64_t kTicksPerMinute = 60LL * 10'000'000LL;

    std::vector<engine::Ref<engine::Button>> _button;
    engine::Ref<engine::Text> _get_coin_text;
    int _get_coin = 0;

    const char* typeName() const override { return "Menu_ComeBack"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(bool is_next, bool is_check);
    // Coins for `minutes` at that recovery level; 0 without its row.
    static int GetCoinCount(int level, int64_t minutes);
    // Whole minutes from `from_ticks` to `now_ticks`; ≤ 0 when the clock went back.
    static int64_t StockMinutes(int64_t from_ticks, int64_t now_ticks);
    void GetCoinAddSave(int coin_num);
    void OnClickBonus();
    void OnClickNext();
    Kelvo::Routine Close() override;

private:
    Kelvo::Routine GetBonus();
    bool _busy = false;
    bool _ad_taken = false;
    int64_t _minutes = 0;
};
