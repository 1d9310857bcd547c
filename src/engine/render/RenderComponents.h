#pragma once

namespace engine {

// Template fields of Camera, Light, SkyGradient, Projector and SpriteRenderer
// (MeshRenderer registers its own, see MeshRendererFields.h). Field names are
// the members' names; colours are "#RRGGBB" or [r, g, b, a].
void RegisterRenderComponents();

}  // namespace engine
