/*
 * Sends a vibration either to a function set by SetDevice or to the system's own vibrator, which
 * is the browser on a web page and SDL elsewhere. One state object, made on first use, holds that
 * function and, with SDL, the opened device. SDL is started only by the first pulse that reaches
 * it, so runs with a replaced device never touch it.
 */
#include "engine/platform/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include "engine/Log.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// A web page vibrates through the browser, where the phone and browser allow it.
struct State {
    Haptics::Device custom;
};

State& state() {
    static State s;
    return s;
}

bool SystemVibrate(int milliseconds) {
    return EM_ASM_INT({ return navigator.vibrate && navigator.vibrate($0) ? 1 : 0; }, milliseconds) != 0;
}

void SystemShutdown() {}
#else
struct State {
    Haptics::Device custom;
    SDL_Haptic* haptic = nullptr;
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
    // Set before the attempt, so a failure is logged once and not tried again on every pulse.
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
    // Rumble must be set up before a pulse can play; a device that cannot do it is closed and
    // treated as absent.
    if (s.haptic && SDL_HapticRumbleInit(s.haptic) != 0) {
        SDL_HapticClose(s.haptic);
        s.haptic = nullptr;
    }
    if (!s.haptic) Log::Info("vibration: the haptic device cannot rumble; vibrations stay silent");
    return s.haptic;
}

bool SystemVibrate(int milliseconds) {
    SDL_Haptic* haptic = OpenDevice();
    if (!haptic) return false;
    return SDL_HapticRumblePlay(haptic, 1.0f, static_cast<Uint32>(milliseconds)) == 0;
}

void SystemShutdown() {
    State& s = state();
    if (s.haptic) SDL_HapticClose(s.haptic);
    s.haptic = nullptr;
    if (s.tried) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    // Cleared so that a pulse after shutdown opens the device afresh.
    s.tried = false;
}
#endif

}  // namespace

bool Haptics::Vibrate(int milliseconds) {
    // Stops negative lengths before the unsigned cast for SDL, where -1 would become 4294967295.
    if (milliseconds <= 0) return false;
    State& s = state();
    if (s.custom) return s.custom(milliseconds);
    return SystemVibrate(milliseconds);
}

void Haptics::SetDevice(Device device) {
    state().custom = std::move(device);
}

void Haptics::Shutdown() {
    SystemShutdown();
}

}  // namespace engine
