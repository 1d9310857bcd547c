#pragma once
// The master-data tables: one class per table, each holding one array of
// rows named after the table's JSON key, with the row class nested in it.
// Callers search the rows themselves; Find covers the common case by id.
#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class MasterData_Base {
public:
    virtual ~MasterData_Base() = default;
    // Merges the rows of a table of the same class into this one; the base does nothing.
    virtual void Append(const MasterData_Base& data) { (void)data; }
};

// Find, Remove and Append over the rows of a table class, which exposes its
// array through Rows().
template <typename Table>
class MasterData_Rows : public MasterData_Base {
public:
    // The first row with this id, or none.
    auto Find(int32_t id) const {
        const auto& list = self().Rows();
        using Row = typename std::remove_cvref_t<decltype(list)>::value_type;
        const Row* found = nullptr;
        for (const Row& row : list)
            if (row.id == id) {
                found = &row;
                break;
            }
        return found;
    }
    // Removes every row with this id; whether there was one.
    bool Remove(int32_t id) {
        auto& list = self().Rows();
        const auto before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& row) { return row.id == id; }),
                   list.end());
        return list.size() != before;
    }
    // A row whose id is already here replaces the first row with that id in
    // place; the others are added at the end in their order. A table of
    // another class is ignored.
    void Append(const MasterData_Base& data) override {
        const auto* other = dynamic_cast<const Table*>(&data);
        if (!other || other == &self()) return;
        auto& list = self().Rows();
        for (const auto& row : other->Rows()) {
            const auto it =
                std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.id == row.id; });
            if (it != list.end())
                *it = row;
            else
                list.push_back(row);
        }
    }

private:
    Table& self() { return static_cast<Table&>(*this); }
    const Table& self() const { return static_cast<const Table&>(*this); }
};

class MasterData_DailySpin : public MasterData_Rows<MasterData_DailySpin> {
public:
    // One wheel set-up; the arrays run in parallel, one element per segment.
    struct DailySpin {
        int32_t id = 0;
        std::vector<int32_t> array_reward_type;   // eSpinReward
        std::vector<int32_t> array_reward_value;  // coin multiplier
        std::vector<int32_t> array_weight;        // draw weight
        std::vector<int32_t> array_frame_num;     // segment width in wheel units
    };
    std::vector<DailySpin> dailySpin;
    std::vector<DailySpin>& Rows() { return dailySpin; }
    const std::vector<DailySpin>& Rows() const { return dailySpin; }
};

class MasterData_Skin : public MasterData_Rows<MasterData_Skin> {
public:
    struct Skin {
        int32_t id = 0;
        int32_t sort = 0;
        int32_t reward_as = 0;  // eSkinReward
        int32_t type = 0;       // eSkin
        int32_t resource_id = 0;
        int32_t release_count = 0;  // coin price
    };
    std::vector<Skin> skin;
    std::vector<Skin>& Rows() { return skin; }
    const std::vector<Skin>& Rows() const { return skin; }
};

class MasterData_SkinAdsCountStep : public MasterData_Rows<MasterData_SkinAdsCountStep> {
public:
    struct SkinAdsCountStep {
        int32_t id = 0;
        int32_t count = 0;
        int32_t release_count = 0;
    };
    std::vector<SkinAdsCountStep> skinAdsCountStep;
    std::vector<SkinAdsCountStep>& Rows() { return skinAdsCountStep; }
    const std::vector<SkinAdsCountStep>& Rows() const { return skinAdsCountStep; }
};

class MasterData_SkinCoinGachaStep : public MasterData_Rows<MasterData_SkinCoinGachaStep> {
public:
    struct SkinCoinGachaStep {
        int32_t id = 0;
        int32_t count = 0;
        int32_t pice = 0;
    };
    std::vector<SkinCoinGachaStep> skinCoinGachaStep;
    std::vector<SkinCoinGachaStep>& Rows() { return skinCoinGachaStep; }
    const std::vector<SkinCoinGachaStep>& Rows() const { return skinCoinGachaStep; }
};

class MasterData_PlayerStatusPieCount : public MasterData_Rows<MasterData_PlayerStatusPieCount> {
public:
    struct PlayerStatusPieCount {
        int32_t id = 0;
        float level = 0.0f;  // compared with the stat level as a floating-point number
        int32_t count = 0;
        int32_t cost = 0;
        int32_t restriction_level = 0;
    };
    std::vector<PlayerStatusPieCount> playerStatusPieCount;
    std::vector<PlayerStatusPieCount>& Rows() { return playerStatusPieCount; }
    const std::vector<PlayerStatusPieCount>& Rows() const { return playerStatusPieCount; }
};

class MasterData_PlayerStatusThrowPower : public MasterData_Rows<MasterData_PlayerStatusThrowPower> {
public:
    struct PlayerStatusThrowPower {
        int32_t id = 0;
        float level = 0.0f;
        int32_t power = 0;
        int32_t cost = 0;
        int32_t restriction_level = 0;
    };
    std::vector<PlayerStatusThrowPower> playerStatusThrowPower;
    std::vector<PlayerStatusThrowPower>& Rows() { return playerStatusThrowPower; }
    const std::vector<PlayerStatusThrowPower>& Rows() const { return playerStatusThrowPower; }
};

class MasterData_PlayerStatusCoinRecoveryrate
    : public MasterData_Rows<MasterData_PlayerStatusCoinRecoveryrate> {
public:
    struct PlayerStatusCoinRecoveryrate {
        int32_t id = 0;
        float level = 0.0f;
        int32_t recoveryrate = 0;  // coins per minute away
        int32_t cost = 0;
        int32_t restriction_level = 0;
    };
    std::vector<PlayerStatusCoinRecoveryrate> playerStatusCoinRecoveryrate;
    std::vector<PlayerStatusCoinRecoveryrate>& Rows() { return playerStatusCoinRecoveryrate; }
    const std::vector<PlayerStatusCoinRecoveryrate>& Rows() const { return playerStatusCoinRecoveryrate; }
};

class MasterData_LevelData : public MasterData_Rows<MasterData_LevelData> {
public:
    struct LevelData {
        int32_t id = 0;
        int32_t level = 0;
        std::string token;  // attribution event of the level's clear
    };
    std::vector<LevelData> levelData;
    std::vector<LevelData>& Rows() { return levelData; }
    const std::vector<LevelData>& Rows() const { return levelData; }
};

class MasterData_StageLevelMinimalPie : public MasterData_Rows<MasterData_StageLevelMinimalPie> {
public:
    struct StageLevelMinimalPie {
        int32_t id = 0;
        int32_t stage_level = 0;
        int32_t pie_count = 0;
    };
    std::vector<StageLevelMinimalPie> stageLevelMinimalPie;
    std::vector<StageLevelMinimalPie>& Rows() { return stageLevelMinimalPie; }
    const std::vector<StageLevelMinimalPie>& Rows() const { return stageLevelMinimalPie; }
};

class MasterData_BonusLevelData : public MasterData_Rows<MasterData_BonusLevelData> {
public:
    struct BonusLevelData {
        int32_t id = 0;
        int32_t level = 0;        // the level after which the bonus level comes
        int32_t bonus_level = 0;  // the bonus level asset to play
    };
    std::vector<BonusLevelData> bonusLevelData;
    std::vector<BonusLevelData>& Rows() { return bonusLevelData; }
    const std::vector<BonusLevelData>& Rows() const { return bonusLevelData; }
};

class MasterData_StageData : public MasterData_Rows<MasterData_StageData> {
public:
    struct StageData {
        int32_t id = 0;
        int32_t level = 0;
        int32_t stage = 0;
        std::string in_token;
        std::string out_token;
    };
    std::vector<StageData> stageData;
    std::vector<StageData>& Rows() { return stageData; }
    const std::vector<StageData>& Rows() const { return stageData; }
};
