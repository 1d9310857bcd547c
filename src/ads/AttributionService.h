#pragma once
// The outside attribution service: it is sent named events, each carrying an
// opaque token from the master data. On this machine AttributionOutbox stands in.
#include <cstdint>
#include <string>

namespace ads {

struct AttributionEvent {
    std::string kind;  // "level", "stage_in" or "stage_out"
    std::string token;
    int level = 0;
    int stage = 0;
    // The event's place in the player's progress. The same event always carries the same number,
    // so one sent again (its progress was lost after it had gone out) is known for a repeat.
    int64_t seq = 0;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // The service needs only the token; the rest says where in the game it came from.
    virtual void SendEvent(const AttributionEvent& event) = 0;
    // Hands on everything sent since the last flush. True once all of it is kept for good; false
    // when it could not be, and then none of it counts as sent: the caller keeps its progress where
    // it was and sends the same events again later.
    [[nodiscard]] virtual bool Flush() = 0;
    virtual bool IsProductionEnvironment() const = 0;
};

}  // namespace ads
