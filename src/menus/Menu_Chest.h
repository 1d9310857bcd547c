#pragma once
// The chest room: nine sealed cards, one key per card, three cards a turn;
// a rewarded advertisement gives the keys for another turn.
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "menus/Item_Chest.h"
#include "menus/Menu_SceneBase.h"

class Menu_Chest : public Menu_SceneBase {
public:
    static constexpr const char* kMenuName = "Canvas_Chest";
    using PrizeData = Item_PrizeBase::PrizeData;
    using eRewardType = Item_PrizeBase::eRewardType;
    enum class eBottomButton : int32_t { Get = 0, NoThanks = 1, Next = 2, Max = 3 };
    static constexpr int _SCRATCH_ITEM_COUNT_MAX = 9;
    static constexpr int _SCRATCH_COUNT_MAX = 3;
    static constexpr int FIRST_GET_SKIN = 13;
    static constexpr int FIRST_GET_SKIN_TIMMING = 2;

    std::vector<engine::Ref<Item_Chest>> _item_prizes;
    engine::Ref<engine::SceneObject> _button_root;
    engine::Ref<engine::SceneObject> _key_count_root;
    std::vector<engine::Ref<Item_ChestButton>> _bottom_btn_param;
    engine::Ref<Item_PrizeBase> _best_reward;
    engine::Ref<engine::SceneObject> _select_where_to_cut;
    int _scratch_count = 0;
    int _scratch_count_total = 0;
    int _scratch_reset_count = _SCRATCH_COUNT_MAX;
    Kelvo::Routine _play_scratch_production[_SCRATCH_COUNT_MAX];
    bool _is_finish = false;
    std::vector<PrizeData> _lottery_data;
    bool _is_first = false;
    int _opend_skin_count = 0;

    const char* typeName() const override { return "Menu_Chest"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(bool is_played_ads = true);
    Kelvo::Routine PlayScratchProduction(Item_Chest* item_chest, std::function<void(bool)> result);
    void GetItem(const PrizeData& prize_data);
    Kelvo::Routine Close() override;
    Kelvo::Routine MoveNext() override;

    // The nine prizes of a visit; index 0 is the best prize.
    std::vector<PrizeData> DrawPrizes(std::mt19937& random, bool& is_first);
    // Which remaining record the n-th card of the visit reveals.
    static size_t ChoosePrize(int n, bool is_first, int opend_skin_count, size_t remaining,
                              std::mt19937& random);
    // The card limit of the turn that starts now: the keys held decide when they are fewer.
    int TurnLimit() const;
    int _turn_limit = 0;

private:
    Kelvo::Routine _Execute();
    void FindWidgets();
};
