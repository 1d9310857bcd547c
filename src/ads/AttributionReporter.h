#pragma once
// Reports the player's progress to the attribution service: one event per
// cleared level and one per stage entered and left, each at most once per
// player however often a level is replayed. How far reporting has got lives
// in the save records (attributionTrackedLevel, and the attribution record's
// in_code and out_code), and moves only once the service has kept the events
// for good; the event tokens come from "level_data" and "stage_data". Each event
// carries a number that is the same every time that event is sent, so a repeat
// (the events went out, a crash lost the progress) is recognisable as one.
#include <memory>

#include "ads/AttributionService.h"

class AttributionReporter {
public:
    AttributionReporter() = delete;

    // Every level up to the one cleared that has not been reported yet.
    static void TrackLevel(int cleared_level);
    // The entered events of every stage up to this one.
    static void TrackStageIn(int level, int stage);
    // The entered and left events of every stage up to this one.
    static void TrackStageOut(int level, int stage);

    static bool IsProductionEnvironment();

    // The service to send to instead of this build's (tests); none puts back the build's own.
    static void Use(std::unique_ptr<ads::AttributionService> service);

private:
    static void _TrackLevel(int cleared_level);
    static void _TrackStage(int level, int stage, bool is_out);
    static ads::AttributionService& Service();
    static void Send(const char* kind, const std::string& token, int level, int stage, int64_t seq);
};
