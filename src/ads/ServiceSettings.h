#pragma once
// How the stand-ins of the outside services behave in this run: the ad
// simulator's mode and the network switch. Chosen at start-up by the command
// line (--ads MODE, --offline) or by "services.json" in the save directory
// (the command line wins); tests set them directly.
#include <optional>
#include <string>

namespace ads {

enum class eAdSimulatorMode {
    Watch,    // real countdowns on an advertisement card
    Instant,  // opened, rewarded and closed on three consecutive frames
    NoFill,   // nothing is ever ready; banners fail to load
    Fail,     // ready, but every show fails
    Late,     // the reward arrives after the close
};

enum class eNetworkState {
    Device,   // ask the machine
    Online,   // always there (headless runs, which must not depend on the machine)
    Offline,  // never there
};

struct ServiceSettings {
    eAdSimulatorMode ads_mode = eAdSimulatorMode::Instant;
    eNetworkState network = eNetworkState::Online;
    // A window to draw the simulator's cards in (the late mode plays on one when there is).
    bool windowed = false;

    // The settings of this run; the defaults until start-up sets them.
    static ServiceSettings& current();
};

std::optional<eAdSimulatorMode> ParseAdSimulatorMode(const std::string& name);
const char* AdSimulatorModeName(eAdSimulatorMode mode);

// The settings of a run: the options when given, else the file "services.json" in
// `save_dir` ({"ads": "watch", "offline": true}), else headless runs instant and
// online, windowed runs watch and asking the machine. A broken file is named in the
// log and ignored.
ServiceSettings ResolveServiceSettings(const std::string& ads_option, bool offline_option, bool headless,
                                       const std::string& save_dir);

}  // namespace ads
