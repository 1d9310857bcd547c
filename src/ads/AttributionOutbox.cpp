#include "ads/AttributionOutbox.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"

namespace ads {

AttributionOutbox::AttributionOutbox(PathSource path, Clock now)
    : _path(std::move(path)), _now(std::move(now)) {}

AttributionOutbox::~AttributionOutbox() {
    Flush();
}

void AttributionOutbox::SendEvent(const AttributionEvent& event) {
    const nlohmann::json line = {{"kind", event.kind},
                                 {"token", event.token},
                                 {"level", event.level},
                                 {"stage", event.stage},
                                 {"time", _now()}};
    _pending.push_back(line.dump());
    if (engine::World* world = engine::World::current())
        world->events().Emit(
            "attribution",
            {{"kind", event.kind}, {"token", event.token}, {"level", event.level}, {"stage", event.stage}});
}

void AttributionOutbox::Flush() {
    if (_pending.empty()) return;
    const std::filesystem::path file(_path());
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    for (const std::string& line : _pending) out << line << '\n';
    if (!out.flush()) {
        // Kept for the next flush: the events are not lost, only late.
        engine::Log::Warning("attribution: cannot append to '", file.string(), "'");
        return;
    }
    _pending.clear();
}

}  // namespace ads
