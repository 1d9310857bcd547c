#pragma once
// Field-by-field JSON writing and strict reading for the save records; only
// the records' .cpp files include it, so the JSON library stays out of headers.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace record_json {

using ordered = nlohmann::ordered_json;
using plain = nlohmann::json;

// The values a field may hold in a file. A number outside them (a damaged or
// edited file) is brought to the nearest bound and noted, so one bad value does
// not cost the player the rest of the record. Fields without bounds take their
// type's range.
struct Bounds {
    int64_t min;
    int64_t max;
};

// One line per field that was brought into its bounds: which field, what the file
// held, what the record holds now.
using Notes = std::vector<std::string>;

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

[[noreturn]] inline void WrongType(const std::string& key, const char* expected) {
    throw std::runtime_error("field '" + key + "' is not " + expected);
}

// The integer a JSON number stands for, held to [low, high]; `exact` tells whether
// it was already inside. The JSON reader gives an integer literal beyond 64 bits
// as a float, so a float past the int64 range counts as the integer it spells;
// one within it (1.5, or 5.0) is a value of another type.
inline int64_t ClampedInteger(const std::string& key, const plain& value, int64_t low, int64_t high,
                              bool& exact) {
    int64_t v = 0;
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        const bool past = u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        v = past ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(u);
        exact = !past && v >= low && v <= high;
    } else if (value.is_number_integer()) {
        v = value.get<int64_t>();
        exact = v >= low && v <= high;
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2^63: every double at or above it is past the int64 range.
        constexpr double kPast = 9223372036854775808.0;
        if (d < kPast && d >= -kPast) WrongType(key, "an integer");
        v = d > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        exact = false;
    } else {
        WrongType(key, "an integer");
    }
    return std::clamp(v, low, high);
}

// A missing key keeps the field's value, an unknown key is ignored, a value of
// another type throws: a half-understood save is not a save. A number out of
// its field's bounds is brought to the nearest one (an enumeration keeps its
// value instead) and noted.
struct Reader {
    const plain& in;
    Notes& notes;
    std::string prefix;  // where a sub-record sits in the file ("skinList[2].")

    const plain* Get(const char* key) const {
        const auto it = in.find(key);
        return it == in.end() ? nullptr : &*it;
    }
    void operator()(const char* key, std::string& field) {
        if (const plain* v = Get(key)) {
            if (!v->is_string()) WrongType(prefix + key, "a text");
            field = v->get<std::string>();
        }
    }
    void operator()(const char* key, bool& field) {
        if (const plain* v = Get(key)) {
            if (!v->is_boolean()) WrongType(prefix + key, "true or false");
            field = v->get<bool>();
        }
    }
    template <typename Int>
    requires std::is_integral_v<Int>
    void operator()(const char* key, Int& field) {
        (*this)(key, field, Bounds{std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()});
    }
    template <typename Int>
    requires std::is_integral_v<Int>
    void operator()(const char* key, Int& field, Bounds bounds) {
        const plain* v = Get(key);
        if (!v) return;
        const int64_t low = std::max<int64_t>(bounds.min, std::numeric_limits<Int>::min());
        const int64_t high = std::min<int64_t>(bounds.max, std::numeric_limits<Int>::max());
        bool exact = true;
        field = static_cast<Int>(ClampedInteger(prefix + key, *v, low, high, exact));
        if (!exact) Note(key, *v, low, high, std::to_string(field));
    }
    // Enumerations are stored as their numbers; one no build knows keeps the field's value.
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void operator()(const char* key, Enum& field, Bounds bounds) {
        const plain* v = Get(key);
        if (!v) return;
        bool exact = true;
        const int64_t read = ClampedInteger(prefix + key, *v, bounds.min, bounds.max, exact);
        if (exact)
            field = static_cast<Enum>(read);
        else
            Note(key, *v, bounds.min, bounds.max, std::to_string(static_cast<int64_t>(field)));
    }
    template <typename Sub>
    void operator()(const char* key, std::deque<Sub>& list) {
        const plain* v = Get(key);
        if (!v) return;
        list.clear();
        if (v->is_null()) return;
        if (!v->is_array()) WrongType(prefix + key, "a list");
        for (const plain& item : *v) {
            const std::string where = prefix + key + "[" + std::to_string(list.size()) + "]";
            if (!item.is_object()) WrongType(where, "a record");
            Sub entry;
            Reader reader{item, notes, where + "."};
            Fields(entry, reader);
            list.push_back(std::move(entry));
        }
    }

private:
    void Note(const char* key, const plain& value, int64_t low, int64_t high, const std::string& now) {
        notes.push_back("field '" + prefix + key + "' holds " + value.dump() + ", outside " +
                        std::to_string(low) + ".." + std::to_string(high) + "; read as " + now);
    }
};

template <typename Record>
std::string Write(const Record& record) {
    ordered out = ordered::object();
    Writer writer{out};
    Fields(record, writer);
    // dump() throws if a string is not valid UTF-8; SaveDataBase::Save catches that and reports
    // Failed.
    return out.dump();
}

// Reads the text over the record; the notes of the fields brought into their bounds.
template <typename Record>
Notes Read(Record& record, std::string_view text) {
    plain in;
    try {
        in = plain::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!in.is_object()) throw std::runtime_error("not a JSON object");
    Notes notes;
    Reader reader{in, notes, ""};
    Fields(record, reader);
    return notes;
}

}  // namespace record_json
