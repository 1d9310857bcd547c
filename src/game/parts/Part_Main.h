#pragma once
#include "framework/PartBase.h"

// The rest of the program: every game menu is set up once and the title opens.
class Part_Main : public Kelvo::PartBase {
public:
    const char* typeName() const override { return "Part_Main"; }

    Kelvo::Routine Setup(Kelvo::PartArgumentsPtr arguments) override;
    Kelvo::Routine Execute() override;
    Kelvo::Routine OnTerminate() override;
};
