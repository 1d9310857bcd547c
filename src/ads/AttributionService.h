#pragma once
// The outside attribution service: it is sent named events, each carrying an
// opaque token from the master data. On this machine AttributionOutbox stands in.
#include <string>

namespace ads {

struct AttributionEvent {
    std::string kind;  // "level", "stage_in" or "stage_out"
    std::string token;
    int level = 0;
    int stage = 0;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // The service needs only the token; the rest says where in the game it came from.
    virtual void SendEvent(const AttributionEvent& event) = 0;
    // Everything sent so far is handed on before the caller records it as sent.
    virtual void Flush() = 0;
    virtual bool IsProductionEnvironment() const = 0;
};

}  // namespace ads
