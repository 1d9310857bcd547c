/*
 * Reads one template file from the source tree's content folder and parses it, with references
 * looked up through the world's packages.
 */
#pragma once
// Shipped templates read from content/, the way the game resolves them.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Template.h"
#include "engine/World.h"
#include "engine/assets/PackageStore.h"

inline engine::TemplatePtr LoadShipped(engine::World& world, const std::string& folder,
                                       const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(PIE_SOURCE_DIR) / "content";
    world.paths().contentDir = content.string();
    std::ifstream in(content / folder / file, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened leaves the text empty and still goes on to Parse, so callers
    // must test the pointer they get back.
    text << in.rdbuf();
    return engine::Template::Parse(
        text.str(), folder + "/" + file,
        engine::ChainResolvers({engine::BuiltinTemplateResolver(world.packages(), folder),
                                engine::BuiltinTemplateResolver(world.packages(), "")}));
}
