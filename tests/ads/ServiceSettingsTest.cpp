/*
 * Checks how a run's ad mode and network state are settled from the command line, a services.json
 * in a temporary directory, and defaults that depend on headless. Two tests write such a file,
 * call ResolveServiceSettings on its directory and compare the result. The other covers the step
 * before, where ParseOptions turns arguments into the mode name and offline flag that the resolver
 * takes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/ServiceSettings.h"
#include "app/Options.h"
#include "engine/Log.h"

using ads::eAdSimulatorMode;
using ads::eNetworkState;

namespace {

struct Case {
    const char* name;
    const char* file;  // contents of services.json, or none
    const char* option;
    bool offline;
    bool headless;
    eAdSimulatorMode mode;
    eNetworkState network;
};

}  // namespace

// The command line wins over the settings file, which wins over the defaults of the run's kind.
TEST(ServiceSettings, OptionsThenFileThenDefaults) {
    // Mode and network are settled separately. In "option wins" the option's nofill beats the
    // file's late, while the network stays at the windowed default because neither source mentions
    // offline. Broken JSON counts as no file, so that windowed row ends at Watch and Device.
    const Case cases[] = {
        {"headless default", nullptr, "", false, true, eAdSimulatorMode::Instant, eNetworkState::Online},
        {"windowed default", nullptr, "", false, false, eAdSimulatorMode::Watch, eNetworkState::Device},
        {"file", R"({"ads": "late", "offline": true})", "", false, true, eAdSimulatorMode::Late,
         eNetworkState::Offline},
        {"option wins", R"({"ads": "late"})", "nofill", false, false, eAdSimulatorMode::NoFill,
         eNetworkState::Device},
        {"offline option", nullptr, "fail", true, true, eAdSimulatorMode::Fail, eNetworkState::Offline},
        {"unknown mode in the file", R"({"ads": "sometimes"})", "", false, true, eAdSimulatorMode::Instant,
         eNetworkState::Online},
        {"broken file", "{\"ads\": ", "", false, false, eAdSimulatorMode::Watch, eNetworkState::Device},
    };
    const auto dir = std::filesystem::temp_directory_path() / "pie-ads-service-settings";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows without a file must not find the one an earlier row left behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so the text is flushed and the file closed before the
        // resolver reads it.
        if (c.file) std::ofstream(dir / "services.json") << c.file;
        const ads::ServiceSettings s =
            ads::ResolveServiceSettings(c.option, c.offline, c.headless, dir.string());
        EXPECT_EQ(s.ads_mode, c.mode);
        EXPECT_EQ(s.network, c.network);
    }
    std::filesystem::remove_all(dir);
}

TEST(ServiceSettings, CommandLineTakesTheModeByName) {
    std::string error;
    const auto o = app::ParseOptions({"--ads", "late", "--offline"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->ads, "late");
    EXPECT_TRUE(o->offline);
    EXPECT_FALSE(app::ParseOptions({"--ads", "often"}, error));
    EXPECT_NE(error.find("--ads"), std::string::npos);
    EXPECT_FALSE(app::ParseOptions({"--ads"}, error));
    for (const char* name : {"watch", "instant", "nofill", "fail", "late"}) {
        const auto mode = ads::ParseAdSimulatorMode(name);
        ASSERT_TRUE(mode) << name;
        EXPECT_STREQ(ads::AdSimulatorModeName(*mode), name);
    }
}

// A key with a value of the wrong kind changes nothing and says so, naming the key.
TEST(ServiceSettings, AValueOfTheWrongKindIsSaidAndIgnored) {
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        {R"({"offline": "yes"})", R"("offline" needs true or false, got "yes")"},
        {R"({"offline": 1})", R"("offline" needs true or false, got 1)"},
        {R"({"ads": 3})", "unknown ad mode 3"},
        {R"({"offline": false})", nullptr},
    };
    const auto dir = std::filesystem::temp_directory_path() / "pie-ads-service-settings-kinds";
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        std::ofstream(dir / "services.json", std::ios::trunc) << c.file;
        std::string log;
        engine::Log::Capture(&log);
        // Headless without options, so a value taken by mistake would show: reading 1 as true
        // would give Offline instead of Online.
        const ads::ServiceSettings s = ads::ResolveServiceSettings("", false, true, dir.string());
        engine::Log::Capture(nullptr);
        EXPECT_EQ(s.network, eNetworkState::Online) << c.file;
        EXPECT_EQ(s.ads_mode, eAdSimulatorMode::Instant) << c.file;
        // A null marks a valid value: false is accepted without a log line and leaves the default
        // standing.
        if (c.said)
            EXPECT_NE(log.find(c.said), std::string::npos) << c.file << ": " << log;
        else
            EXPECT_EQ(log, "") << c.file;
    }
    std::filesystem::remove_all(dir);
}
