#pragma once
// The root of a floor template: the themed surroundings a level is played on.
#include "data/GameEnums.h"
#include "engine/SceneObject.h"

class FloorController : public engine::Component {
public:
    eFloor _floor_id = eFloor::Town;

    const char* typeName() const override { return "FloorController"; }
    eFloor GetFloorID() const { return _floor_id; }
    // Level-writing tool step: the floor id from the name ("Floor_03"), when it parses.
    void Reset();
};
