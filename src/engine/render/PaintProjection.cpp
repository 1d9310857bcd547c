#include "engine/render/PaintProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

int ProjectIntoTextureSpace(const Projector& projector, const Texture& image, const MeshRenderer& renderer,
                            RenderTexture& target, const Color& tint) {
    if (!renderer.mesh) return 0;
    const Mesh& mesh = *renderer.mesh;
    const Mat4 toWorld = renderer.transform().localToWorldMatrix();
    const Mat4 toProjector = projector.viewProjectionMatrix() * toWorld;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    const Vec3 towardsProjector = -projector.transform().forward();
    const int w = target.width(), h = target.height();
    std::vector<uint8_t> painted(static_cast<size_t>(w) * h, 0);
    int count = 0;

    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                              &mesh.vertices[mesh.indices[t + 2]]};
        const Vec3 n = normalMatrix * (v[0]->normal + v[1]->normal + v[2]->normal);
        if (glm::dot(n, towardsProjector) <= 0.0f) continue;  // the far side of the body stays clean
        Vec3 clip[3];
        bool anyInside = false;
        for (int i = 0; i < 3; ++i) {
            const Vec4 c = toProjector * Vec4(v[i]->position, 1.0f);
            clip[i] = Vec3(c) / (std::abs(c.w) < 1e-8f ? 1e-8f : c.w);
            anyInside = anyInside || (std::abs(clip[i].x) <= 1.0f && std::abs(clip[i].y) <= 1.0f);
        }
        // Triangles bigger than the view can still be covered in their middle.
        if (!anyInside) {
            const Vec3 lo = glm::min(clip[0], glm::min(clip[1], clip[2]));
            const Vec3 hi = glm::max(clip[0], glm::max(clip[1], clip[2]));
            if (lo.x > 1 || hi.x < -1 || lo.y > 1 || hi.y < -1) continue;
        }
        // Rasterise the triangle in texture space.
        Vec2 p[3];
        for (int i = 0; i < 3; ++i) p[i] = Vec2(v[i]->uv.x * w, v[i]->uv.y * h);
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 q(x + 0.5f, y + 0.5f);
                const float b1 =
                    ((q.x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (q.y - p[0].y)) / area;
                const float b2 =
                    ((p[1].x - p[0].x) * (q.y - p[0].y) - (q.x - p[0].x) * (p[1].y - p[0].y)) / area;
                const float b0 = 1.0f - b1 - b2;
                if (b0 < -1e-4f || b1 < -1e-4f || b2 < -1e-4f) continue;
                const Vec3 c = clip[0] * b0 + clip[1] * b1 + clip[2] * b2;
                if (std::abs(c.x) > 1.0f || std::abs(c.y) > 1.0f || c.z < -1.0f || c.z > 1.0f) continue;
                const size_t index = static_cast<size_t>(y) * w + x;
                if (painted[index]) continue;  // shared edges paint once
                const Color src = image.Sample({c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f}) * tint;
                if (src.a <= 0.0f) continue;
                painted[index] = 1;
                const Color dst = target.GetPixel(x, y);
                // Straight alpha "over": paint landing on a clear texture keeps its own colour.
                const float a = src.a + dst.a * (1.0f - src.a);
                const Vec3 rgb = (Vec3(src) * src.a + Vec3(dst) * dst.a * (1.0f - src.a)) / a;
                Color out(rgb, a);
                target.SetPixel(x, y, out);
                ++count;
            }
    }
    return count;
}

}  // namespace engine
