#pragma once
// The reward screens' components: chest room, spin wheel, gift box, come-back
// bonus and upgrade offer.
void RegisterRewardMenuComponents();
