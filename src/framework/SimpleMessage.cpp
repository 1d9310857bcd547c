#include "framework/SimpleMessage.h"

#include <utility>

#include "framework/MessageManager.h"

namespace Kelvo {
namespace {
SimpleMessage::TextSetter& Setter() {
    static SimpleMessage::TextSetter setter;
    return setter;
}
}  // namespace

void SimpleMessage::SetTextSetter(TextSetter setter) { Setter() = std::move(setter); }

void SimpleMessage::Awake() { Apply(); }

void SimpleMessage::OnEnable() { Apply(); }

void SimpleMessage::Apply() {
    MessageManager* manager = MessageManager::instance();
    SetMessage(manager ? manager->GetMessage(MessageID) : std::string());
}

void SimpleMessage::SetMessage(const std::string& text) {
    if (Setter()) Setter()(sceneObject(), text);
}

}  // namespace Kelvo
