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

// An event's number is its place in the player's progress, worked out from what it reports, never
// counted: a counter saved with the progress would give the number of an event whose progress was lost
// to whichever event came next, while this gives an event the same number each time it is sent. The
// stage of code c is entered at 4c + 1 and left at 4c + 2; a level's event comes after its last
// possible stage, at 4(10 level + 9) + 3.
int64_t StageSeq(int32_t code, bool is_out) {
    return int64_t{4} * code + (is_out ? 2 : 1);
}

int64_t LevelSeq(int32_t level) {
    return int64_t{4} * SaveData_Attribution::StageToCode(level, 9) + 3;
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

void AttributionReporter::Send(const char* kind, const std::string& token, int level, int stage, int64_t seq) {
    Service().SendEvent({kind, token, level, stage, seq});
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
    int32_t tracked = record.attributionTrackedLevel;
    if (tracked >= cleared_level) return;
    while (tracked < cleared_level) {
        ++tracked;
        const auto* row = table ? table->Find(tracked) : nullptr;
        if (row && !row->token.empty()) Send("level", row->token, row->level, 0, LevelSeq(tracked));
    }
    // The progress moves only once the events are on the disk: the record is saved by many screens,
    // and one of them would otherwise keep as sent what never went out.
    if (!Service().Flush()) return;
    record.attributionTrackedLevel = tracked;
    // Saved at once: a level reported and then forgotten by a crash would be reported again.
    holder->SystemSave();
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
            if (record.in_code < a && a <= c)
                Send("stage_in", row.in_token, row.level, row.stage, StageSeq(a, false));
            if (is_out && record.out_code < a && a <= c)
                Send("stage_out", row.out_token, row.level, row.stage, StageSeq(a, true));
        }
    }
    // Nothing counts as sent before it is on the disk; a failed write sends the same events again later.
    if (!Service().Flush()) return;
    // The codes only grow: leaving a stage never takes back the entered events of a later one.
    record.in_code = std::max(record.in_code, c);
    if (is_out) record.out_code = c;
    holder->AttributionSave();
}
