/*
 * Turns a package path into the location of its file and can encrypt the folder names of a path.
 * The three location builders share RestAfterRoot, which cuts the path after the root marker, and
 * put the platform folder before what remains, with a base directory in front for local files. The
 * one-argument overloads read that directory from the current world; the two-argument ones take it
 * from the caller and need no world.
 */
#include "framework/AssetBundlePath.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/World.h"

namespace Kelvo {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, so each byte passes through unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The member pointer selects which directory is read; without a current world the result is empty.
std::string CurrentDir(std::string engine::Paths::*field) {
    engine::World* world = engine::World::current();
    return world ? world->paths().*field : std::string();
}

}  // namespace

// The search is case-sensitive and drops whatever precedes the marker: "x/AssetBundles/InApp/Logo"
// gives "inapp/logo". On false, `rest` is left untouched.
bool AssetBundlePath::RestAfterRoot(std::string_view resources_path, std::string& rest) {
    const std::string marker = std::string(ROOT_RESOURCE_DIR) + "/";
    const size_t at = resources_path.find(marker);
    if (at == std::string_view::npos) return false;
    rest = Lower(resources_path.substr(at + marker.size()));
    return true;
}

std::string AssetBundlePath::GetStreamingLoadPath(std::string_view resources_path) {
    return GetStreamingLoadPath(resources_path, CurrentDir(&engine::Paths::dataDir));
}

std::string AssetBundlePath::GetStreamingLoadPath(std::string_view resources_path,
                                                  std::string_view data_dir) {
    const std::string inApp = std::string(ROOT_RESOURCE_DIR) + "/" + IN_APP_DIR;
    std::string rest;
    if (!resources_path.starts_with(inApp) || !RestAfterRoot(resources_path, rest)) return "";
    return std::string(data_dir) + "/" + RUNTIME_PLATFORM + "/" + rest;
}

std::string AssetBundlePath::GetPersistentLoadPath(std::string_view resources_path) {
    return GetPersistentLoadPath(resources_path, CurrentDir(&engine::Paths::privateDir));
}

std::string AssetBundlePath::GetPersistentLoadPath(std::string_view resources_path,
                                                   std::string_view private_dir) {
    std::string rest;
    if (!RestAfterRoot(resources_path, rest)) return "";
    return std::string(private_dir) + "/" + RUNTIME_PLATFORM + "/" + rest;
}

std::string AssetBundlePath::GetServerLoadPath(std::string_view resources_path) {
    std::string rest;
    // A path without the marker is used whole, so this builder has no failure result.
    if (!RestAfterRoot(resources_path, rest)) rest = Lower(resources_path);
    return RUNTIME_PLATFORM + "/" + rest;
}

bool AssetBundlePath::IsAssetBundleResource(std::string_view path) {
    if (path.ends_with(".meta")) return false;
    return path.find(ROOT_RESOURCE_DIR) != std::string_view::npos;
}

std::string AssetBundlePath::ChangeAESFileName(std::string_view path) {
    if (!fileNameCipher) {
        engine::Log::Warning("assets: no file-name cipher installed; '", path, "' left as it is");
        return std::string(path);
    }
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        // Leading, trailing and doubled slashes yield empty parts, which are dropped: "a//b/"
        // comes out as two names.
        if (part.empty()) continue;
        std::string changed;
        // The comparison is case-sensitive, so a lower-cased "inapp" would be encrypted like other
        // names.
        if (part == IN_APP_DIR || part == SERVER_DIR) {
            changed = std::string(part);
        } else {
            changed = "m" + fileNameCipher(part);
            // A "/" from Base64 would split one folder name into two.
            std::replace(changed.begin(), changed.end(), '/', '_');
        }
        if (!out.empty()) out += "/";
        out += changed;
    }
    return out;
}

}  // namespace Kelvo
