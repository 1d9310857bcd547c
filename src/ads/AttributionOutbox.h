#pragma once
// Stand-in for the attribution service: every event becomes one JSON line
// (kind, token, level, stage, time) appended to a file in the save directory,
// and an "attribution" event of the run. Lines wait in memory until Flush,
// which the reporter calls before it saves how far reporting has got.
#include <functional>
#include <string>
#include <vector>

#include "ads/AttributionService.h"

namespace ads {

class AttributionOutbox : public AttributionService {
public:
    static constexpr const char* kFileName = "attribution_outbox.jsonl";
    using PathSource = std::function<std::string()>;
    using Clock = std::function<int64_t()>;

    AttributionOutbox(PathSource path, Clock now);
    ~AttributionOutbox() override;

    void SendEvent(const AttributionEvent& event) override;
    void Flush() override;
    // The stand-in never talks to the production environment.
    bool IsProductionEnvironment() const override { return false; }

private:
    PathSource _path;
    Clock _now;
    std::vector<std::string> _pending;
};

}  // namespace ads
