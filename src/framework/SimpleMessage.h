#pragma once
// Puts a fixed message into the text element of its own object, when it is
// created and every time it becomes active (so a language change shows on the
// next opening of the screen).
#include <cstdint>
#include <string>

#include "engine/SceneObject.h"

namespace Kelvo {

class SimpleMessage : public engine::Component {
public:
    const char* typeName() const override { return "Kelvo.SimpleMessage"; }

    int32_t MessageID = -1;

    void Awake() override;
    void OnEnable() override;
    // Shows `text` instead; nothing happens when the object has no text element.
    void SetMessage(const std::string& text);

private:
    void Apply();
};

// Template registration of SimpleMessage ("SimpleMessage" with the field "MessageID").
void RegisterMessageComponents();

}  // namespace Kelvo
