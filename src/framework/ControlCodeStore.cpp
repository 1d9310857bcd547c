/*
 * Keeps texts by number and puts them in place of the control codes in a message. Replace asks
 * FindCodes for the code positions, CodeId for each number and Find for the entry, then builds the
 * result in one left-to-right pass. Entries are unique by id, because Add removes an old one
 * before appending.
 */
#include "framework/ControlCodeStore.h"

#include <algorithm>

namespace Kelvo {
namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Accepts " -12 " but rejects "", "-" and "1 2", since a digit is required and nothing may follow
// the trailing white space.
std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digitsStart = i;
    int64_t value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the 64-bit value from overflowing on long input. The limit itself
        // passes, because -2147483648 is valid; the range check below rejects the same digits
        // without a minus.
        if (value > int64_t{1} << 31) return std::nullopt;
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i != text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

void ControlCodeStore::Add(int32_t id, std::string message) {
    Remove(id);
    _control_codes.push_back(Info{id, std::move(message)});
}

void ControlCodeStore::Remove(int32_t id) {
    auto found = std::find_if(_control_codes.begin(), _control_codes.end(),
                              [id](const Info& info) { return info._code_id == id; });
    if (found != _control_codes.end()) _control_codes.erase(found);
}

// The pointer refers into the vector, so adding, removing or clearing entries can invalidate it.
const ControlCodeStore::Info* ControlCodeStore::Find(int32_t id) const {
    for (const Info& info : _control_codes)
        if (info._code_id == id) return &info;
    return nullptr;
}

std::vector<size_t> ControlCodeStore::FindCodes(std::string_view message) {
    std::vector<size_t> starts;
    size_t i = 0;
    // A full code must still fit, which keeps the look-ahead up to i + 6 inside the message.
    while (i + kCodeLength <= message.size()) {
        if (message[i] == '[' && message[i + 1] == '%' && message[i + 2] != '\n' && IsDigit(message[i + 3]) &&
            IsDigit(message[i + 4]) && IsDigit(message[i + 5]) && message[i + 6] == ']') {
            starts.push_back(i);
            i += kCodeLength;
        } else {
            ++i;
        }
    }
    return starts;
}

// The free character is part of the number field, so "[%a012]" matches the pattern but has no id.
std::optional<int32_t> ControlCodeStore::CodeId(std::string_view code) {
    if (code.size() < 6) return std::nullopt;
    return ParseInt32(code.substr(2, 4));
}

std::string ControlCodeStore::Replace(std::string message, bool is_delete_control_code) {
    if (_control_codes.empty()) return message;
    const std::vector<size_t> starts = FindCodes(message);
    if (starts.empty()) return message;
    // One pass over the message as it came in: every occurrence of a code gets the text its
    // first occurrence got, and a text put in is never searched for codes again.
    std::vector<std::pair<std::string_view, const std::string*>> decided;
    std::vector<std::string> taken;  // texts of entries removed on use
    // `decided` keeps pointers into this vector. At most one text is added per code found, so the
    // reserved space rules out a reallocation that would leave them dangling.
    taken.reserve(starts.size());
    std::string out;
    out.reserve(message.size());
    size_t copied = 0;
    for (size_t start : starts) {
        const std::string_view code = std::string_view(message).substr(start, kCodeLength);
        const std::string* replacement = nullptr;
        auto known =
            std::find_if(decided.begin(), decided.end(), [&](const auto& d) { return d.first == code; });
        if (known != decided.end()) {
            replacement = known->second;
        } else {
            if (const auto id = CodeId(code)) {
                if (const Info* entry = Find(*id)) {
                    if (is_delete_control_code) {
                        // The text is copied before Remove destroys the entry that owns it.
                        taken.push_back(entry->_message);
                        replacement = &taken.back();
                        Remove(*id);
                    } else {
                        replacement = &entry->_message;
                    }
                }
            }
            // Codes without an entry are recorded too, as null, so repeats share the same outcome.
            decided.emplace_back(code, replacement);
        }
        // `copied` does not move here, so the unreplaced code is carried over with the next
        // stretch of plain text.
        if (!replacement) continue;
        // For "Hi [%0001]!" start is 3: "Hi " is appended, then the text, and `copied` becomes 10,
        // leaving "!" for the tail.
        out.append(message, copied, start - copied);
        out.append(*replacement);
        copied = start + kCodeLength;
    }
    // A replacement sets `copied` to at least 7, so zero means nothing was replaced.
    if (copied == 0) return message;
    out.append(message, copied, std::string::npos);
    return out;
}

}  // namespace Kelvo
