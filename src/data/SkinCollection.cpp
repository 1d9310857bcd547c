/*
 * Builds the skin collection from the skin table, or brings an existing one into line with it.
 * Both paths first pick the starter rows, which must be open and serve as the fallback for
 * equipped ids. Repair works on a copy of the list and counts its changes; the counts become the
 * returned text, and that text decides whether the copy replaces the record's list.
 */
#include "data/SkinCollection.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "data/MasterData.h"
#include "data/SystemSaveData.h"

namespace {

using Row = MasterData_Skin::Skin;

// The rows a first run opens: the first row, the thrower's, and the first row of each
// following kind, the last of them the pie's.
struct Starters {
    const Row* thrower = nullptr;
    const Row* pie = nullptr;
    std::vector<int32_t> ids;
};

// Compares each row's type with the row before it, so rows of one kind must stand together in the
// table. Ids 1, 2, 3, 4 with types A, A, B, B give the starters 1 and 3. The pointers lead into
// the table, which must outlive the result.
Starters FindStarters(const MasterData_Skin& table) {
    Starters starters;
    const Row* previous = nullptr;
    for (const Row& row : table.skin) {
        if (!previous) {
            starters.thrower = &row;
            starters.ids.push_back(row.id);
        } else if (row.type != previous->type) {
            starters.pie = &row;
            starters.ids.push_back(row.id);
        }
        previous = &row;
    }
    return starters;
}

bool IsStarter(const Starters& starters, int32_t id) {
    return std::find(starters.ids.begin(), starters.ids.end(), id) != starters.ids.end();
}

// The pointer stays valid while entries are appended to the deque, but not once the list is
// destroyed.
SaveData_Skin* Entry(std::deque<SaveData_Skin>& list, int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const SaveData_Skin& s) { return s.id == id; });
    return it == list.end() ? nullptr : &*it;
}

SaveData_Skin NewEntry(int32_t id, bool is_open) {
    SaveData_Skin entry;
    entry.id = id;
    // A skin that comes from the table is not marked as new, unlike a default SaveData_Skin.
    entry.openCount = 0;
    entry.isOpen = is_open;
    entry.isNew = false;
    return entry;
}

void Count(std::string& out, int n, const char* one, const char* many) {
    // A zero count adds no text, so a collection without changes ends with an empty string.
    if (n == 0) return;
    if (!out.empty()) out += ", ";
    out += std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void SkinCollection::Build(SystemSaveData& record, const MasterData_Skin& table) {
    const Starters starters = FindStarters(table);
    record.skinList.clear();
    for (const Row& row : table.skin) record.skinList.push_back(NewEntry(row.id, IsStarter(starters, row.id)));
    if (starters.thrower) record.chara_skinId = starters.thrower->id;
    // With a single kind there is no pie starter, and the record's pie id is left alone.
    if (starters.pie) record.pie_skinId = starters.pie->id;
}

// Take a table with ids 1 and 2 of kind A and 3 of kind B, and a record with 2 open, 2 again and
// 9, equipped with 2 and 9. The repeat and 9 are dropped, 1 and 3 are added open, 2 stays equipped
// and the pie id becomes 3: "2 entries dropped, 2 skins added, 1 equipped skin reset".
std::string SkinCollection::Repair(SystemSaveData& record, const MasterData_Skin& table) {
    const Starters starters = FindStarters(table);
    if (!starters.thrower) return {};  // an empty table: nothing to hold the collection to
    int dropped = 0, added = 0, opened = 0, equipped = 0;
    std::deque<SaveData_Skin> kept;
    for (const SaveData_Skin& entry : record.skinList) {
        if (!table.Find(entry.id)) {
            ++dropped;
        } else if (SaveData_Skin* first = Entry(kept, entry.id)) {
            // A repeat: its unlock stays with the entry lookups find.
            first->isOpen = first->isOpen || entry.isOpen;
            ++dropped;
        } else {
            kept.push_back(entry);
        }
    }
    for (const Row& row : table.skin) {
        SaveData_Skin* entry = Entry(kept, row.id);
        if (!entry) {
            // Added rows go to the end, so a repaired list need not be in table order as a built
            // one is.
            kept.push_back(NewEntry(row.id, IsStarter(starters, row.id)));
            ++added;
        } else if (!entry->isOpen && IsStarter(starters, row.id)) {
            entry->isOpen = true;
            ++opened;
        }
    }
    // An equipped skin is an open skin of the kind it is equipped as.
    auto equip = [&](int32_t& id, const Row* starter) {
        if (!starter) return;
        const Row* row = table.Find(id);
        const SaveData_Skin* entry = Entry(kept, id);
        if (row && row->type == starter->type && entry && entry->isOpen) return;
        id = starter->id;
        ++equipped;
    };
    // Must follow the loop above: by then each starter is in the list and open, so the id fallen
    // back to is a valid one.
    equip(record.chara_skinId, starters.thrower);
    equip(record.pie_skinId, starters.pie);
    std::string changes;
    Count(changes, dropped, "entry dropped", "entries dropped");
    Count(changes, added, "skin added", "skins added");
    Count(changes, opened, "starter skin opened", "starter skins opened");
    Count(changes, equipped, "equipped skin reset", "equipped skins reset");
    // Replacing the list ends the references FindSkin() handed out; without changes they stay
    // valid.
    if (!changes.empty()) record.skinList = std::move(kept);
    return changes;
}
