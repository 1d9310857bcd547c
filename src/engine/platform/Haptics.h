#pragma once
// The device's vibrator, through SDL's haptic devices (a rumble-capable
// controller on a desktop). Silent when there is none.
#include <functional>

namespace engine {

class Haptics {
public:
    // A pulse of the given length at full strength. False when nothing could vibrate.
    static bool Vibrate(int milliseconds);
    // Headless runs and tests replace the device; an empty function puts SDL back.
    using Device = std::function<bool(int milliseconds)>;
    static void SetDevice(Device device);
    // Closes the SDL haptic device (at shutdown).
    static void Shutdown();
};

}  // namespace engine
