/*
 * Gives each part its name and registers factories for the logo and the main part, so a part
 * object is made only when its factory is called. Max has a name but no factory.
 */
#include "game/parts/Parts.h"

#include <string>

#include "framework/PartManager.h"
#include "game/parts/PartDefinitions.h"
#include "game/parts/Part_Logo.h"
#include "game/parts/Part_Main.h"

const char* PartDefinitions::Name(ePart part) {
    switch (part) {
        case ePart::Logo:
            return "Logo";
        case ePart::Main:
            return "Main";
        case ePart::Max:
            return "Max";
    }
    // Reached only by a value outside the enum, such as a cast 7, as the switch covers all three
    // parts.
    return "Max";
}

void RegisterGameParts() {
    using ePart = PartDefinitions::ePart;
    const auto className = [](ePart part) { return std::string("Part_") + PartDefinitions::Name(part); };
    Kelvo::PartManager::RegisterPart(className(ePart::Logo), [] { return std::make_unique<Part_Logo>(); });
    Kelvo::PartManager::RegisterPart(className(ePart::Main), [] { return std::make_unique<Part_Main>(); });
}
