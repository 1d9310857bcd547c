#pragma once
// The game's four vibration strengths. Each is skipped while the player has
// turned vibration off in the options; otherwise the device vibrates when it
// can and stays silent when it has no vibrator.
class Vibration {
public:
    static constexpr int kLightMs = 25;
    static constexpr int kMediumMs = 50;
    static constexpr int kHeavyMs = 500;
    static constexpr int kPeekMs = 50;

    static void Light() { Pulse(kLightMs); }
    static void Medium() { Pulse(kMediumMs); }
    static void Heavy() { Pulse(kHeavyMs); }
    static void Peek() { Pulse(kPeekMs); }

    // Whether the options allow vibrating now.
    static bool IsEnabled();
    // Emits "vibrate" (ms) and vibrates, unless the option is off.
    static void Pulse(int milliseconds);
};
