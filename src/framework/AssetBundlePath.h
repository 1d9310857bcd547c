#pragma once
// Naming of the asset packages: the constants of the package paths and the
// turn of a package path ("AssetBundles/InApp/Part/Logo") into a file location.
#include <functional>
#include <string>
#include <string_view>

namespace Kelvo {

class AssetBundlePath {
public:
    static constexpr const char* ROOT_RESOURCE_DIR = "AssetBundles";
    static constexpr const char* IN_APP_DIR = "InApp";
    static constexpr const char* SERVER_DIR = "Server";
    // Where the packer writes the packages shipped in the data directory (relative to the build).
    static constexpr const char* IN_APP_OUTPUT_PATH = "data";
    static constexpr const char* DEFAULT_OUTPUT_PATH = IN_APP_OUTPUT_PATH;
    static constexpr const char* SERVER_OUTPUT_PATH = "AssetBundles/";
    static constexpr const char* HASH_LIST_FILENAME = "hashlist.json";
    // Platform folder inside the data directory; a tool may point it elsewhere.
    static inline std::string RUNTIME_PLATFORM = "Android";

    // "<data dir>/<platform>/<rest in lower case>" for a path under "AssetBundles/InApp", else "".
    static std::string GetStreamingLoadPath(std::string_view resources_path);
    static std::string GetStreamingLoadPath(std::string_view resources_path, std::string_view data_dir);
    // The same under the private storage directory, for any path containing "AssetBundles/".
    static std::string GetPersistentLoadPath(std::string_view resources_path);
    static std::string GetPersistentLoadPath(std::string_view resources_path, std::string_view private_dir);
    // "<platform>/<rest in lower case>": where a downloadable package sits on a server.
    static std::string GetServerLoadPath(std::string_view resources_path);
    // False for an authoring side file (".meta"); otherwise whether the path contains "AssetBundles".
    static bool IsAssetBundleResource(std::string_view path);
    // Every folder name other than "InApp" and "Server" becomes "m" + its encrypted name
    // (Base64, "/" written as "_"). Uses `fileNameCipher`; without one the path comes back unchanged.
    static std::string ChangeAESFileName(std::string_view path);

    // The save files' cipher (text in, Base64 out), installed by the game layer that owns it.
    static inline std::function<std::string(std::string_view)> fileNameCipher;

private:
    // The part after the first "AssetBundles/", in lower case; none when the marker is absent.
    static bool RestAfterRoot(std::string_view resources_path, std::string& rest);
};

}  // namespace Kelvo
