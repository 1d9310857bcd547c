#include "data/ParameterPackage.h"

#include <fstream>
#include <sstream>

#include "engine/World.h"

// Served from the built-in store: <content>/<package path>/<name>.json.
std::shared_ptr<ParameterPackage> ParameterPackage::Open(const std::string& package_path) {
    auto package = std::make_shared<ParameterPackage>();
    package->_path = package_path;
    return package;
}

bool ParameterPackage::keepWaiting() const { return false; }

Kelvo::Routine ParameterPackage::LoadText(std::string file_name, std::function<void(const std::string*)> action) {
    // Asset loads finish on a later tick; keep that shape so callers never rely on less.
    co_yield nullptr;
    engine::World* world = engine::World::current();
    const std::string base = (world ? world->paths().contentDir : std::string(".")) + "/" + _path + "/" + file_name;
    for (const std::string& candidate : {base + ".json", base}) {
        std::ifstream in(candidate, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        if (action) action(&content);
        co_return;
    }
    if (action) action(nullptr);
}

void ParameterPackage::Dispose() {}
