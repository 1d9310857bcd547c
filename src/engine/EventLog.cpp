/*
 * Writes events as one JSON object per line to a file or stdout and hands the same events to
 * listeners as text records. Open picks the target, and Emit builds both forms in one pass over
 * the fields. Without an open target, listeners are still served.
 */
#include "engine/EventLog.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

const std::string* EventLog::Record::Find(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

EventLog::~EventLog() {
    // Closing can flush buffered data, so its result is checked like a write; stdout is not owned
    // and stays open.
    if (ownsFile_ && file_ && std::fclose(file_) != 0) WriteFailed();
}

void EventLog::WriteFailed() {
    // Only the first failure is logged, as each later event would likely fail too.
    if (!writeFailed_)
        Log::Error("events: cannot write to '", target_, "' (", std::strerror(errno),
                   "); the event log of this run is incomplete");
    writeFailed_ = true;
}

bool EventLog::Open(const std::string& target) {
    // The old file is closed before target_ changes, so a failure message names the right file.
    if (ownsFile_ && file_ && std::fclose(file_) != 0) WriteFailed();
    ownsFile_ = false;
    file_ = nullptr;
    target_ = target;
    if (target == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(target.c_str(), "w");
    ownsFile_ = file_ != nullptr;
    return file_ != nullptr;
}

void EventLog::Emit(std::string_view event, std::initializer_list<Field> fields) {
    Emit(event, std::vector<Field>(fields));
}

void EventLog::Emit(std::string_view event, const std::vector<Field>& fields) {
    if (!file_ && listeners_.empty()) return;
    nlohmann::ordered_json line;
    line["event"] = event;
    line["frame"] = frame_ ? *frame_ : 0;
    Record record{std::string(event), frame_ ? *frame_ : 0, {}};
    for (const Field& field : fields) {
        std::visit(
            [&](const auto& v) {
                // A repeated key overwrites the value in the line, while the record keeps both and
                // Find returns the first.
                line[field.key] = v;
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    record.fields.emplace_back(field.key, v);
                else if constexpr (std::is_same_v<V, bool>)
                    record.fields.emplace_back(field.key, v ? "true" : "false");
                else
                    record.fields.emplace_back(field.key, nlohmann::json(v).dump());
            },
            field.value);
    }
    if (file_) {
        const std::string text = line.dump();
        if (std::fprintf(file_, "%s\n", text.c_str()) < 0 || std::fflush(file_) != 0) WriteFailed();
    }
    // Listeners may add or remove listeners; walk a copy.
    const auto listeners = listeners_;
    // A listener removed during this loop still gets the current event; one added gets the next.
    for (const auto& [id, listener] : listeners) listener(record);
}

int EventLog::AddListener(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void EventLog::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
