#pragma once
#include <cstdint>

// The game's parts. The part manager knows them only by name: Name(part) is
// the name transitions ask for, and "Part_" + that name the registered class.
struct PartDefinitions {
    enum class ePart : int32_t { Logo = 0, Main = 1, Max = 2 };
    static const char* Name(ePart part);
};
