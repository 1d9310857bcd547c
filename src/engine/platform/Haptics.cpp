/*
 * Plays vibration pulses through a replacement function if one is set, otherwise through SDL's
 * rumble effect. The SDL device is opened by the first pulse that needs it and stays in one static
 * state until Shutdown, after which a new pulse may open it again.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/Log.h"

namespace engine {
namespace {

struct State {
    Haptics::Device custom;
    SDL_Haptic* haptic = nullptr;
    // Set before the first attempt, so a failure is logged once and not retried at each pulse.
    bool tried = false;
};

State& state() {
    static State s;
    return s;
}

// Opens the first haptic device once; later calls reuse it or stay silent.
SDL_Haptic* OpenDevice() {
    State& s = state();
    if (s.tried) return s.haptic;
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info("vibration: no haptic support (", SDL_GetError(), ")");
        return nullptr;
    }
    if (SDL_NumHaptics() <= 0) {
        Log::Info("vibration: no haptic device; vibrations stay silent");
        return nullptr;
    }
    s.haptic = SDL_HapticOpen(0);
    // A device can open and still lack rumble; closing it here keeps a non-null pointer meaning
    // ready to play.
    if (s.haptic && SDL_HapticRumbleInit(s.haptic) != 0) {
        SDL_HapticClose(s.haptic);
        s.haptic = nullptr;
    }
    if (!s.haptic) Log::Info("vibration: the haptic device cannot rumble; vibrations stay silent");
    return s.haptic;
}

}  // namespace

bool Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return false;
    State& s = state();
    if (s.custom) return s.custom(milliseconds);
    SDL_Haptic* haptic = OpenDevice();
    if (!haptic) return false;
    return SDL_HapticRumblePlay(haptic, 1.0f, static_cast<Uint32>(milliseconds)) == 0;
}

void Haptics::SetDevice(Device device) {
    state().custom = std::move(device);
}

void Haptics::Shutdown() {
    State& s = state();
    // The device must be closed before its subsystem quits.
    if (s.haptic) SDL_HapticClose(s.haptic);
    s.haptic = nullptr;
    if (s.tried) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    s.tried = false;
}

}  // namespace engine
