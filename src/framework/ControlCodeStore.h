#pragma once
// Texts that stand in for control codes: "[%" + one character + three digits
// + "]" in a message is replaced by the text registered under the number the
// four characters after "[%" make ("[%0001]" is 1, "[%-012]" is -12).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

class ControlCodeStore {
public:
    struct Info {
        int32_t _code_id = 0;
        std::string _message;
    };

    // The pattern of a control code (matched by hand: it is this simple and on every message).
    static constexpr const char* CTRL_CODE_REGEX = "\\[%.[0-9]{3}]";
    static constexpr size_t kCodeLength = 7;

    // Replaces the entry with that id, if any, by a new one at the end.
    void Add(int32_t id, std::string message);
    // Removes the first entry with that id.
    void Remove(int32_t id);
    void Clear() { _control_codes.clear(); }
    // Every code found in the message as it came in, in order, is replaced by its entry's text
    // (all occurrences at once); codes without an entry stay. With `is_delete_control_code` each
    // entry used is removed, so arguments are consumed by the message that uses them.
    std::string Replace(std::string message, bool is_delete_control_code);

    const std::vector<Info>& entries() const { return _control_codes; }
    const Info* Find(int32_t id) const;

    // The start of every control code in the text, left to right, not overlapping.
    static std::vector<size_t> FindCodes(std::string_view message);
    // The four characters after "[%" read as an integer (leading sign or white space allowed).
    static std::optional<int32_t> CodeId(std::string_view code);

private:
    std::vector<Info> _control_codes;
};

// A whole-field integer the way the tables write them: optional white space around, an
// optional sign, decimal digits, in 32 bits.
std::optional<int32_t> ParseInt32(std::string_view text);

}  // namespace Kelvo
