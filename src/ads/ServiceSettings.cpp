#include "ads/ServiceSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace ads {
namespace {

constexpr const char* kSettingsFile = "services.json";

struct ModeName {
    eAdSimulatorMode mode;
    const char* name;
};
constexpr ModeName kModes[] = {
    {eAdSimulatorMode::Watch, "watch"},   {eAdSimulatorMode::Instant, "instant"},
    {eAdSimulatorMode::NoFill, "nofill"}, {eAdSimulatorMode::Fail, "fail"},
    {eAdSimulatorMode::Late, "late"},
};

}  // namespace

ServiceSettings& ServiceSettings::current() {
    static ServiceSettings settings;
    return settings;
}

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

    const std::filesystem::path file = std::filesystem::path(save_dir) / kSettingsFile;
    std::error_code ec;
    if (!save_dir.empty() && std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
        if (!json.is_object()) {
            engine::Log::Warning("service settings '", file.string(), "' are not a JSON object; ignored");
        } else {
            if (auto it = json.find("ads"); it != json.end()) {
                const auto mode =
                    it->is_string() ? ParseAdSimulatorMode(it->get<std::string>()) : std::nullopt;
                if (mode)
                    settings.ads_mode = *mode;
                else
                    engine::Log::Warning("service settings: unknown ad mode ", it->dump(), "; ignored");
            }
            if (auto it = json.find("offline"); it != json.end() && it->is_boolean() && it->get<bool>())
                settings.network = eNetworkState::Offline;
        }
    }
    if (!ads_option.empty()) {
        // The command line checks the name before the run starts.
        if (const auto mode = ParseAdSimulatorMode(ads_option)) settings.ads_mode = *mode;
    }
    if (offline_option) settings.network = eNetworkState::Offline;
    return settings;
}

}  // namespace ads
