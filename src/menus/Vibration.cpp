/*
 * Checks the player's saved option before each pulse, then announces it as a world event and
 * passes it to the device.
 */
#include "menus/Vibration.h"

#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "engine/platform/Haptics.h"

bool Vibration::IsEnabled() {
    SaveDataHolder* holder = SaveDataHolder::instance();
    // Without save data, vibration counts as off.
    if (!holder) return false;
    return !holder->system_data.isOptionFlag(SystemSaveData::eOptionFlag::VibrationOff);
}

void Vibration::Pulse(int milliseconds) {
    if (!IsEnabled()) return;
    // Without a current world only the event is skipped; the device still vibrates.
    if (engine::World* world = engine::World::current())
        world->events().Emit("vibrate", {{"ms", milliseconds}});
    engine::Haptics::Vibrate(milliseconds);
}
