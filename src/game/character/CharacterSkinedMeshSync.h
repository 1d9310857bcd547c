#pragma once
// Attaches a worn piece (a costume part made for the standard figure) to a
// body: each node of the piece named after a body part is moved under that
// part of the body, keeping its local pose. Our bodies are jointed figures
// with no skinned meshes, so moving nodes is what remapping bones amounts to.
#include "engine/SceneObject.h"

class CharacterSkinedMeshSync : public engine::Component {
public:
    const char* typeName() const override { return "CharacterSkinedMeshSync"; }
    // Returns how many nodes found their part.
    int SyncSkin(engine::SceneObject* parent_skin);
};
