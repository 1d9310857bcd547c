#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int64_t frames = -1;
    double seconds = -1.0;
    int width = 720;
    int height = 1280;
    uint64_t seed = 1;
    std::string saveDir;   // empty: the platform's private storage
    std::string dataDir;   // empty: the data folder beside the binary
    std::string events;    // empty: none; "-": standard output
    std::string script;
    std::string screenshot;  // written after the last frame of --frames
    std::string viewer;      // body template to show instead of the game
    std::string ads;         // ad simulator mode; empty: the settings file, else by window
    bool offline = false;    // the network check reports no network
    bool adsShowcase = false;  // the ad showcase instead of the game
    std::string openScreen;    // a loop screen opened over the title with sample values
    bool autoplay = false;     // the game plays itself through the real screens
    int autoplayLevels = 1;    // levels it plays before it stops
    bool journey = false;      // the autoplay as a player's way from a fresh save
    bool help = false;
};

// Parses the command line; on failure `error` says what was wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
