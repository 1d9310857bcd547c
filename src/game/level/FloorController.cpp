/*
 * Takes the floor id from the object's name: "Floor_03(Clone)" gives 3, and an unparsable name
 * changes nothing.
 */
#include "game/level/FloorController.h"

#include "game/level/LevelController.h"

void FloorController::Reset() {
    std::string name = sceneObject().name();
    if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
    int id = 0;
    if (LevelController::ParseNumberAfterUnderscore(name, id)) _floor_id = static_cast<eFloor>(id);
}
