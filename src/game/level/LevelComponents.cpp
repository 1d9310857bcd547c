/*
 * Gives the component registry the type names and, for each type, the field names with the members
 * they fill. One call does all of it, and nothing is kept here.
 */
#include "game/level/LevelComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/character/SubCharacter.h"
#include "game/level/FloorController.h"
#include "game/level/LevelController.h"
#include "game/level/StageController.h"

void RegisterLevelComponents() {
    using engine::ComponentRegistry;
    using engine::Fields;
    // Pairs names with values for the _floor_id fields registered below.
    ComponentRegistry::RegisterEnum<eFloor>(
        {{"Snow", eFloor::Snow}, {"Forest", eFloor::Forest}, {"Sea", eFloor::Sea}, {"Town", eFloor::Town}});
    // The string and the member pointer are independent: renaming a member leaves its registered
    // name as it was.
    ComponentRegistry::Register<LevelController>("LevelController", [](Fields<LevelController>& f) {
        f.Field("_level", &LevelController::_level);
        f.Field("_stages", &LevelController::_stages);
        f.Field("_floor_id", &LevelController::_floor_id);
    });
    // Only these placement and camera fields are registered; the stage gathers its characters and
    // coins itself at run time.
    ComponentRegistry::Register<StageController>("StageController", [](Fields<StageController>& f) {
        f.Field("_transform", &StageController::_transform);
        f.Field("_use_original_camera_position", &StageController::_use_original_camera_position);
        f.Field("_camera_neck_position", &StageController::_camera_neck_position);
        f.Field("_camera_neck_eulerangles", &StageController::_camera_neck_eulerangles);
        f.Field("_camera_delta_position", &StageController::_camera_delta_position);
    });
    ComponentRegistry::Register<FloorController>("FloorController", [](Fields<FloorController>& f) {
        f.Field("_floor_id", &FloorController::_floor_id);
    });
}
