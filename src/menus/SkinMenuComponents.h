#pragma once
// Registers the skin list and the new-skin offer with their parts.
void RegisterSkinMenuComponents();
