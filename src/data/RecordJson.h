#pragma once
// Field-by-field JSON writing and strict reading for the save records; only
// the records' .cpp files include it, so the JSON library stays out of headers.
#include <cstdint>
#include <deque>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace record_json {

using ordered = nlohmann::ordered_json;
using plain = nlohmann::json;

// The values a field may hold in a file; anything outside makes the file unreadable,
// like a value of the wrong type. Fields without bounds take their type's range.
struct Bounds {
    int64_t min;
    int64_t max;
};

struct Writer {
    ordered& out;
    template <typename T>
    void operator()(const char* key, const T& value, Bounds) {
        (*this)(key, value);
    }
    template <typename T>
    void operator()(const char* key, const T& value) {
        if constexpr (std::is_enum_v<T>)
            out[key] = static_cast<std::underlying_type_t<T>>(value);
        else
            out[key] = value;
    }
    template <typename Sub>
    void operator()(const char* key, const std::deque<Sub>& list) {
        ordered array = ordered::array();
        for (const Sub& entry : list) {
            ordered item = ordered::object();
            Writer writer{item};
            Fields(entry, writer);
            array.push_back(std::move(item));
        }
        out[key] = std::move(array);
    }
};

[[noreturn]] inline void WrongType(const char* key, const char* expected) {
    throw std::runtime_error(std::string("field '") + key + "' is not " + expected);
}

template <typename Int>
Int ReadInteger(const char* key, const plain& value) {
    if (!value.is_number_integer()) WrongType(key, "an integer");
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) WrongType(key, "in range");
        return static_cast<Int>(v);
    }
    const int64_t v = value.get<int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max())
        WrongType(key, "in range");
    return static_cast<Int>(v);
}

// A missing key keeps the field's value, an unknown key is ignored, a value
// of another type throws: a half-understood save is not a save.
struct Reader {
    const plain& in;
    const plain* Get(const char* key) const {
        const auto it = in.find(key);
        return it == in.end() ? nullptr : &*it;
    }
    void operator()(const char* key, std::string& field) {
        if (const plain* v = Get(key)) {
            if (!v->is_string()) WrongType(key, "a text");
            field = v->get<std::string>();
        }
    }
    void operator()(const char* key, bool& field) {
        if (const plain* v = Get(key)) {
            if (!v->is_boolean()) WrongType(key, "true or false");
            field = v->get<bool>();
        }
    }
    void operator()(const char* key, int32_t& field) {
        if (const plain* v = Get(key)) field = ReadInteger<int32_t>(key, *v);
    }
    void operator()(const char* key, int64_t& field) {
        if (const plain* v = Get(key)) field = ReadInteger<int64_t>(key, *v);
    }
    template <typename Field>
    void operator()(const char* key, Field& field, Bounds bounds) {
        if (!Get(key)) return;
        Field read = field;
        (*this)(key, read);
        int64_t value = 0;
        if constexpr (std::is_enum_v<Field>)
            value = static_cast<int64_t>(static_cast<std::underlying_type_t<Field>>(read));
        else
            value = static_cast<int64_t>(read);
        if (value < bounds.min || value > bounds.max)
            throw std::runtime_error(std::string("field '") + key + "' is out of range (" +
                                     std::to_string(value) + " not in " + std::to_string(bounds.min) + ".." +
                                     std::to_string(bounds.max) + ")");
        field = read;
    }
    // Enumerations are stored as their numbers.
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void operator()(const char* key, Enum& field) {
        if (const plain* v = Get(key))
            field = static_cast<Enum>(ReadInteger<std::underlying_type_t<Enum>>(key, *v));
    }
    template <typename Sub>
    void operator()(const char* key, std::deque<Sub>& list) {
        const plain* v = Get(key);
        if (!v) return;
        list.clear();
        if (v->is_null()) return;
        if (!v->is_array()) WrongType(key, "a list");
        for (const plain& item : *v) {
            if (!item.is_object()) WrongType(key, "a list of records");
            Sub entry;
            Reader reader{item};
            Fields(entry, reader);
            list.push_back(std::move(entry));
        }
    }
};

template <typename Record>
std::string Write(const Record& record) {
    ordered out = ordered::object();
    Writer writer{out};
    Fields(record, writer);
    return out.dump();
}

template <typename Record>
void Read(Record& record, std::string_view text) {
    plain in;
    try {
        in = plain::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!in.is_object()) throw std::runtime_error("not a JSON object");
    Reader reader{in};
    Fields(record, reader);
}

}  // namespace record_json
