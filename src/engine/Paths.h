#pragma once
#include <string>

namespace engine {

// Where the run keeps and finds its files.
struct Paths {
    std::string privateDir;  // the player's save files (XDG data dir unless --save-dir)
    std::string dataDir;     // read-only asset packages (beside the binary unless --data-dir)
    std::string contentDir;  // the built-in store: authored content mirrored on package paths
};

// Private storage of the desktop build: $XDG_DATA_HOME/pie-party, else ~/.local/share/pie-party.
std::string DefaultPrivateDir();

}  // namespace engine
