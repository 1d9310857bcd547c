#pragma once
// The observation stream of a run: one JSON object per line, each with
// "event" and "frame", for tests, tools and people (--events FILE).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class EventLog {
public:
    using Value = std::variant<std::string, int64_t, double, bool>;
    struct Field {
        std::string key;
        Value value;
        Field(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
        Field(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
        Field(std::string k, int v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
        Field(std::string k, int64_t v) : key(std::move(k)), value(v) {}
        Field(std::string k, double v) : key(std::move(k)), value(v) {}
        Field(std::string k, bool v) : key(std::move(k)), value(v) {}
    };
    // An event as listeners see it: the name and every field rendered as text.
    struct Record {
        std::string event;
        int64_t frame = 0;
        std::vector<std::pair<std::string, std::string>> fields;
        const std::string* Find(std::string_view key) const;
    };
    using Listener = std::function<void(const Record&)>;

    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // "-" writes to standard output. Returns false when the file cannot be opened.
    bool Open(const std::string& target);
    void SetFrameSource(const int64_t* frameCounter) { frame_ = frameCounter; }

    void Emit(std::string_view event, std::initializer_list<Field> fields = {});
    void Emit(std::string_view event, const std::vector<Field>& fields);

    // A line could not be written (a full disk, a closed pipe): said once in the log,
    // and the run ends with a non-zero exit code.
    bool writeFailed() const { return writeFailed_; }

    int AddListener(Listener listener);
    void RemoveListener(int id);

private:
    void WriteFailed();

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::string target_;
    bool writeFailed_ = false;
    const int64_t* frame_ = nullptr;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
