#include "game/parts/Part_Main.h"

#include "engine/Log.h"

using Kelvo::Routine;

Routine Part_Main::Setup(Kelvo::PartArgumentsPtr) {
    engine::Log::Info("start-up: game menus and the title not available yet; going on without them");
    co_return;
}

Routine Part_Main::Execute() { co_return; }

Routine Part_Main::OnTerminate() { co_return; }
