/*
 * Makes three menu types known to the component registry by name and lists which of their members
 * can be filled in by field name. Each registration first takes over the fields of MenuBase and
 * then pairs a string with a pointer to the member. The registration runs once per process,
 * however often it is called.
 */
#include "game/play/PlayComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/play/Menu_Key.h"
#include "game/play/Menu_Level.h"
#include "game/play/Menu_LevelFailed.h"
#include "menus/Item_LevelStageIcon.h"

using engine::ComponentRegistry;
using engine::Fields;

void RegisterPlayComponents() {
    // Later calls return here, so no type is registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<Menu_Key>("Menu_Key", [](Fields<Menu_Key>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_key_obj", &Menu_Key::_key_obj);
        f.Field("_key_obj_scale", &Menu_Key::_key_obj_scale);
    });
    // The listed members have to be public, because their addresses are taken outside the class.
    // The private _is_choosing is left out and starts from its initialiser.
    ComponentRegistry::Register<Menu_LevelFailed>("Menu_LevelFailed", [](Fields<Menu_LevelFailed>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_title_text", &Menu_LevelFailed::_title_text);
        f.Field("_level_text", &Menu_LevelFailed::_level_text);
        f.Field("_continue_object", &Menu_LevelFailed::_continue_object);
        f.Field("_retry_object", &Menu_LevelFailed::_retry_object);
        f.Field("_continue_retry_object", &Menu_LevelFailed::_continue_retry_object);
        f.Field("_continue_button", &Menu_LevelFailed::_continue_button);
        f.Field("_retry_button", &Menu_LevelFailed::_retry_button);
        f.Field("_continue_retry_button", &Menu_LevelFailed::_continue_retry_button);
        f.Field("_skip_button", &Menu_LevelFailed::_skip_button);
    });
    // Play state such as _pie_count and _is_cleared is not listed, so it starts from the values in
    // the class. A renamed member needs its string considered too, since the compiler checks only
    // the pointer.
    ComponentRegistry::Register<Menu_Level>("Menu_Level", [](Fields<Menu_Level>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_drag_raycaster", &Menu_Level::_drag_raycaster);
        f.Field("_normal_level_off_objects", &Menu_Level::_normal_level_off_objects);
        f.Field("_bonus_level_off_objects", &Menu_Level::_bonus_level_off_objects);
        f.Field("_from_level", &Menu_Level::_from_level);
        f.Field("_to_level", &Menu_Level::_to_level);
        f.Field("_stage_icons", &Menu_Level::_stage_icons);
        f.Field("_pie_count_text", &Menu_Level::_pie_count_text);
        f.Field("_pie_count_recttransform", &Menu_Level::_pie_count_recttransform);
        f.Field("_flavor_text", &Menu_Level::_flavor_text);
        f.Field("_add_pie_button", &Menu_Level::_add_pie_button);
        f.Field("_skip_button", &Menu_Level::_skip_button);
    });
}
