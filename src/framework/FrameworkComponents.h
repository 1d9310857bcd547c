#pragma once

namespace Kelvo {

// Registers the framework's component types for templates (and the engine's
// first). Idempotent; the game's registration calls it.
void RegisterFrameworkComponents();

}  // namespace Kelvo
