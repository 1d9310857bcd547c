#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class RectTransform;
struct UiNode;

// Vertex of the UI shader. Positions are screen pixels. `shape` describes a
// rounded rectangle in pixels around `local` (half width, half height,
// corner radius, darker bottom edge height); `mode` picks how the fragment is
// coloured.
struct UiVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
    Color color{1.0f};
    Vec4 shape{0.0f};
    Vec2 local{0.0f};
    float mode = 0.0f;   // UiMesh::kTextured, kText, kRounded
    float param = 0.0f;  // text: how far the glyph edge is pushed out (outlines)
};

struct UiDrawCommand {
    const Texture* texture = nullptr;  // none: white
    const Material* material = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;
    // Every triangle covers what is under it fully (solid colour, no texture, no material): drawn
    // without blending, which lets a software rasteriser drop what it hides.
    bool opaque = false;
    // The mode all its vertices share (UiMesh::kTextured, kText, kRounded), or UiMesh::kMixed: a
    // shader for one mode costs a software rasteriser less per pixel.
    float mode = -1.0f;
};

// Geometry of a canvas for one frame, batched by texture.
class UiMesh {
public:
    static constexpr float kTextured = 0.0f;
    static constexpr float kText = 1.0f;
    static constexpr float kRounded = 2.0f;
    static constexpr float kMixed = -1.0f;

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear();
    // Starts or continues a command for this texture and clip.
    void Use(const Texture* texture, const Material* material, bool clipped, const Rect& clip);
    // Adds a quad given its four vertices (bottom-left, top-left, top-right, bottom-right).
    void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
    // Adds a convex polygon as a fan from its first vertex.
    void AddFan(const std::vector<UiVertex>& polygon);
    // Whether one opaque, unclipped, upright quad hides the whole screen (0,0)-(size).
    bool CoversScreen(Vec2 size) const;

private:
    // The command the next triangles go into, split where opacity or the mode changes.
    UiDrawCommand& Target(const UiVertex* first, size_t count);
};

// Base of everything a canvas draws or that catches touches.
class Graphic : public Component {
public:
    const char* typeName() const override { return "Graphic"; }

    Color color{1.0f};
    // Touches stop here (or at its handlers above it).
    bool raycastTarget = true;
    // A material of its own (e.g. the scratch seal's "_Threshold"); none draws plainly.
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const;
    // Emits this graphic's geometry for a node whose layout and alpha are known.
    virtual void Populate(UiMesh& mesh, const UiNode& node) const;
    // Whether a point in the node's own space hits it (its rectangle by default).
    virtual bool HitTest(const Vec2& local, const Rect& rect) const { return rect.Contains(local); }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A solid colour, a sprite, or a rounded panel.
class Image : public Graphic {
public:
    const char* typeName() const override { return "Image"; }

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Rounded corners in canvas units; a radius of half the short side makes a pill or a circle.
    float cornerRadius = 0.0f;
    // Height (canvas units) of the darker lip along the bottom of a rounded panel.
    float bottomEdge = 0.0f;

    void Populate(UiMesh& mesh, const UiNode& node) const override;
};

// Shows a whole texture (a render texture a camera draws into, for instance).
class RawImage : public Graphic {
public:
    const char* typeName() const override { return "RawImage"; }

    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiMesh& mesh, const UiNode& node) const override;
};

// Draws nothing and catches touches: the input mask of screens and the drag area of play.
class BlockingGraphic : public Graphic {
public:
    const char* typeName() const override { return "BlockingGraphic"; }
    void Populate(UiMesh&, const UiNode&) const override {}
};

}  // namespace engine
