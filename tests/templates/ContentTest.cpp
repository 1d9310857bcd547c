// Every template and scene shipped in content/ reads with the game's registered
// component types, so a typo in authored data fails here rather than at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/assets/PackageStore.h"
#include "game/GameComponents.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedContent, EveryTemplateAndSceneReads) {
    // Comes before the first parse, because the templates name their component types and the
    // parser has to know them.
    RegisterGameComponents();
    engine::World world;
    const fs::path content = fs::path(PIE_SOURCE_DIR) / "content";
    world.paths().contentDir = content.string();
    engine::PackageStore& store = world.packages();
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || !(file.ends_with(".template.json") || file.ends_with(".scene.json")))
            continue;
        // The file's folder relative to content/, with forward slashes on every platform.
        const std::string folder = entry.path().parent_path().lexically_relative(content).generic_string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string log;
        // Captured afresh for each file, so a failure prints the messages of that file alone.
        engine::Log::Capture(&log);
        // Templates named inside the file are looked up in its own folder first, then at the
        // content root.
        auto prototype =
            engine::Template::Parse(text.str(), entry.path().lexically_relative(content).generic_string(),
                                    engine::ChainResolvers({engine::BuiltinTemplateResolver(store, folder),
                                                            engine::BuiltinTemplateResolver(store, "")}));
        // The capture holds the address of log, which goes out of scope when this round ends.
        engine::Log::Capture(nullptr);
        EXPECT_TRUE(prototype) << log;
        ++read;
    }
    // An empty folder would otherwise pass with nothing checked.
    EXPECT_GT(read, 0);
}

}  // namespace
