#pragma once
// Painting in a mesh's texture space: what a projector casts onto a mesh is
// drawn into a texture laid out in the mesh's texture coordinates, so a
// material can show it over the body ("_DecalTex") and the paint follows the
// body wherever it moves. Works on the CPU pixels of the target, so headless
// runs paint exactly as windowed ones (the GL renderer uploads the result).
#include "engine/Math.h"
#include "engine/render/Color.h"

namespace engine {

class MeshRenderer;
class Projector;
class RenderTexture;
class Texture;

// Blends `image` (tinted) over `target` wherever the projector's view falls on
// the renderer's front faces (those turned towards the projector), between the
// projector's near and far planes. Returns the number of pixels painted.
// `into` (x, y, width, height in pixels, bottom-left origin) is where the mesh's
// texture coordinates 0..1 land in the target; none, or an empty one, is the whole target.
int ProjectIntoTextureSpace(const Projector& projector, const Texture& image, const MeshRenderer& renderer,
                            RenderTexture& target, const Color& tint = Color(1.0f), Vec4 into = Vec4(0.0f));

}  // namespace engine
