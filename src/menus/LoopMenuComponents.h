#pragma once
// Registers the component types of the title, the level result, the coin counter and flight.
void RegisterLoopMenuComponents();
