/*
 * Wraps an asset bundle loader so that a caller can open a package, poll until it is ready and
 * receive one asset's text through a callback.
 */
#include "data/ParameterPackage.h"

#include "engine/assets/Asset.h"
#include "framework/AssetBundleLoader.h"

std::shared_ptr<ParameterPackage> ParameterPackage::Open(const std::string& package_path) {
    auto package = std::make_shared<ParameterPackage>();
    package->_loader = Kelvo::AssetBundleLoader::Create(package_path);
    return package;
}

bool ParameterPackage::keepWaiting() const {
    return _loader && _loader->keepWaiting();
}

Kelvo::Routine ParameterPackage::LoadText(std::string file_name,
                                          std::function<void(const std::string*)> action) {
    if (!_loader) {
        if (action) action(nullptr);
        return Kelvo::Done();
    }
    return _loader->LoadAssetRoutine<engine::TextAsset>(
        std::move(file_name), [action = std::move(action)](std::shared_ptr<const engine::TextAsset> asset) {
            // The text belongs to the asset, which is held here only for the call, so an action
            // that needs the text later must copy it.
            if (action) action(asset ? &asset->text() : nullptr);
        });
}

void ParameterPackage::Dispose() {
    if (_loader) _loader->Dispose();
    _loader.reset();
}
