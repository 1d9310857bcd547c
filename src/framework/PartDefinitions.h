#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Kelvo {

struct PartDefinitions {
    enum class ePart : int32_t { Logo = 0, Main = 1, Max = 2 };
    static const char* Name(ePart part);
};

// Handed from a transition request to the next part's Setup; no part reads them.
using PartArguments = std::unordered_map<std::string, std::any>;
using PartArgumentsPtr = std::shared_ptr<const PartArguments>;

}  // namespace Kelvo
