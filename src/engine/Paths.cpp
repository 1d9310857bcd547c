/*
 * Picks the save directory from the environment, accepting only absolute paths and otherwise
 * falling back to a relative name.
 */
#include "engine/Paths.h"

#include <cstdlib>

namespace engine {

std::string DefaultPrivateDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/pie-party";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/share/pie-party";
    return "pie-party-data";
}

}  // namespace engine
