/*
 * Sells stat levels and decides which card is offered for an advertisement. Saved levels select
 * rows of the master data, whose price, value and required player level go into the cards; a tap
 * starts LevelUp, which checks the sale, takes coins or shows the advertisement, saves and
 * refreshes the cards. Initialize has to come before Setup, because Setup measures progress from
 * the player level recorded there and reads flags set by that first display.
 */
#include "menus/Item_TitleParameterUp.h"

#include <climits>
#include <string>

#include "ads/Menu_Ads.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/SoundMoments.h"
#include "game/play/LoopServices.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_Error.h"
#include "menus/ResourceAccess.h"

using Kelvo::Co;
using Kelvo::Routine;
using eParameter = Item_TitleParameterUp::eParameter;

namespace {
// These names go into the upgrade event; a type outside the three stats yields "NoParam".
const char* StatName(eParameter type) {
    switch (type) {
        case eParameter::Amount: return "Amount";
        case eParameter::Power: return "Power";
        case eParameter::RecoveryRate: return "RecoveryRate";
        case eParameter::NoParam: break;
    }
    return "NoParam";
}

// Scans for the row whose level equals the target; value_of picks the column that differs between
// the tables. A missing manager, table or row returns false with a cost of INT_MAX, so a caller
// that ignored the result would see an unpayable price and not a free one.
template <typename Table, typename ValueOf>
bool FindRow(int target_level, int& cost, float& value, int& restriction_level, ValueOf value_of) {
    const MasterDataManager* master = MasterDataManager::IsAvailable() ? MasterDataManager::instance() : nullptr;
    const Table* table = master ? master->template Get<Table>() : nullptr;
    if (table)
        for (const auto& row : table->Rows())
            if (row.level == static_cast<float>(target_level)) {
                cost = row.cost;
                value = static_cast<float>(value_of(row));
                restriction_level = row.restriction_level;
                return true;
            }
    cost = INT_MAX;
    value = 0.0f;
    restriction_level = 0;
    return false;
}
}  // namespace

void Item_TitleParameterUp::Awake() {
    engine::Ref<Item_TitleParameterUp> self(this);
    for (size_t i = 0; i < _parameters.size(); ++i) {
        Item_TitleParameterButton* button = _parameters[i].button.get();
        if (!button || !button->_button) continue;
        // The listener captures the index and a Ref, not a reference to the entry, and asks the
        // Ref again at each tap.
        button->_button->onClick.AddListener([self, i] {
            if (Item_TitleParameterUp* up = self.get()) {
                // Tested here as well as in LevelUp, so that a tap during a running upgrade does
                // not reach onClickParameterUp either.
                if (up->_is_leveling_up) return;
                Co::Run(up->LevelUp(static_cast<int>(i)));
                if (up->onClickParameterUp) up->onClickParameterUp();
            }
        });
    }
}

// The enum value is used as the index, so _parameters has to be listed in the order Amount, Power,
// RecoveryRate. NoParam is 3 and gives null for a list of three.
Item_TitleParameterButton* Item_TitleParameterUp::Button(eParameter type) const {
    const size_t index = static_cast<size_t>(type);
    return index < _parameters.size() ? _parameters[index].button.get() : nullptr;
}

bool Item_TitleParameterUp::_TryLoadLevelData(eParameter type, int& level) const {
    const SystemSaveData& record = SaveDataHolder::instance()->system_data;
    switch (type) {
        case eParameter::Amount: level = record.pie_count_level; return true;
        case eParameter::Power: level = record.throw_power_level; return true;
        case eParameter::RecoveryRate: level = record.coin_recoveryrate_level; return true;
        case eParameter::NoParam: break;
    }
    level = 0;
    return false;
}

// Takes the level from the card, so UpdateValues must have stored the new one first. NoParam
// leaves before the save.
void Item_TitleParameterUp::SaveLevelData(eParameter type) {
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    Item_TitleParameterButton* button = Button(type);
    if (!button) return;
    switch (type) {
        case eParameter::Amount: record.pie_count_level = button->_level; break;
        case eParameter::Power: record.throw_power_level = button->_level; break;
        case eParameter::RecoveryRate: record.coin_recoveryrate_level = button->_level; break;
        case eParameter::NoParam: return;
    }
    holder->SystemSave();
}

// A row holds the value at its level and the price of leaving it: going from level 4 to 5 costs
// what row 4 says and gives the value of row 5.
bool Item_TitleParameterUp::_TryGetCostAndValue(eParameter type, int target_level, int& cost, float& value,
                                                int& restriction_level) {
    switch (type) {
        case eParameter::Amount:
            return FindRow<MasterData_PlayerStatusPieCount>(target_level, cost, value, restriction_level,
                                                            [](const auto& r) { return r.count; });
        case eParameter::Power:
            return FindRow<MasterData_PlayerStatusThrowPower>(target_level, cost, value, restriction_level,
                                                              [](const auto& r) { return r.power; });
        case eParameter::RecoveryRate:
            return FindRow<MasterData_PlayerStatusCoinRecoveryrate>(target_level, cost, value, restriction_level,
                                                                    [](const auto& r) { return r.recoveryrate; });
        case eParameter::NoParam: break;
    }
    cost = INT_MAX;
    value = 0.0f;
    restriction_level = 0;
    return false;
}

// Needs an exact match on the stage level. Without one it returns false, and IsNextAdsLevelUp then
// makes no offer at all.
bool Item_TitleParameterUp::_TryGetMinimalPie(int stage_level, int& minimal_pie_count) {
    const MasterDataManager* master = MasterDataManager::IsAvailable() ? MasterDataManager::instance() : nullptr;
    const auto* table = master ? master->Get<MasterData_StageLevelMinimalPie>() : nullptr;
    if (table)
        for (const auto& row : table->Rows())
            if (row.stage_level == stage_level) {
                minimal_pie_count = row.pie_count;
                return true;
            }
    minimal_pie_count = 0;
    return false;
}

void Item_TitleParameterUp::ShowButtons(const std::function<bool(const ParameterData&, int cost)>& is_ad) {
    for (ParameterData& entry : _parameters) {
        Item_TitleParameterButton* button = entry.button.get();
        int level = 0, cost = 0, restriction = 0;
        float value = 0.0f;
        if (!button || !_TryLoadLevelData(entry.type, level)) continue;
        // A stat level without its row stops the pass: later buttons keep their texts.
        if (!_TryGetCostAndValue(entry.type, level, cost, value, restriction)) break;
        // Stored before is_ad is asked, because IsNextAdsLevelUp reads the pie card's cost and
        // value from the card itself.
        button->UpdateValues(level, value, cost);
        button->Show(is_ad(entry, cost), restriction);
    }
}

// Shows the cards without offers and takes the current player level as the point from which Setup
// counts levels gained.
void Item_TitleParameterUp::Initialize() {
    _is_ads_reset = true;
    _levelup_stagelevel = SaveDataHolder::instance()->system_data.level;
    ShowButtons([](const ParameterData&, int) { return false; });
}

// Chooses the offers for this visit to the title. A player who has gained at least two levels
// since the last upgrade or pick gets one random stat free: with L = 6 and S = 4 the difference is
// 2, a stat is drawn and the mark moves to 6. With L = 5 and S = 4 nothing is drawn and the mark
// stays.
void Item_TitleParameterUp::Setup() {
    ButtonActiveUpdate();
    const int L = SaveDataHolder::instance()->system_data.level;
    const int S = _levelup_stagelevel;
    eParameter picked = eParameter::NoParam;
    // Below level 4 the mark just follows the player, so no difference builds up for a random
    // pick.
    if (L < 4) {
        _levelup_stagelevel = L;
    } else if (L - S > 1) {
        std::vector<eParameter> open;
        for (const ParameterData& entry : _parameters)
            if (entry.button && !entry.button->_is_max_level) open.push_back(entry.type);
        // Maxed and locked cards both carry _is_max_level, so the list may be empty and picked
        // then stays NoParam.
        if (!open.empty())
            picked = open[static_cast<size_t>(world().RandomRange(0, static_cast<int>(open.size())))];
        _levelup_stagelevel = L;
    }
    ShowButtons([&](const ParameterData& entry, int cost) {
        // Asked for the picked stat too, since the call may also turn the pie card into an offer.
        // L - S uses the old mark, although _levelup_stagelevel may have moved already.
        const bool a = IsNextAdsLevelUp(entry.type, cost, L - S, false, false);
        // Cleared after the first button: the reset holds back only the pie-count offer.
        _is_ads_reset = false;
        return entry.type == picked || a;
    });
}

// Tells whether param's next level should be offered for an advertisement. It is more than a
// query: it may set the offer on the pie card, whichever stat was asked about.
bool Item_TitleParameterUp::IsNextAdsLevelUp(eParameter param, int cost, int dis, bool is_levelup, bool is_ad) {
    const SystemSaveData& record = SaveDataHolder::instance()->system_data;
    int minimal = 0;
    if (!_TryGetMinimalPie(record.level, minimal)) return false;
    if (Item_TitleParameterButton* pies = Button(eParameter::Amount)) {
        // A player who cannot pay for more pies and has fewer than the stage level's minimum gets
        // the pie upgrade offered, ahead of the other rules.
        if (record.coinNum() < pies->_cost && static_cast<int>(pies->_value) < minimal) {
            pies->_isAdvertising = true;
            pies->AdDisplaySwitch();
            if (param == eParameter::Amount) return true;
        }
    }
    // Right after a purchase the offer rewards repetition: buying Power with coins twice in a row
    // offers the third Power level free. An upgrade paid by advertisement does not count.
    if (is_levelup) return param == _prevParameter && !is_ad && _prevParameter != eParameter::NoParam;
    // No level gained since the mark means no offer for being nearly able to pay.
    if (dis == 0 || _is_ads_reset) return false;
    const int balance = record.coinNum();
    // Offered when the coins fall short by at most about a quarter: at cost 100 a balance of 75 to
    // 99 qualifies, at cost 50 one of 37 to 49, as 37.5 is cut to 37.
    return balance < cost && balance >= static_cast<int>(static_cast<float>(cost) * 0.75f);
}

// Everything that can stop a purchase is checked before the coins are taken; taking
// them, raising the level and saving then happen in one step.
Routine Item_TitleParameterUp::LevelUp(int param) {
    // The flag is set before the first suspension, so a second start returns here. Each exit below
    // that finds the component still there has to clear it, or the cards would stop reacting.
    if (_is_leveling_up || param < 0 || param >= static_cast<int>(_parameters.size())) co_return;
    _is_leveling_up = true;
    engine::Ref<Item_TitleParameterUp> self(this);
    ParameterData& entry = _parameters[static_cast<size_t>(param)];
    Item_TitleParameterButton* button = entry.button.get();
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    int lvl = button ? button->_level : 0;
    int cost = 0, restriction = 0, next_cost = 0, next_restriction = 0;
    float value = 0.0f, next_value = 0.0f;
    const bool have_row = button && _TryGetCostAndValue(entry.type, lvl, cost, value, restriction);
    // The row after the current one must exist too, because it supplies the new value and the next
    // price. A stat on its last row is therefore not for sale, whatever that row costs.
    const bool have_next = have_row && _TryGetCostAndValue(entry.type, lvl + 1, next_cost, next_value, next_restriction);
    const bool for_sale = have_next && cost != 0 && record.level >= restriction;
    if (!for_sale) {
        _is_leveling_up = false;
        co_return;
    }
    bool is_ad = false;
    eParameter remembered = entry.type;
    if (button->_isAdvertising) {
        if (!LoopServices::CheckNetworkEnable()) {
            co_yield Menu_Error::OpenWhile();
            // The dialog may outlast this component, so the Ref is tested before the member is
            // touched.
            if (self) _is_leveling_up = false;
            co_return;
        }
        co_yield LoopServices::OpenAds(Menu_Ads::eAdsType::RewardedMovie);
        if (!self) co_return;
        // An advertisement that earned no reward leaves level, coins and offer as they were.
        if (!LoopServices::GetIsAddReward()) {
            _is_leveling_up = false;
            co_return;
        }
        is_ad = true;
        // Recorded as no stat, so that a free upgrade does not start a run of repeated purchases.
        remembered = eParameter::NoParam;
    } else {
        if (record.coinNum() < cost) {
            _is_leveling_up = false;
            co_return;
        }
        // Read before the deduction, because the counter is given the old balance and the change:
        // 120 and -50, for example.
        const int balance = record.coinNum();
        record.coinNum(balance - cost);
        Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Purchase);
        if (Menu_Coin* counter = RentMenu<Menu_Coin>(Menu_Coin::kMenuName))
            Co::Run(counter->UpdateCoinUI(balance, -cost, true));
    }
    lvl += 1;
    // Restarts the count of levels gained, so Setup's next random pick is measured from this
    // purchase.
    _levelup_stagelevel = record.level;
    // Has to precede SaveLevelData, which copies the level out of the card.
    button->UpdateValues(lvl, next_value, next_cost);
    SaveLevelData(entry.type);
    world().events().Emit("upgrade", {{"stat", StatName(entry.type)},
                                      {"level", lvl},
                                      {"cost", is_ad ? 0 : cost},
                                      {"ad", is_ad},
                                      {"balance", record.coinNum()}});
    // Asked while _prevParameter still names the purchase before this one; storing the new stat
    // earlier would make every coin purchase look repeated.
    button->Show(IsNextAdsLevelUp(entry.type, next_cost, 0, true, is_ad), next_restriction);
    // Fewer coins may have put the other cards out of reach, so they are checked again.
    ButtonActiveUpdate();
    _prevParameter = remembered;
    // Comes after the refreshes, because IsButtonActive would end the delayed dimming that this
    // starts.
    button->PlayLevelupAction();
    co_yield Kelvo::Wait::Seconds(0.3f);
    if (!self) co_return;
    LoopServices::PlayEffect(201, &sceneObject());
    LoopServices::PlayEffect(202, &sceneObject());
    // Held until after the pause, so taps during the first 0.3 seconds of the pop are ignored.
    _is_leveling_up = false;
}

// Clears the offers in the data only; the panels change at the next display. The raised flag also
// holds back the next offer for being nearly able to pay.
void Item_TitleParameterUp::ResetAdsLevelUp() {
    _is_ads_reset = true;
    _prevParameter = eParameter::NoParam;
    for (ParameterData& entry : _parameters)
        if (entry.button) entry.button->_isAdvertising = false;
}

// Enables or dims from the level stored in each card, not the saved one, and leaves texts and
// offers alone. As in ShowButtons, a missing row ends the pass.
void Item_TitleParameterUp::ButtonActiveUpdate() {
    for (ParameterData& entry : _parameters) {
        Item_TitleParameterButton* button = entry.button.get();
        int cost = 0, restriction = 0;
        float value = 0.0f;
        if (!button) continue;
        if (!_TryGetCostAndValue(entry.type, button->_level, cost, value, restriction)) break;
        button->IsButtonActive(cost, restriction);
    }
}

// These three handlers pass the enum's positions 0, 1 and 2 and go straight to LevelUp, so
// onClickParameterUp is not called on this path.
void Item_TitleParameterUp::OnclickAmount() {
    Co::Run(LevelUp(0));
}
void Item_TitleParameterUp::OnClickPower() {
    Co::Run(LevelUp(1));
}
void Item_TitleParameterUp::OnClickRecoveryRate() {
    Co::Run(LevelUp(2));
}
