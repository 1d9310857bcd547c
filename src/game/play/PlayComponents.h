#pragma once
// Registers the component types of the play screen, the level-failed screen and the key counter.
void RegisterPlayComponents();
