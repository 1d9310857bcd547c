#pragma once
// Cream that sticks: at a hit, the pie's paint is projected onto the struck
// body and painted into a texture laid out in the struck parts' own texture
// coordinates, which their materials draw over the body ("_DecalTex"). The
// paint therefore follows each part as the ragdoll falls.
//
// The projector travels with the pie and carries the pie skin's paint material
// (its main texture is the splat's shape, its colour the cream's; without a
// texture a round splat is used). At the hit the projection is made in the
// struck part's texture space into `_camera_render_texture`, then drawn into
// the character's paint texture, spread by a pixel to close the seams.
//
// Each painted character has one paint texture, an atlas of its parts: every
// painted part gets a square of it (big parts a big one) and its materials read
// their square through "_DecalTex_ST" (scale xy, offset zw). The paint keeps
// soft coverage with its colour premultiplied, so the body shader can sharpen
// the edge at any size and filter it without a dark fringe.
//
// Paint textures live in one table shared by every pie, one entry per painted
// character; opening a level frees the entries (ResetRenderTexture) and later
// hits reuse them, so no texture is made per frame or per level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/render/Texture.h"
#include "game/pickup/PaintAtlas.h"

namespace engine {
class Material;
class MeshRenderer;
class Projector;
}  // namespace engine

struct RenderTextureSet {
    // One painted part: its materials, in order, and its square of the atlas.
    struct Part {
        std::vector<std::weak_ptr<engine::Material>> materials;
        PaintSquare square;
    };

    std::shared_ptr<engine::RenderTexture> rt;  // the character's paint atlas
    // Every painted part's materials; empty when the entry is free. Held weakly:
    // an entry whose materials have all gone counts as free.
    std::vector<std::weak_ptr<engine::Material>> materials;
    // The painted character (or the part painted on its own) that owns the atlas.
    engine::Ref<engine::SceneObject> owner;
    std::vector<Part> parts;
    PaintAtlas layout{256, 32};

    bool isFree() const;
    // The painted part whose materials are `list` (the same ones in the same order), if any.
    const Part* PartFor(const std::vector<std::shared_ptr<engine::Material>>& list) const;
};

class PaintDecal : public engine::Component {
public:
    uint32_t target_layer = 0xffffffffu;  // the layers whose bodies take paint
    engine::Ref<engine::Projector> _projector;
    // Edge in pixels of each character's paint atlas. A part at least
    // `_large_part_size` across gets a square half as wide, one at least half
    // that a quarter, smaller parts an eighth.
    int _resolution = 256;
    float _large_part_size = 0.4f;
    float _decal_size = 0.2f;
    std::string textureToPaintTo = "_DecalTex";
    // Parts farther behind the nearest struck surface than this stay clean:
    // cream does not go through a body.
    float _depth_reach = 0.3f;
    // Parts smaller than this across (eyes, buttons, lenses) are left out: the
    // splat would cover the whole of each, each in a texture of its own.
    float _min_part_size = 0.15f;

    const char* typeName() const override { return "PaintDecal"; }
    void Awake() override;
    void Start() override;

    void SetDecalMaterial(std::shared_ptr<engine::Material> decal_material);
    // Paints the current projection onto the renderer, which keeps a paint
    // texture of its own. Returns the pixels painted.
    int __PaintDecal(engine::MeshRenderer* renderer);
    // Paints the parts of a jointed body that the projection meets first.
    int __PaintDecal(engine::SceneObject* body);

    // Removes all paint and frees every entry of the shared table.
    static void ResetRenderTexture();
    static const std::vector<RenderTextureSet>& table() { return _render_texture_table; }
    // Bytes of paint the table holds (its textures' pixels).
    static size_t TextureBytes();

    // Paints the renderer into the atlas of `owner` (the renderer's own object when none).
    int ProjectDecal(engine::MeshRenderer* renderer, const std::string& texture_propety, bool is_detail,
                     engine::SceneObject* owner = nullptr);
    // Blends the camera texture's bottom-left square of `square.size` pixels over
    // `square` of the result, clipped to it.
    void DrawTexture(engine::RenderTexture& result, bool is_detail, PaintSquare square);
    std::shared_ptr<engine::RenderTexture> GetClearRT(
        std::shared_ptr<engine::RenderTexture> rt,
        engine::TextureFormat format = engine::TextureFormat::RGBA32, int size = 0);
    void SetProjector();

    engine::RenderTexture* cameraRenderTexture() const { return _camera_render_texture.get(); }
    // The round splat used when the paint material has no picture of its own.
    static const std::shared_ptr<engine::Texture>& DefaultSplat();

private:
    void EnsureTextures();
    bool Reaches(const engine::MeshRenderer& renderer, float& depth) const;
    RenderTextureSet& EntryFor(engine::SceneObject& owner);
    // Projects onto the renderer into the camera texture's bottom-left square of
    // `size` pixels; returns the pixels painted and keeps where they lie.
    int Project(const engine::MeshRenderer& renderer, int size);
    // The square a part of this size gets: a power-of-two fraction of the atlas edge.
    int SquareFor(const engine::MeshRenderer& renderer) const;

    std::shared_ptr<engine::RenderTexture> _camera_render_texture;
    std::shared_ptr<engine::Texture> clearMap;
    // Pixels of the camera texture the last projection wrote (x0, y0, x1, y1), to clear and copy.
    int _dirty[4] = {0, 0, -1, -1};

    static inline std::vector<RenderTextureSet> _render_texture_table = [] {
        std::vector<RenderTextureSet> table;
        table.reserve(16);
        return table;
    }();
};
