#pragma once
#include "app/Options.h"

namespace app {

// Picks the backends for the options, builds the start-up scene and runs the
// main loop. Returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
