#include "ads/AttributionReporter.h"

#include <algorithm>

#include "ads/AdServiceFactory.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"

namespace {

std::unique_ptr<ads::AttributionService>& Installed() {
    static std::unique_ptr<ads::AttributionService> service;
    return service;
}

}  // namespace

void AttributionReporter::Use(std::unique_ptr<ads::AttributionService> service) {
    Installed() = std::move(service);
}

ads::AttributionService& AttributionReporter::Service() {
    auto& service = Installed();
    if (!service) service = ads::MakeAttributionService();
    return *service;
}

bool AttributionReporter::IsProductionEnvironment() {
    return Service().IsProductionEnvironment();
}

void AttributionReporter::Send(const char* kind, const std::string& token, int level, int stage) {
    Service().SendEvent({kind, token, level, stage});
}

void AttributionReporter::TrackLevel(int cleared_level) {
    _TrackLevel(cleared_level);
}

void AttributionReporter::_TrackLevel(int cleared_level) {
    SaveDataHolder* holder = SaveDataHolder::instance();
    if (!holder) return;
    SystemSaveData& record = holder->system_data;
    const MasterDataManager* master = MasterDataManager::instance();
    const MasterData_LevelData* table = master ? master->Get<MasterData_LevelData>() : nullptr;
    bool advanced = false;
    while (record.attributionTrackedLevel < cleared_level) {
        ++record.attributionTrackedLevel;
        advanced = true;
        const auto* row = table ? table->Find(record.attributionTrackedLevel) : nullptr;
        if (row && !row->token.empty()) Send("level", row->token, row->level, 0);
    }
    // Saved at once: a level reported and then forgotten by a crash would be reported again.
    if (advanced) {
        Service().Flush();
        holder->SystemSave();
    }
}

void AttributionReporter::TrackStageIn(int level, int stage) {
    _TrackStage(level, stage, false);
}

void AttributionReporter::TrackStageOut(int level, int stage) {
    _TrackStage(level, stage, true);
}

void AttributionReporter::_TrackStage(int level, int stage, bool is_out) {
    SaveDataHolder* holder = SaveDataHolder::instance();
    if (!holder) return;
    SaveData_Attribution& record = holder->attribution_data;
    const int32_t c = SaveData_Attribution::StageToCode(level, stage);
    if ((is_out ? record.out_code : record.in_code) >= c) return;
    const MasterDataManager* master = MasterDataManager::instance();
    if (const auto* table = master ? master->Get<MasterData_StageData>() : nullptr) {
        for (const auto& row : table->Rows()) {
            const int32_t a = SaveData_Attribution::StageToCode(row.level, row.stage);
            // A stage left without its entered event (skipped) gets that first.
            if (record.in_code < a && a <= c) Send("stage_in", row.in_token, row.level, row.stage);
            if (is_out && record.out_code < a && a <= c)
                Send("stage_out", row.out_token, row.level, row.stage);
        }
    }
    // The codes only grow: leaving a stage never takes back the entered events of a later one.
    record.in_code = std::max(record.in_code, c);
    if (is_out) record.out_code = c;
    Service().Flush();
    holder->AttributionSave();
}
