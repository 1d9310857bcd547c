/*
 * Turns a message id and its arguments into text by putting the arguments into the manager's user
 * codes and then calling GetMessage, which replaces them. Without a manager the result is empty.
 */
#include "framework/MessegeManagerUtility.h"

#include "framework/MessageManager.h"

namespace Kelvo {

std::string MessegeManagerUtility::ToMessage(int32_t message_id) {
    MessageManager* manager = MessageManager::instance();
    return manager ? manager->GetMessage(message_id) : std::string();
}

std::string MessegeManagerUtility::ToMessage(int32_t message_id,
                                             const std::vector<std::string>& caset_messages) {
    MessageManager* manager = MessageManager::instance();
    if (!manager) return "";
    for (size_t i = 0; i < caset_messages.size(); ++i)
        manager->userControlCode().Add(static_cast<int32_t>(i), caset_messages[i]);
    return manager->GetMessage(message_id);
}

std::string MessegeManagerUtility::ToMessage(int32_t message_id,
                                             const std::vector<int32_t>& caset_message_ids) {
    MessageManager* manager = MessageManager::instance();
    if (!manager) return "";
    std::vector<std::string> texts;
    texts.reserve(caset_message_ids.size());
    // Each lookup may use up user codes itself, so all argument texts are resolved before the
    // other overload adds the first one.
    for (int32_t id : caset_message_ids) texts.push_back(manager->GetMessage(id));
    return ToMessage(message_id, texts);
}

}  // namespace Kelvo
