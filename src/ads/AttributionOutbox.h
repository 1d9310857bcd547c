#pragma once
// Stand-in for the attribution service: every event becomes one JSON line
// appended to a file in the save directory (the line format is in README.md
// here), and an "attribution" event of the run once the line is on the disk.
// Lines wait in memory until Flush, which the reporter calls before it moves
// its progress: Flush appends them, syncs the file and says whether that
// worked. A failed flush keeps nothing back; the reporter sends the same events
// again later, so an unwritable disk delays them but loses none.
#include <functional>
#include <string>
#include <vector>

#include "ads/AttributionService.h"

namespace ads {

class AttributionOutbox : public AttributionService {
public:
    static constexpr const char* kFileName = "attribution_outbox.jsonl";
    // The file to append to; empty when there is no save directory to put it in.
    using PathSource = std::function<std::string()>;
    using Clock = std::function<int64_t()>;

    AttributionOutbox(PathSource path, Clock now);

    void SendEvent(const AttributionEvent& event) override;
    bool Flush() override;
    // The stand-in never talks to the production environment.
    bool IsProductionEnvironment() const override { return false; }

private:
    PathSource _path;
    Clock _now;
    std::vector<AttributionEvent> _pending;
};

}  // namespace ads
