#pragma once
// The player's skin collection held to the skin table. A first run gets one
// entry per row; a collection that does not match the table (saved by a run
// whose table did not load, or from before the table changed) is brought back
// to it, keeping every unlock of a skin the table still has.
#include <string>

class SystemSaveData;
class MasterData_Skin;

class SkinCollection {
public:
    // One entry per row in table order, locked but for the starter skins: the first
    // row, equipped on the thrower, and the first row of each following kind, equipped
    // on the pie (with more than two kinds the last kind's first row ends up there).
    static void Build(SystemSaveData& record, const MasterData_Skin& table);

    // Ids the table lacks (and repeats) are dropped, rows the collection lacks are
    // added, starter skins are open, and an equipped id that is not an open skin of
    // its kind goes back to the kind's starter. What was changed, in words; empty
    // when the collection already matched.
    static std::string Repair(SystemSaveData& record, const MasterData_Skin& table);
};
