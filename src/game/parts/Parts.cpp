/*
 * Registers one factory per part under its name; a part object is built only when its factory is
 * called.
 */
#include "game/parts/Parts.h"

#include "framework/PartManager.h"
#include "game/parts/Part_Logo.h"
#include "game/parts/Part_Main.h"

void RegisterGameParts() {
    Kelvo::PartManager::RegisterPart("Part_Logo", [] { return std::make_unique<Part_Logo>(); });
    Kelvo::PartManager::RegisterPart("Part_Main", [] { return std::make_unique<Part_Main>(); });
}
