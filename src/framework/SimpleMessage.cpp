/*
 * Looks up the message for MessageID and writes it into the object's text element, on Awake and
 * again on OnEnable; a text given to SetMessage lasts until the next OnEnable looks the message up
 * again.
 */
#include "framework/SimpleMessage.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "framework/MessageManager.h"

namespace Kelvo {

void SimpleMessage::Awake() {
    Apply();
}

void SimpleMessage::OnEnable() {
    Apply();
}

void SimpleMessage::Apply() {
    MessageManager* manager = MessageManager::instance();
    // Without a manager the text is emptied rather than left as it was.
    SetMessage(manager ? manager->GetMessage(MessageID) : std::string());
}

void SimpleMessage::SetMessage(const std::string& text) {
    if (auto* element = sceneObject().GetComponent<engine::Text>()) element->text = text;
}

void RegisterMessageComponents() {
    engine::ComponentRegistry::Register<SimpleMessage>("SimpleMessage", [](engine::Fields<SimpleMessage>& f) {
        f.Field("MessageID", &SimpleMessage::MessageID);
    });
}

}  // namespace Kelvo
