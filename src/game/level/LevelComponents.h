#pragma once
// Registers the level, stage and floor component types for templates.
void RegisterLevelComponents();
