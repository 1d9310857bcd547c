#pragma once

// Template names and fields of the system dialogs, the logo screen and the options panel.
void RegisterSystemMenuComponents();
