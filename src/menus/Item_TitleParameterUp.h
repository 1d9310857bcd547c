#pragma once
// The title's three stat upgrades (pies per stage, throw power, coin recovery
// rate) and the rules for offering one free behind a rewarded advertisement.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "framework/Routine.h"
#include "menus/Item_TitleParameterButton.h"

class Item_TitleParameterUp : public engine::Component {
public:
    using eParameter = Item_TitleParameterButton::eParameter;
    struct ParameterData {
        eParameter type = eParameter::NoParam;
        engine::Ref<Item_TitleParameterButton> button;
    };

    std::vector<ParameterData> _parameters;
    eParameter _prevParameter = eParameter::NoParam;
    bool _is_ads_reset = false;
    int _levelup_stagelevel = 0;

    const char* typeName() const override { return "Item_TitleParameterUp"; }

    void Initialize();
    void Setup();
    void ButtonActiveUpdate();
    void ResetAdsLevelUp();
    bool IsNextAdsLevelUp(eParameter param, int cost, int dis, bool is_levelup, bool is_ad);
    // Buys the next level of a stat; a second tap while one runs is ignored.
    Kelvo::Routine LevelUp(int param);
    void OnclickAmount();
    void OnClickPower();
    void OnClickRecoveryRate();
    bool _TryLoadLevelData(eParameter type, int& level) const;
    void SaveLevelData(eParameter type);
    static bool _TryGetCostAndValue(eParameter type, int target_level, int& cost, float& value,
                                    int& restriction_level);
    static bool _TryGetMinimalPie(int stage_level, int& minimal_pie_count);
    bool isLevelingUp() const { return _is_leveling_up; }

    // Called after every tap on an upgrade button (the title hides the tutorial).
    std::function<void()> onClickParameterUp;

    void Awake() override;

private:
    Item_TitleParameterButton* Button(eParameter type) const;
    // Reads each stat's row into its button and shows it, offered free where is_ad says.
    void ShowButtons(const std::function<bool(const ParameterData&, int cost)>& is_ad);
    bool _is_leveling_up = false;
};
