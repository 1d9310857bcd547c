#pragma once
// Registers the pickups', breakables', effects' and paint's component types.
void RegisterPickupComponents();
