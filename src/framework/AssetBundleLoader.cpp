/*
 * Opens package files and loads assets and scenes from them in coroutines, with one shared loader
 * per path. Create registers a loader and starts _Open; callers wait for it, run load routines and
 * finish with Dispose. The wait matters, because a load started earlier finds no package yet and
 * goes to the built-in store. All loaders share one state, which limits how many files open at
 * once and spreads asset requests over frames.
 */
#include "framework/AssetBundleLoader.h"

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "framework/AssetBundlePath.h"
#include "framework/Co.h"

namespace Kelvo {
namespace {

// Shared by every loader of the running world. A new world (a new scheduler)
// starts from an empty registry: loaders of a world that is gone can never finish opening.
struct SharedState {
    // The scheduler this state belongs to; Shared() compares it with the current one to notice a
    // new world.
    engine::Ref<CoroutineManager> owner;
    // Holds owning pointers, so a loader stays alive until Dispose or a reset, even when its
    // creator drops it.
    std::unordered_map<std::string, AssetBundleLoader::Ptr> _loading_assetbundles;
    int _current_load_file_count = 0;
    // Starts at -1 so that frame 0 does not look already claimed.
    int64_t _last_async_farmecount = -1;
};

// `create`: bring the scheduler into being when there is none (never while a world is torn down).
SharedState& Shared(bool create = true) {
    static SharedState state;
    CoroutineManager* manager = nullptr;
    if (CoroutineManager::IsAvailable())
        manager = CoroutineManager::instance();
    else if (create && engine::World::current())
        manager = Co::manager();
    // The counters must go together with the registry: openings cut off with the old world never
    // lower the count, and six of them would block every opening in the new one.
    if (state.owner.get() != manager) {
        state = SharedState{};
        state.owner = manager;
        state._loading_assetbundles.reserve(32);
    }
    return state;
}

// Needs a running world; unlike CurrentFrame below, it has no fallback.
engine::World& CurrentWorld() {
    return *engine::World::current();
}

int64_t CurrentFrame() {
    engine::World* world = engine::World::current();
    return world ? world->time().frameCount() : 0;
}

}  // namespace

AssetBundleLoader::AssetBundleLoader(std::string assetbundle_path)
    : _assetbundle_path(std::move(assetbundle_path)) {}

// Callers with the same path get the same object and are not counted, so one Dispose ends the
// registration for all of them.
AssetBundleLoader::Ptr AssetBundleLoader::Create(const std::string& assetbundle_path) {
    SharedState& shared = Shared();
    if (auto found = shared._loading_assetbundles.find(assetbundle_path);
        found != shared._loading_assetbundles.end())
        return found->second;
    auto loader = std::make_shared<AssetBundleLoader>(assetbundle_path);
    // Registered before opening starts, so a Create made meanwhile finds this loader and does not
    // open the file twice.
    shared._loading_assetbundles.emplace(assetbundle_path, loader);
    Co::Run(_Open(loader));
    return loader;
}

Routine AssetBundleLoader::Wait() const {
    std::weak_ptr<const AssetBundleLoader> weak = weak_from_this();
    return WaitWhile(
        [weak] {
            // The wait holds only a weak pointer and does not keep the loader alive; if the loader
            // is gone, the wait ends.
            auto self = weak.lock();
            return self && self->keepWaiting();
        },
        "package opening");
}

// Each way out sets _is_loaded, also without a package, since waiting routines would otherwise
// never go on. The Ptr parameter keeps the loader alive while it opens.
Routine AssetBundleLoader::_Open(Ptr self) {
    if (auto reason = engine::UnsafeRelativePath(self->_assetbundle_path)) {
        engine::Log::Warning("assets: refused package path '", self->_assetbundle_path, "': ", *reason);
        self->_is_loaded = true;
        co_return;
    }
    engine::PackageStore& store = CurrentWorld().packages();
    const std::string location = AssetBundlePath::GetStreamingLoadPath(self->_assetbundle_path);
    if (self->_assetbundle || location.empty() || !store.PackageFileExists(location)) {
        // No package file: every load of this loader goes to the built-in store.
        self->_is_loaded = true;
        co_return;
    }
    while (Shared()._current_load_file_count >= kMaxOpeningFiles) co_yield nullptr;
    // No yield lies between the check and this line, so two routines cannot take the same slot.
    // With six files opening, a seventh waits until one is done.
    ++Shared()._current_load_file_count;
    auto request = store.OpenPackageAsync(location);
    while (!request.isDone()) co_yield nullptr;
    self->_assetbundle = request.result();
    --Shared()._current_load_file_count;
    self->_is_loaded = true;
}

// If three routines ask in frame 100, the first claims 100, and the others go on in 101 and 102.
Routine AssetBundleLoader::_WaitRequestFrame() {
    while (Shared()._last_async_farmecount == CurrentFrame()) co_yield nullptr;
    Shared()._last_async_farmecount = CurrentFrame();
}

Routine AssetBundleLoader::_LoadAsset(Ptr self, std::string file_name, engine::AssetKind kind,
                                      std::function<void(const engine::AssetPtr&)> action) {
    self->_is_loading_asset = true;
    co_yield _WaitRequestFrame();
    engine::PackageStore& store = CurrentWorld().packages();
    // A package is asked for the bare file name, the built-in store for the full path:
    // "AssetBundles/InApp/Message" and "US_msg_game" become
    // "AssetBundles/InApp/Message/US_msg_game".
    auto request = self->_assetbundle
                       ? store.LoadAssetAsync(self->_assetbundle, file_name, kind)
                       : store.LoadBuiltinAsync(self->_assetbundle_path + "/" + file_name, kind);
    while (!request.isDone()) co_yield nullptr;
    // Runs before the flag is cleared, so isLoadingAsset() is still true inside the callback.
    action(request.result());
    self->_is_loading_asset = false;
}

Routine AssetBundleLoader::_LoadAllAssets(Ptr self, std::optional<engine::AssetKind> kind,
                                          std::function<void(const std::vector<engine::AssetPtr>&)> action) {
    self->_is_loading_asset = true;
    engine::PackageStore& store = CurrentWorld().packages();
    // The package request takes no kind, so the typed wrapper's cast leaves empty places for other
    // kinds. The built-in store filters by kind and answers at once, without claiming a frame.
    if (self->_assetbundle) {
        co_yield _WaitRequestFrame();
        auto request = store.LoadAllAssetsAsync(self->_assetbundle);
        while (!request.isDone()) co_yield nullptr;
        action(request.result());
    } else {
        action(store.LoadAllBuiltin(self->_assetbundle_path + "/", kind));
    }
    self->_is_loading_asset = false;
}

// shared_from_this needs a loader owned by a shared_ptr, as Create makes it.
Routine AssetBundleLoader::LoadScene(std::string scene_name) {
    return _LoadScene(shared_from_this(), std::move(scene_name));
}

Routine AssetBundleLoader::_LoadScene(Ptr self, std::string scene_name) {
    co_yield nullptr;
    engine::PackageStore& store = CurrentWorld().packages();
    engine::AsyncRequest<engine::AssetPtr> request;
    const std::vector<std::string> scenes =
        self->_assetbundle ? self->_assetbundle->scenePaths() : std::vector<std::string>();
    if (!scenes.empty()) {
        std::optional<std::string> match;
        for (const std::string& path : scenes) {
            // Cuts the 11 characters of ".scene.json", which every scene path is expected to end
            // with. "Game/Main.scene.json" becomes "Game/Main" and matches "Main". The first match
            // in list order wins, so a longer name such as "Game/Main" narrows the choice.
            const std::string bare = path.substr(0, path.size() - std::string_view(".scene.json").size());
            if (bare.ends_with(scene_name)) {
                match = bare;
                break;
            }
        }
        // A package that has scenes but not this one does not fall back to the built-in store; the
        // routine ends normally with only the warning.
        if (!match) {
            engine::Log::Warning("assets: package '", self->_assetbundle_path, "' has no scene '", scene_name,
                                 "'");
            co_yield nullptr;
            co_return;
        }
        request = store.LoadAssetAsync(self->_assetbundle, *match, engine::AssetKind::Scene);
    } else {
        request = store.LoadBuiltinSceneAsync(self->_assetbundle_path, scene_name);
    }
    // The scene is built before the routine ends: whoever waits for it may use its objects at once.
    while (!request.isDone()) co_yield nullptr;
    // An empty result builds nothing, and the routine still ends normally.
    if (const engine::AssetPtr& scene = request.result()) {
        // Templates the scene names are looked up in its own package first, then in the built-in folder.
        std::vector<engine::TemplateResolver> resolvers;
        if (self->_assetbundle) resolvers.push_back(engine::PackageTemplateResolver(self->_assetbundle));
        resolvers.push_back(engine::BuiltinTemplateResolver(store, self->_assetbundle_path));
        const auto roots =
            engine::InstantiateScene(CurrentWorld(), scene, engine::ChainResolvers(std::move(resolvers)));
        if (roots.empty())
            engine::Log::Warning("assets: scene '", scene_name, "' of '", self->_assetbundle_path,
                                 "' added nothing");
    }
    co_yield nullptr;
}

// Takes the package, not the loader, so the loader may be destroyed before the tick has passed.
Routine AssetBundleLoader::_Unload(engine::PackagePtr package) {
    co_yield nullptr;
    package->Unload();
}

void AssetBundleLoader::Dispose() {
    if (_is_disposed) return;
    _is_disposed = true;
    // Passing false keeps a disposal from creating a scheduler just to clean up.
    SharedState& shared = Shared(false);
    auto found = shared._loading_assetbundles.find(_assetbundle_path);
    // After a reset or an earlier removal, the path may belong to a newer loader, which must stay
    // registered.
    if (found != shared._loading_assetbundles.end() && found->second.get() == this)
        shared._loading_assetbundles.erase(found);
    if (!_assetbundle) return;
    // No routine starts while the world closes: then the package goes at once.
    engine::World* world = engine::World::current();
    if (CoroutineManager::IsAvailable() && world && !world->isTearingDown())
        Co::Run(_Unload(_assetbundle));
    else
        _assetbundle->Unload();
}

// Goes through Shared() with its default, so even this query can create the scheduler while a
// world is running.
int AssetBundleLoader::currentLoadFileCount() {
    return Shared()._current_load_file_count;
}
int64_t AssetBundleLoader::lastAsyncFrameCount() {
    return Shared()._last_async_farmecount;
}
bool AssetBundleLoader::IsRegistered(const std::string& assetbundle_path) {
    return Shared()._loading_assetbundles.contains(assetbundle_path);
}

}  // namespace Kelvo
