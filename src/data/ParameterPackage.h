#pragma once
// The master data's view of its asset package: open, load one text asset,
// release. Kept apart so the tables do not care where the texts come from.
#include <functional>
#include <memory>
#include <string>

#include "framework/Routine.h"

namespace Kelvo {
class AssetBundleLoader;
}

class ParameterPackage {
public:
    static std::shared_ptr<ParameterPackage> Open(const std::string& package_path);

    // The package is still opening.
    bool keepWaiting() const;
    // Loads the text asset `file_name`; `action` gets its text, or none when it is missing.
    Kelvo::Routine LoadText(std::string file_name, std::function<void(const std::string*)> action);
    void Dispose();

private:
    std::shared_ptr<Kelvo::AssetBundleLoader> _loader;
};
