#pragma once
// Asset packages and the built-in store.
//
// A package is a zip file in the read-only data directory; its entries are the
// assets, named by file name (see Asset.h for the kinds). The built-in store is
// the content directory, laid out on the same package paths
// ("AssetBundles/InApp/Message/US_msg_game.txt"). A package path names one
// folder; the package is every asset file in it and below it, in the order of
// their paths relative to the folder ("Menus/Canvas_License.template.json").
// Assets are found by name, in that order, whichever sub-folder holds them.
//
// Opening and reading run on one worker thread; every call here returns at once
// with an AsyncRequest that the logic thread polls once per tick. Nothing ever
// reads outside the data and content directories: an absolute path, a ".."
// component or a link that leads out is refused with a log line.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Paths.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AsyncRequest.h"

struct zip;

namespace engine {

// An opened package file. Reads go through the store's worker; Unload closes
// the file, after which the package serves nothing (assets already handed out
// stay valid: they own their bytes).
class PackageFile {
public:
    explicit PackageFile(std::string location, struct zip* archive);
    ~PackageFile();
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    const std::string& location() const { return location_; }
    // Entry names of the assets it holds, in archive order.
    const std::vector<std::string>& entries() const { return entries_; }
    // Entry names of its scenes (".scene.json").
    std::vector<std::string> scenePaths() const;
    bool isLoaded() const;
    void Unload();

    // Worker side: the asset of one entry, or none (logged) when it cannot be read.
    // An entry larger than its kind's bound (MaxEntryBytes) is refused unread.
    AssetPtr ReadEntry(const std::string& entry) const;
    // The largest uncompressed entry of a kind a package may hold: far above any real
    // asset, so a damaged or hostile package cannot make a read take gigabytes.
    static uint64_t MaxEntryBytes(AssetKind kind);
    // The most a package's assets may add up to uncompressed; a larger package is not opened.
    // Far above any shipped package (a few MiB), far below what would starve the machine.
    static constexpr uint64_t kMaxTotalBytes = 256ull * 1024 * 1024;
    // The first entry whose asset name (or name with folders) is `name` and whose kind matches.
    std::optional<std::string> FindEntry(std::string_view name, AssetKind kind) const;

private:
    std::string location_;
    std::vector<std::string> entries_;
    mutable std::mutex mutex_;
    struct zip* archive_;
};

using PackagePtr = std::shared_ptr<PackageFile>;

class PackageStore {
public:
    explicit PackageStore(const Paths& paths);
    ~PackageStore();
    PackageStore(const PackageStore&) = delete;
    PackageStore& operator=(const PackageStore&) = delete;

    // A location inside the data directory ("<dataDir>/Android/inapp/message"):
    // whether a package file is there. False, with a log line, for a location outside;
    // false, quietly, when no data directory is set.
    bool PackageFileExists(const std::string& location) const;
    // Opens the package file; the result is none (logged) when it is missing or not a package.
    AsyncRequest<PackagePtr> OpenPackageAsync(const std::string& location);
    // One asset of a kind from an open package: none (logged) when missing or of another kind.
    AsyncRequest<AssetPtr> LoadAssetAsync(const PackagePtr& package, std::string name, AssetKind kind);
    // Every asset of the package, in archive order.
    AsyncRequest<std::vector<AssetPtr>> LoadAllAssetsAsync(const PackagePtr& package);

    // The built-in store. `path` is a package path and asset name ("AssetBundles/InApp/Message/US_msg_game");
    // the asset may sit in a sub-folder of the package.
    AsyncRequest<AssetPtr> LoadBuiltinAsync(std::string path, AssetKind kind);
    // All assets of a kind (any kind when none) in one package folder and below, read now.
    std::vector<AssetPtr> LoadAllBuiltin(std::string_view packagePath, std::optional<AssetKind> kind);
    // A built-in scene by name: first in the package folder, then anywhere in the store.
    AsyncRequest<AssetPtr> LoadBuiltinSceneAsync(std::string packagePath, std::string sceneName);

    // The built-in file at a relative path of the store, or none when it is refused or missing.
    std::optional<std::filesystem::path> ResolveBuiltin(std::string_view relative) const;
    // The file at a location inside the data directory, or none when it leaves it.
    std::optional<std::filesystem::path> ResolveData(std::string_view location) const;

    // Where the package file of a package path is installed ("<dataDir>/Android/inapp/resource"), as
    // the layer that names package files decides. Without it, ReadContent reads the built-in store only.
    void SetPackageLocator(std::function<std::string(std::string_view packagePath)> locate);
    // A file of the content tree by its path there ("AssetBundles/InApp/Resource/Motions/Idle.json"),
    // read now on the calling thread: from the installed package file of one of its folders when that
    // holds it, else from the built-in store. None, with a log line, when it is refused or nowhere.
    // For small content that other content names by path (animation clips and controllers).
    AssetPtr ReadContent(std::string_view relative);

    // Tests: while held, the worker takes no new job, so "still opening" can be observed.
    void HoldWorker(bool hold);
    // Runs every job at once on the calling thread instead of the worker. Headless runs use it:
    // with a simulated clock a load must take the same frames on every run, however busy the machine.
    void setRunInline(bool run_inline) { runInline_ = run_inline; }
    bool runInline() const { return runInline_; }

private:
    void Post(std::function<void()> job);
    void WorkerLoop();
    AssetPtr ReadBuiltin(const std::string& path, AssetKind kind) const;

    const Paths& paths_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool held_ = false;
    bool runInline_ = false;
    std::thread worker_;
    std::function<std::string(std::string_view)> locatePackage_;
    std::mutex contentMutex_;
    std::unordered_map<std::string, PackagePtr> contentPackages_;  // by location; none when not installed
};

// Checks a relative path for anything that could lead out of its root: empty,
// absolute, a ".." component, a NUL. Returns the reason, or none when it is fine.
std::optional<std::string> UnsafeRelativePath(std::string_view relative);

}  // namespace engine
