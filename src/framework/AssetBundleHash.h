#pragma once
// The package hash list: which package file has which content digest, kept as
// {"list": [{"name": ..., "hash": ...}, ...]}. Used by the packer and by download tools.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Routine.h"
#include "framework/SingletonComponent.h"

namespace Kelvo {

class AssetBundleHash {
public:
    std::string name;
    std::string hash;
};

class AssetBundleHashList {
public:
    std::vector<AssetBundleHash> list;

    // The hash of the first entry with that name, or "".
    std::string Get(std::string_view name) const;
    // Replaces the hash of the first entry with that name, or appends a new entry.
    void Set(std::string_view name, std::string hash);
    std::string operator[](std::string_view name) const { return Get(name); }

    static std::string GetMD5Hash(const std::vector<uint8_t>& bytes);
    static std::string GetMD5Hash(std::string_view bytes);

    std::string ToJson() const;
    // None when the text is not a hash list.
    static std::optional<AssetBundleHashList> FromJson(std::string_view text);
};

class AssetBundleHashManager : public SingletonComponent<AssetBundleHashManager> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.AssetBundleHashManager";

    Routine Initialize();
    // Reads HASH_LIST_FILENAME in the platform folder of the data directory; empty on any failure.
    Routine LoadStreamingHashList();

    bool isInitialized() const { return _is_initialized; }
    const AssetBundleHashList& streamingList() const { return _streaming_list; }

private:
    static Routine _Initialize(engine::Ref<AssetBundleHashManager> self);
    static Routine _LoadStreamingHashList(engine::Ref<AssetBundleHashManager> self);

    AssetBundleHashList _streaming_list;
    bool _is_initialized = false;
};

}  // namespace Kelvo
