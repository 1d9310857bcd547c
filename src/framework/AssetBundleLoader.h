#pragma once
// One shared loader per package path. It opens the package file of the path
// (or, when there is none, serves the built-in store under the same path) and
// serves loads of one asset, of all assets of a kind, and of a scene.
//
//     auto loader = AssetBundleLoader::Create("AssetBundles/InApp/Message");
//     co_yield *loader;                                  // wait while it opens
//     co_yield loader->LoadAssetRoutine<engine::TextAsset>("US_msg_game",
//         [&](std::shared_ptr<const engine::TextAsset> text) { ... });
//     loader->Dispose();                                 // always, also after a failure
//
// Asset types are the engine's: TextAsset, TemplateAsset, AudioClipAsset,
// TextureAsset, SceneAsset (engine/assets/Asset.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/PackageStore.h"
#include "framework/Routine.h"

namespace Kelvo {

class AssetBundleLoader : public std::enable_shared_from_this<AssetBundleLoader> {
public:
    using Ptr = std::shared_ptr<AssetBundleLoader>;

    // At most this many package files are opened at the same time.
    static constexpr int kMaxOpeningFiles = 6;

    // The loader registered for the path, or a new one that is registered and starts opening now.
    static Ptr Create(const std::string& assetbundle_path);

    const std::string& assetbundle_path() const { return _assetbundle_path; }
    // Opening has not finished yet.
    bool keepWaiting() const { return !_is_loaded; }
    bool isLoaded() const { return _is_loaded; }
    // A package file is open (otherwise loads go to the built-in store).
    bool isAssetBundle() const { return _assetbundle != nullptr; }
    bool isLoadingAsset() const { return _is_loading_asset; }

    // The loader as a wait condition: a routine that holds while the package is opening.
    // Each conversion makes a fresh wait, so any number of routines can wait on one loader.
    operator Routine() const { return Wait(); }
    Routine Wait() const;

    // Loads one asset of kind T and calls `action` with it (none when it is missing or not a T).
    template <typename T>
    Routine LoadAssetRoutine(std::string file_name, std::function<void(std::shared_ptr<const T>)> action) {
        return _LoadAsset(shared_from_this(), std::move(file_name), T::kKind,
                          [action = std::move(action)](const engine::AssetPtr& asset) {
                              if (action) action(std::dynamic_pointer_cast<const T>(asset));
                          });
    }
    // Loads every asset of kind T (engine::Asset: every kind). From a package the array has one place per
    // asset of the package, none where the asset is not a T; from the built-in store it holds the T's only.
    template <typename T>
    Routine LoadAllAssetsRoutine(std::function<void(std::vector<std::shared_ptr<const T>>)> action) {
        std::optional<engine::AssetKind> kind;
        if constexpr (requires { T::kKind; }) kind = T::kKind;
        return _LoadAllAssets(shared_from_this(), kind,
                              [action = std::move(action)](const std::vector<engine::AssetPtr>& assets) {
                                  std::vector<std::shared_ptr<const T>> typed;
                                  typed.reserve(assets.size());
                                  for (const auto& asset : assets)
                                      typed.push_back(std::dynamic_pointer_cast<const T>(asset));
                                  if (action) action(std::move(typed));
                              });
    }
    // Adds the scene to the running scene: from the package when it holds scenes, else the built-in one.
    Routine LoadScene(std::string scene_name);

    // Unregisters the path; an open package is unloaded one tick later. Assets taken from it stay valid.
    // A second call does nothing.
    void Dispose();

    // Disposes the loader when it goes out of scope, so a routine that fails half-way still releases it:
    //     auto loader = AssetBundleLoader::Create(path);
    //     AssetBundleLoader::Scope release{loader};
    struct Scope {
        Ptr loader;
        ~Scope() {
            if (loader) loader->Dispose();
        }
    };

    // Shared state, read by tests and diagnostics.
    static int currentLoadFileCount();
    static int64_t lastAsyncFrameCount();
    static bool IsRegistered(const std::string& assetbundle_path);

    AssetBundleLoader(std::string assetbundle_path);  // use Create

private:
    static Routine _Open(Ptr self);
    static Routine _LoadAsset(Ptr self, std::string file_name, engine::AssetKind kind,
                              std::function<void(const engine::AssetPtr&)> action);
    static Routine _LoadAllAssets(Ptr self, std::optional<engine::AssetKind> kind,
                                  std::function<void(const std::vector<engine::AssetPtr>&)> action);
    static Routine _LoadScene(Ptr self, std::string scene_name);
    static Routine _Unload(engine::PackagePtr package);
    // Waits while an asset request has already started in this frame, then claims the frame.
    static Routine _WaitRequestFrame();

    std::string _assetbundle_path;
    bool _is_loaded = false;
    engine::PackagePtr _assetbundle;
    bool _is_loading_asset = false;
    bool _is_disposed = false;
};

}  // namespace Kelvo
