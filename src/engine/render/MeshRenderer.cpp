/*
 * Swaps and looks up a renderer's materials, and boxes its mesh in world space.
 */
#include "engine/render/MeshRenderer.h"

#include <limits>

namespace engine {

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    // Only the first material is replaced; overlays after it stay.
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

Material* MeshRenderer::FindMaterial(std::string_view nameContains) const {
    for (const auto& m : materials)
        if (m && m->name.find(nameContains) != std::string::npos) return m.get();
    return nullptr;
}

Bounds MeshRenderer::worldBounds() const {
    const Vec3 p = transform().position();
    if (!mesh || mesh->vertices.empty()) return {p, p};
    const Bounds local = mesh->bounds();
    const Mat4 m = transform().localToWorldMatrix();
    Bounds out{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    // The bits of i choose min or max per axis: 5 is max x, min y, max z. The box around the moved
    // corners holds the whole mesh, though rotation can make it looser.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                          i & 4 ? local.max.z : local.min.z};
        const Vec3 w = Vec3(m * Vec4(corner, 1.0f));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

}  // namespace engine
