/*
 * Loads the game settings and publishes them through one shared pointer, and turns character
 * motions into trigger names and cached hashes. Awake fills the pointer; until then
 * SettingsOrDefault answers with built-in defaults.
 */
#include "data/GameConstant.h"

#include <iterator>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/PackageStore.h"

namespace {

// Indexed by the enum's value, so the order must follow eCharacterMotion. The assertion below
// catches a wrong count but not two swapped names.
constexpr const char* kMotionNames[] = {"ThrowWait", "Throw",     "Dance00",  "Dance01",   "Idle",
                                        "Talk00",    "LookRight", "LookLeft", "Run00",     "Walk00",
                                        "Pass",      "PassWait",  "Sorry",    "LookAround"};
static_assert(std::size(kMotionNames) == static_cast<size_t>(GameConstant::eCharacterMotion::Max));

}  // namespace

// The reference does not keep published settings alive, so fetch it again instead of storing it.
const GameSettings& GameConstant::SettingsOrDefault() {
    static const GameSettings defaults;
    return settings ? *settings : defaults;
}

const char* GameConstant::MotionName(eCharacterMotion motion) {
    const auto index = static_cast<int32_t>(motion);
    if (index < 0 || index >= static_cast<int32_t>(eCharacterMotion::Max)) return "";
    return kMotionNames[index];
}

int32_t GameConstant::StringToHash(const std::string& name) {
    // FNV-1a: stable across runs and builds, so hashes may be stored.
    uint32_t hash = 2166136261u;
    // Unsigned, so a byte above 127 is not sign-extended into the upper bits of the hash.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

std::unordered_map<int32_t, int32_t>& GameConstant::_motion_hash_table() {
    static std::unordered_map<int32_t, int32_t> table = [] {
        std::unordered_map<int32_t, int32_t> t;
        t.reserve(static_cast<size_t>(eCharacterMotion::Max));
        return t;
    }();
    return table;
}

// Fills the table on first use of a motion; later calls skip the string work.
int32_t GameConstant::GetHash(eCharacterMotion motion) {
    auto& table = _motion_hash_table();
    const auto key = static_cast<int32_t>(motion);
    if (const auto it = table.find(key); it != table.end()) return it->second;
    const int32_t hash = StringToHash(MotionName(motion));
    table.emplace(key, hash);
    return hash;
}

void GameConstant::Awake() {
    // A _parameter assigned beforehand wins and no file is read. When reading fails, FromJsonText
    // leaves the new object untouched, so the defaults are published.
    if (!_parameter) {
        // From the installed settings package when there is one, else the built-in store.
        auto loaded = std::make_shared<GameSettings>();
        const engine::AssetPtr file = world().packages().ReadContent(kSettingsFile);
        std::string error;
        if (!file)
            engine::Log::Warning("game settings: no ", kSettingsFile, "; using the built-in defaults");
        else if (!GameSettings::FromJsonText(file->text(), *loaded, error))
            engine::Log::Warning("game settings: ", file->source(), ": ", error, "; using the built-in defaults");
        _parameter = std::move(loaded);
    }
    // Shared by all readers: the last GameConstant to wake decides what they see.
    settings = _parameter;
}
