#pragma once
#include <any>
#include <memory>
#include <string>
#include <unordered_map>

namespace Kelvo {

// Handed from a transition request to the next part's Setup; no part reads them.
using PartArguments = std::unordered_map<std::string, std::any>;
using PartArgumentsPtr = std::shared_ptr<const PartArguments>;

}  // namespace Kelvo
