/*
 * Ties each component type's name and exposed fields to the engine's registry. One call does it
 * all: the effect sprites are added first, then every type here is registered with a lambda that
 * lists its fields as a string paired with a member pointer. Each string spells the member's name
 * exactly, so renaming a member means changing both halves of its pair.
 */
#include "game/pickup/PickupComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/pickup/BreakableObject.h"
#include "game/pickup/CoinObject.h"
#include "game/pickup/EffectSprites.h"
#include "game/pickup/LookToCamera.h"
#include "game/pickup/PaintDecal.h"
#include "game/pickup/TargetArrowSharedMaterialTween.h"

void RegisterPickupComponents() {
    // The flag outlives the call, so later calls return without registering a type twice. It is
    // set before the work starts, so even a call made from inside the work would return at once.
    static bool done = false;
    if (done) return;
    done = true;
    using engine::ComponentRegistry;
    using engine::Fields;
    AddEffectSprites();

    ComponentRegistry::Register<CoinObject>("CoinObject", [](Fields<CoinObject>& f) {
        f.Field("_gain_coin_num", &CoinObject::_gain_coin_num);
        f.Field("_tweens", &CoinObject::_tweens);
    });
    ComponentRegistry::Register<KeyObject>(
        "KeyObject", [](Fields<KeyObject>& f) { f.Field("_tweens", &KeyObject::_tweens); });
    ComponentRegistry::Register<BreakableObject>("BreakableObject", [](Fields<BreakableObject>& f) {
        f.Field("_rigidbodies", &BreakableObject::_rigidbodies);
        f.Field("_frame_per_break", &BreakableObject::_frame_per_break);
        f.Field("_scatter_speed", &BreakableObject::_scatter_speed);
    });
    ComponentRegistry::Register<PaintDecal>("PaintDecal", [](Fields<PaintDecal>& f) {
        f.Field("target_layer", &PaintDecal::target_layer);
        f.Field("_projector", &PaintDecal::_projector);
        f.Field("_resolution", &PaintDecal::_resolution);
        f.Field("_decal_size", &PaintDecal::_decal_size);
        f.Field("textureToPaintTo", &PaintDecal::textureToPaintTo);
        f.Field("_depth_reach", &PaintDecal::_depth_reach);
        f.Field("_min_part_size", &PaintDecal::_min_part_size);
    });
    ComponentRegistry::Register<TargetArrowSharedMaterialTween>(
        "TargetArrowSharedMaterialTween", [](Fields<TargetArrowSharedMaterialTween>& f) {
            // The base tween's fields come in through Inherit, so just the four added by this
            // class are listed. _shared_materials is not among them; Awake fills it from the
            // renderers.
            f.Inherit<Kelvo::Tween>();
            f.Field("_material_name", &TargetArrowSharedMaterialTween::_material_name);
            f.Field("_keyword", &TargetArrowSharedMaterialTween::_keyword);
            f.Field("_from", &TargetArrowSharedMaterialTween::_from);
            f.Field("_to", &TargetArrowSharedMaterialTween::_to);
        });
    ComponentRegistry::Register<LookToCamera>("LookToCamera", [](Fields<LookToCamera>& f) {
        f.Field("_camera_name", &LookToCamera::_camera_name);
    });
}
