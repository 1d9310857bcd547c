/*
 * Indexes the given skin and all nodes under it by name, then re-parents this node's direct
 * children that have a namesake there.
 */
#include "game/character/CharacterSkinedMeshSync.h"

#include <unordered_map>
#include <vector>

int CharacterSkinedMeshSync::SyncSkin(engine::SceneObject* parent_skin) {
    if (!parent_skin) return 0;
    std::unordered_map<std::string, engine::SceneObject*> parts;
    std::vector<engine::SceneObject*> stack{parent_skin};
    while (!stack.empty()) {
        engine::SceneObject* o = stack.back();
        stack.pop_back();
        // emplace keeps the first node met under a name; later duplicates are ignored.
        parts.emplace(o->name(), o);
        for (engine::Transform* child : o->transform().children()) stack.push_back(&child->sceneObject());
    }
    std::vector<engine::SceneObject*> pieces;
    // Collected first, since SetParent below changes the child list.
    for (engine::Transform* child : transform().children()) pieces.push_back(&child->sceneObject());
    int synced = 0;
    for (engine::SceneObject* piece : pieces)
        if (auto it = parts.find(piece->name()); it != parts.end() && it->second != piece) {
            piece->SetParent(it->second, false);
            ++synced;
        }
    return synced;
}
