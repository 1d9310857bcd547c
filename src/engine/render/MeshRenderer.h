#pragma once
#include <memory>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws a mesh with the transform of its object. Every material of the list
// draws the whole mesh, in order (a body colour, then an overlay).
class MeshRenderer : public Component {
public:
    const char* typeName() const override { return "MeshRenderer"; }

    std::shared_ptr<Mesh> mesh;
    // The renderer's own material list; game code compares lists by identity
    // and changes the materials in place.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Ties between transparent renderers at the same distance go by this, lower first.
    int sortingOrder = 0;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void setMaterial(std::shared_ptr<Material> material);
    // First material whose name contains the text, or none.
    Material* FindMaterial(std::string_view nameContains) const;
    // Axis-aligned bounds in world space.
    Bounds worldBounds() const;
};

// A sprite drawn as a quad in the world (pixelsPerUnit of the sprite gives its size).
class SpriteRenderer : public Component {
public:
    const char* typeName() const override { return "SpriteRenderer"; }

    std::shared_ptr<Sprite> sprite;
    Color color{1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
};

}  // namespace engine
