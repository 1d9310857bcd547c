#pragma once
// Registers the pie, curve and character component types for templates.
void RegisterPieComponents();
