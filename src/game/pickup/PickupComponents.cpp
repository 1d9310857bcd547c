#include "game/pickup/PickupComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/pickup/BreakableObject.h"
#include "game/pickup/CoinObject.h"
#include "game/pickup/LookToCamera.h"

void RegisterPickupComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::ComponentRegistry;
    using engine::Fields;

    ComponentRegistry::Register<CoinObject>("CoinObject", [](Fields<CoinObject>& f) {
        f.Field("_gain_coin_num", &CoinObject::_gain_coin_num);
        f.Field("_tweens", &CoinObject::_tweens);
    });
    ComponentRegistry::Register<KeyObject>("KeyObject",
                                           [](Fields<KeyObject>& f) { f.Field("_tweens", &KeyObject::_tweens); });
    ComponentRegistry::Register<BreakableObject>("BreakableObject", [](Fields<BreakableObject>& f) {
        f.Field("_rigidbodies", &BreakableObject::_rigidbodies);
        f.Field("_frame_per_break", &BreakableObject::_frame_per_break);
    });
    ComponentRegistry::Register<LookToCamera>(
        "LookToCamera", [](Fields<LookToCamera>& f) { f.Field("_camera_name", &LookToCamera::_camera_name); });
}
