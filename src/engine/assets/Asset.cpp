/*
 * Derives an asset's kind and name from one table of file endings and builds the object for a
 * kind. EndingOf does the matching for both lookups, so a file's kind and the part cut from its
 * name cannot disagree. MakeAsset then picks the class whose kKind equals the kind it is given.
 */
#include "engine/assets/Asset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

struct Ending {
    std::string_view suffix;
    AssetKind kind;
};

// Longest endings first, so ".template.json" wins over ".json".
constexpr std::array<Ending, 9> kEndings{{
    {".template.json", AssetKind::Template},
    {".scene.json", AssetKind::Scene},
    {".json", AssetKind::Text},
    {".txt", AssetKind::Text},
    {".csv", AssetKind::Text},
    {".bytes", AssetKind::Text},
    {".wav", AssetKind::AudioClip},
    {".ogg", AssetKind::AudioClip},
    {".png", AssetKind::Texture},
}};

std::string_view LastComponent(std::string_view fileName) {
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

const Ending* EndingOf(std::string_view fileName) {
    // Matching runs on a lower-cased copy, so ".PNG" counts as ".png". The name must be longer
    // than the ending: a file called just ".json" has no kind, as its asset name would be empty.
    // The returned pointer refers to the constant table, not to the copy.
    std::string lower(LastComponent(fileName));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Ending& ending : kEndings)
        if (lower.size() > ending.suffix.size() && lower.ends_with(ending.suffix)) return &ending;
    return nullptr;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return "text";
        case AssetKind::Template:
            return "template";
        case AssetKind::AudioClip:
            return "audio clip";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Scene:
            return "scene";
    }
    return "asset";
}

std::optional<AssetKind> AssetKindOfFile(std::string_view fileName) {
    if (const Ending* ending = EndingOf(fileName)) return ending->kind;
    return std::nullopt;
}

std::string AssetNameOfFile(std::string_view fileName) {
    std::string_view name = LastComponent(fileName);
    // Lower-casing byte by byte keeps the length, so the ending can be cut from the original,
    // which keeps its case: "menus/Main.Template.JSON" has an 18-character file name, loses 14 and
    // gives "Main". A name without a known ending stays whole.
    if (const Ending* ending = EndingOf(fileName)) name.remove_suffix(ending->suffix.size());
    return std::string(name);
}

AssetPtr MakeAsset(std::string name, AssetKind kind, std::string bytes, std::string source) {
    switch (kind) {
        case AssetKind::Text:
            return std::make_shared<TextAsset>(std::move(name), kind, std::move(bytes), std::move(source));
        case AssetKind::Template:
            return std::make_shared<TemplateAsset>(std::move(name), kind, std::move(bytes),
                                                   std::move(source));
        case AssetKind::AudioClip:
            return std::make_shared<AudioClipAsset>(std::move(name), kind, std::move(bytes),
                                                    std::move(source));
        case AssetKind::Texture:
            return std::make_shared<TextureAsset>(std::move(name), kind, std::move(bytes), std::move(source));
        case AssetKind::Scene:
            return std::make_shared<SceneAsset>(std::move(name), kind, std::move(bytes), std::move(source));
    }
    // Reached only with a value outside the enumerators.
    return nullptr;
}

}  // namespace engine
