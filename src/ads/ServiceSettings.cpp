/*
 * Builds the settings of a run in layers, the weakest first: defaults chosen by headless, then the
 * settings file, then the command-line options, each overwriting only what it names.
 * ResolveServiceSettings() returns the result without touching current(), so the caller has to
 * store it there for code that reads the shared settings.
 */
#include "ads/ServiceSettings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/platform/SafeFile.h"

namespace ads {
namespace {

constexpr const char* kSettingsFile = "services.json";

struct ModeName {
    eAdSimulatorMode mode;
    const char* name;
};
// Names are looked up here both ways. A mode without a row cannot be chosen by name and is
// reported as "instant".
constexpr ModeName kModes[] = {
    {eAdSimulatorMode::Watch, "watch"},   {eAdSimulatorMode::Instant, "instant"},
    {eAdSimulatorMode::NoFill, "nofill"}, {eAdSimulatorMode::Fail, "fail"},
    {eAdSimulatorMode::Late, "late"},
};

// Two small keys; a file much larger than that is not a settings file.
constexpr size_t kMaxSettingsFileBytes = 64 * 1024;

// Each key is judged alone: a bad "ads" value leaves the mode as it was, and "offline" is still
// read.
void ReadSettingsFile(const std::string& file, ServiceSettings& settings) {
    std::string text, error;
    switch (engine::SafeFile::Read(file, kMaxSettingsFileBytes, text, error)) {
        case engine::SafeFile::eRead::Missing:
            return;
        case engine::SafeFile::eRead::Refused:
            engine::Log::Warning("service settings: ", error, "; ignored");
            return;
        case engine::SafeFile::eRead::Read:
            break;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Warning("service settings '", file, "' are not a JSON object; ignored");
        return;
    }
    if (auto it = json.find("ads"); it != json.end()) {
        const auto mode = it->is_string() ? ParseAdSimulatorMode(it->get<std::string>()) : std::nullopt;
        if (mode)
            settings.ads_mode = *mode;
        else
            engine::Log::Warning("service settings '", file, "': unknown ad mode ", it->dump(), "; ignored");
    }
    // False changes nothing: it does not force Online, so a windowed run goes on asking the
    // machine.
    if (auto it = json.find("offline"); it != json.end()) {
        if (!it->is_boolean())
            engine::Log::Warning("service settings '", file, "': \"offline\" needs true or false, got ", it->dump(),
                                 "; ignored");
        else if (it->get<bool>())
            settings.network = eNetworkState::Offline;
    }
}

}  // namespace

// The reference is to one object for the whole process, so a change made through it shows in later
// reads.
ServiceSettings& ServiceSettings::current() {
    static ServiceSettings settings;
    return settings;
}

// The match is exact, so "Watch" gives no mode.
std::optional<eAdSimulatorMode> ParseAdSimulatorMode(const std::string& name) {
    for (const ModeName& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}

const char* AdSimulatorModeName(eAdSimulatorMode mode) {
    for (const ModeName& m : kModes)
        if (m.mode == mode) return m.name;
    return "instant";
}

ServiceSettings ResolveServiceSettings(const std::string& ads_option, bool offline_option, bool headless,
                                       const std::string& save_dir) {
    ServiceSettings settings;
    settings.ads_mode = headless ? eAdSimulatorMode::Instant : eAdSimulatorMode::Watch;
    settings.network = headless ? eNetworkState::Online : eNetworkState::Device;
    settings.windowed = !headless;

    if (!save_dir.empty()) ReadSettingsFile((std::filesystem::path(save_dir) / kSettingsFile).string(), settings);
    if (!ads_option.empty()) {
        // The command line checks the name before the run starts.
        if (const auto mode = ParseAdSimulatorMode(ads_option)) settings.ads_mode = *mode;
    }
    // Without the option the network stays as the file left it, so "offline": true there cannot be
    // undone from the command line.
    if (offline_option) settings.network = eNetworkState::Offline;
    return settings;
}

}  // namespace ads
