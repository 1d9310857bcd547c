/*
 * Keeps a list of package names with their content digests, converts it to and from JSON, and
 * loads the copy that lies in the data directory. Lookups walk the list in order, so the first of
 * several equal names counts. The manager's loading runs as a routine that empties the stored list
 * first and replaces it only after a successful parse.
 */
#include "framework/AssetBundleHash.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/Digest.h"
#include "engine/assets/PackageStore.h"
#include "framework/AssetBundlePath.h"

namespace Kelvo {

std::string AssetBundleHashList::Get(std::string_view name) const {
    for (const AssetBundleHash& entry : list)
        if (entry.name == name) return entry.hash;
    // A missing name and an entry with an empty hash look the same to the caller.
    return "";
}

void AssetBundleHashList::Set(std::string_view name, std::string hash) {
    for (AssetBundleHash& entry : list) {
        if (entry.name == name) {
            entry.hash = std::move(hash);
            return;
        }
    }
    list.push_back(AssetBundleHash{std::string(name), std::move(hash)});
}

std::string AssetBundleHashList::GetMD5Hash(const std::vector<uint8_t>& bytes) {
    return engine::Md5Hex(bytes.data(), bytes.size());
}

std::string AssetBundleHashList::GetMD5Hash(std::string_view bytes) {
    return engine::Md5Hex(bytes.data(), bytes.size());
}

std::string AssetBundleHashList::ToJson() const {
    // Starting from an explicit array makes an empty list come out as [] and not as null, which
    // FromJson would reject.
    nlohmann::json entries = nlohmann::json::array();
    for (const AssetBundleHash& entry : list) entries.push_back({{"name", entry.name}, {"hash", entry.hash}});
    return nlohmann::json{{"list", entries}}.dump(2);
}

std::optional<AssetBundleHashList> AssetBundleHashList::FromJson(std::string_view text) {
    // With exceptions turned off, bad JSON comes back as a discarded value. The checks must keep
    // their order, because a const lookup of a missing key is not allowed.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("list") || !json["list"].is_array())
        return std::nullopt;
    AssetBundleHashList out;
    for (const nlohmann::json& item : json["list"]) {
        // An entry that isn't an object rejects the whole list, while a missing or non-text name
        // or hash only leaves that string empty.
        if (!item.is_object()) return std::nullopt;
        AssetBundleHash entry;
        if (auto name = item.find("name"); name != item.end() && name->is_string()) entry.name = *name;
        if (auto hash = item.find("hash"); hash != item.end() && hash->is_string()) entry.hash = *hash;
        out.list.push_back(std::move(entry));
    }
    return out;
}

Routine AssetBundleHashManager::Initialize() {
    // The routine is static and holds a Ref instead of `this`, so it can test whether the
    // component still exists when it runs.
    return _Initialize(engine::Ref<AssetBundleHashManager>(this));
}

Routine AssetBundleHashManager::_Initialize(engine::Ref<AssetBundleHashManager> self) {
    if (self) self->_is_initialized = true;
    co_return;
}

Routine AssetBundleHashManager::LoadStreamingHashList() {
    return _LoadStreamingHashList(engine::Ref<AssetBundleHashManager>(this));
}

Routine AssetBundleHashManager::_LoadStreamingHashList(engine::Ref<AssetBundleHashManager> self) {
    if (!self) co_return;
    // Cleared before anything can fail, so no early exit leaves entries from a previous load.
    self->_streaming_list.list.clear();
    engine::World& world = self->world();
    const std::string location = world.paths().dataDir + "/" + AssetBundlePath::RUNTIME_PLATFORM + "/" +
                                 AssetBundlePath::HASH_LIST_FILENAME;
    const auto file = world.packages().ResolveData(location);
    // Having no list file is accepted silently; a file that can't be opened or parsed gets a
    // warning.
    if (!file) co_return;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        engine::Log::Warning("assets: no package hash list at '", location, "'");
        co_return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (auto list = AssetBundleHashList::FromJson(text.str()))
        self->_streaming_list = std::move(*list);
    else
        engine::Log::Warning("assets: package hash list '", location,
                             "' is not readable; using an empty list");
}

}  // namespace Kelvo
