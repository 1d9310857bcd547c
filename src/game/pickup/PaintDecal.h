#pragma once
// Cream that sticks: at a hit, the pie's paint is projected onto the struck
// body and painted into a texture laid out in that body part's own texture
// coordinates, which its materials draw over the body ("_DecalTex"). The paint
// therefore follows the part as the ragdoll falls.
//
// The projector travels with the pie and carries the pie skin's paint material
// (its main texture is the splat's shape, its colour the cream's; without a
// texture a round splat is used). At the hit the projection is made in the
// struck part's texture space into `_camera_render_texture`, then drawn into
// that part's paint texture, spread by a pixel to close the seams.
//
// Paint textures live in one table shared by every pie, one entry per painted
// part; opening a level frees the entries (ResetRenderTexture) and later hits
// reuse them, so no texture is made per frame or per level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/render/Texture.h"

namespace engine {
class Material;
class MeshRenderer;
class Projector;
}  // namespace engine

struct RenderTextureSet {
    std::shared_ptr<engine::RenderTexture> rt;
    // The owning renderer's materials, in order; empty when the entry is free. Held
    // weakly: an entry whose materials have gone counts as free.
    std::vector<std::weak_ptr<engine::Material>> materials;

    bool isFree() const;
    bool IsBoundTo(const std::vector<std::shared_ptr<engine::Material>>& list) const;
};

class PaintDecal : public engine::Component {
public:
    uint32_t target_layer = 0xffffffffu;  // the layers whose bodies take paint
    engine::Ref<engine::Projector> _projector;
    int _resolution = 256;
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
    // Paints the current projection onto the renderer. Returns the pixels painted.
    int __PaintDecal(engine::MeshRenderer* renderer);
    // Paints the parts of a jointed body that the projection meets first.
    int __PaintDecal(engine::SceneObject* body);

    // Removes all paint and frees every entry of the shared table.
    static void ResetRenderTexture();
    static const std::vector<RenderTextureSet>& table() { return _render_texture_table; }

    int ProjectDecal(engine::MeshRenderer* renderer, const std::string& texture_propety, bool is_detail);
    void DrawTexture(engine::RenderTexture& result, bool is_detail);
    std::shared_ptr<engine::RenderTexture> GetClearRT(
        std::shared_ptr<engine::RenderTexture> rt,
        engine::TextureFormat format = engine::TextureFormat::RGBA32);
    void SetProjector();

    engine::RenderTexture* cameraRenderTexture() const { return _camera_render_texture.get(); }
    // The round splat used when the paint material has no picture of its own.
    static const std::shared_ptr<engine::Texture>& DefaultSplat();

private:
    void EnsureTextures();
    bool Reaches(const engine::MeshRenderer& renderer, float& depth) const;
    RenderTextureSet& EntryFor(const std::vector<std::shared_ptr<engine::Material>>& materials);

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
