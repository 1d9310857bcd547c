#pragma once
// The three ways the game asks for a text.
#include <cstdint>
#include <string>
#include <vector>

namespace Kelvo {

class MessegeManagerUtility {
public:
    // The message with its control codes replaced.
    static std::string ToMessage(int32_t message_id);
    // Argument i becomes control code i ("[%0000]" is argument 0) for this message.
    static std::string ToMessage(int32_t message_id, const std::vector<std::string>& caset_messages);
    // The same with the texts of other messages as the arguments.
    static std::string ToMessage(int32_t message_id, const std::vector<int32_t>& caset_message_ids);
};

}  // namespace Kelvo
