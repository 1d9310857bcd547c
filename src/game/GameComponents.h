#pragma once

// Registers every component type the game's templates may name: the engine's,
// the framework's and the game layers' own. Idempotent; called at start-up and
// by tests before they load templates.
void RegisterGameComponents();
