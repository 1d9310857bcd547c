#pragma once
// What a package or the built-in store hands out. An asset is a named blob of
// bytes of one kind; the kind comes from the file name's ending:
//   .txt .json .csv .bytes   text       (tables, message tables)
//   .template.json           template   (menus, characters, levels: JSON trees of objects)
//   .scene.json              scene      (a template added to the running scene as a whole)
//   .wav .ogg                audio clip
//   .png                     texture
// The asset's name is the file name without that ending ("US_msg_game.txt" is "US_msg_game").
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AssetKind { Text, Template, AudioClip, Texture, Scene };

const char* AssetKindName(AssetKind kind);

// The kind a file name stands for, or none for files the stores ignore.
std::optional<AssetKind> AssetKindOfFile(std::string_view fileName);
// The asset name of a file name: the last path component without its kind ending.
std::string AssetNameOfFile(std::string_view fileName);

class Asset {
public:
    Asset(std::string name, AssetKind kind, std::string bytes, std::string source)
        : name_(std::move(name)), kind_(kind), bytes_(std::move(bytes)), source_(std::move(source)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return name_; }
    AssetKind kind() const { return kind_; }
    // The raw contents; for text, template and scene assets this is the text.
    const std::string& bytes() const { return bytes_; }
    const std::string& text() const { return bytes_; }
    // Where it came from ("<package file>:<entry>" or a file of the built-in store), for log lines.
    const std::string& source() const { return source_; }

private:
    std::string name_;
    AssetKind kind_;
    std::string bytes_;
    std::string source_;
};

// One class per kind, so a typed load can tell "not that kind" apart with a cast.
class TextAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Text;
    using Asset::Asset;
};
class TemplateAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Template;
    using Asset::Asset;
};
class AudioClipAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::AudioClip;
    using Asset::Asset;
};
class TextureAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Texture;
    using Asset::Asset;
};
class SceneAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Scene;
    using Asset::Asset;
};

using AssetPtr = std::shared_ptr<const Asset>;

// Builds the asset object of the right class for its kind.
AssetPtr MakeAsset(std::string name, AssetKind kind, std::string bytes, std::string source);

}  // namespace engine
