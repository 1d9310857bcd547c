#include "engine/render/PaintProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The image's colour at texture coordinates, read straight from its bytes
// (this runs for every painted pixel, so it skips the per-call checks of Sample).
class ImageReader {
public:
    explicit ImageReader(const Texture& image)
        : image_(image),
          bytes_(image.pixels()),
          w_(image.width()),
          h_(image.height()),
          stride_(image.bytesPerPixel()) {}

    Color Sample(Vec2 uv) const {
        auto wrap = [this](float v) {
            return image_.wrapMode == WrapMode::Repeat ? v - std::floor(v) : std::clamp(v, 0.0f, 1.0f);
        };
        const float u = wrap(uv.x) * w_ - 0.5f, v = wrap(uv.y) * h_ - 0.5f;
        if (image_.filterMode == FilterMode::Point)
            return At(static_cast<int>(std::floor(u + 0.5f)), static_cast<int>(std::floor(v + 0.5f)));
        const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
        const float fx = u - x0, fy = v - y0;
        const Color a = At(x0, y0), b = At(x0 + 1, y0), c = At(x0, y0 + 1), d = At(x0 + 1, y0 + 1);
        return (a * (1.0f - fx) + b * fx) * (1.0f - fy) + (c * (1.0f - fx) + d * fx) * fy;
    }

private:
    Color At(int x, int y) const {
        if (image_.wrapMode == WrapMode::Repeat) {
            x = ((x % w_) + w_) % w_;
            y = ((y % h_) + h_) % h_;
        } else {
            x = std::clamp(x, 0, w_ - 1);
            y = std::clamp(y, 0, h_ - 1);
        }
        const uint8_t* p = bytes_ + (static_cast<size_t>(y) * w_ + x) * stride_;
        constexpr float k = 1.0f / 255.0f;
        if (stride_ == 1) return {1.0f, 1.0f, 1.0f, p[0] * k};
        return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
    }

    const Texture& image_;
    const uint8_t* bytes_;
    int w_, h_, stride_;
};

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Stores a colour in the target's format (five bits a channel and one of alpha for ARGB1555).
void Store(uint8_t* p, TextureFormat format, const Color& c) {
    if (format == TextureFormat::Alpha8) {
        p[0] = Byte(c.a);
        return;
    }
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
    if (format == TextureFormat::ARGB1555) {
        for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((((p[i] * 31 + 127) / 255) * 255 + 15) / 31);
        p[3] = p[3] >= 128 ? 255 : 0;
    }
}

Color Load(const uint8_t* p, TextureFormat format) {
    constexpr float k = 1.0f / 255.0f;
    if (format == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, p[0] * k};
    return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
}

}  // namespace

int ProjectIntoTextureSpace(const Projector& projector, const Texture& image, const MeshRenderer& renderer,
                            RenderTexture& target, const Color& tint, Vec4 into) {
    if (!renderer.mesh) return 0;
    const Mesh& mesh = *renderer.mesh;
    const Mat4 toWorld = renderer.transform().localToWorldMatrix();
    const Mat4 toProjector = projector.viewProjectionMatrix() * toWorld;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    const Vec3 towardsProjector = -projector.transform().forward();
    const int w = target.width(), h = target.height();
    if (into.z <= 0.0f || into.w <= 0.0f) into = Vec4(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    const TextureFormat format = target.format();
    const size_t stride = static_cast<size_t>(target.bytesPerPixel());
    const ImageReader reader(image);
    // Shared edges paint once: a pixel is taken when its stamp is this call's.
    thread_local std::vector<uint32_t> stamps;
    thread_local uint32_t call = 0;
    if (stamps.size() < static_cast<size_t>(w) * h) {
        stamps.assign(static_cast<size_t>(w) * h, 0);
        call = 0;
    }
    if (++call == 0) {
        std::fill(stamps.begin(), stamps.end(), 0);
        call = 1;
    }
    // Plain locals in the loop: every use of a thread_local goes through its guard.
    uint32_t* const stamp = stamps.data();
    const uint32_t stampNow = call;
    uint8_t* pixels = nullptr;  // taken on the first painted pixel, which counts as the change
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
        for (int i = 0; i < 3; ++i) p[i] = Vec2(into.x + v[i]->uv.x * into.z, into.y + v[i]->uv.y * into.w);
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        // The barycentric weights, and so the projector coordinates, are affine in
        // the pixel position: step them along the row instead of solving per pixel.
        const float b1dx = (p[2].y - p[0].y) / area, b1dy = -(p[2].x - p[0].x) / area;
        const float b2dx = -(p[1].y - p[0].y) / area, b2dy = (p[1].x - p[0].x) / area;
        const Vec3 d1 = clip[1] - clip[0], d2 = clip[2] - clip[0];
        const Vec3 cdx = d1 * b1dx + d2 * b2dx;  // projector coordinates per pixel along a row
        for (int y = y0; y <= y1; ++y) {
            const float qy = y + 0.5f - p[0].y, qx = x0 + 0.5f - p[0].x;
            const float b1s = qx * b1dx + qy * b1dy, b2s = qx * b2dx + qy * b2dy;
            // Every test below is affine along the row, so the pixels that can pass
            // form one span; narrow the row to it (a pixel wider each side against
            // rounding) and keep the exact tests for the pixels in it.
            float lo = 0.0f, hi = static_cast<float>(x1 - x0);
            auto keep = [&lo, &hi](float at0, float slope, float min, float max) {
                if (std::abs(slope) < 1e-12f) {
                    if (at0 < min || at0 > max) hi = -1.0f;
                    return;
                }
                float a = (min - at0) / slope, b = (max - at0) / slope;
                if (a > b) std::swap(a, b);
                lo = std::max(lo, a);
                hi = std::min(hi, b);
            };
            keep(1.0f - b1s - b2s, -b1dx - b2dx, -1e-4f, 2.0f);
            keep(b1s, b1dx, -1e-4f, 2.0f);
            keep(b2s, b2dx, -1e-4f, 2.0f);
            const Vec3 cs = clip[0] + d1 * b1s + d2 * b2s;
            keep(cs.x, cdx.x, -1.0f, 1.0f);
            keep(cs.y, cdx.y, -1.0f, 1.0f);
            keep(cs.z, cdx.z, -1.0f, 1.0f);
            if (hi < lo) continue;
            const int xa = x0 + std::max(0, static_cast<int>(std::floor(lo)) - 1);
            const int xb = x0 + std::min(x1 - x0, static_cast<int>(std::ceil(hi)) + 1);
            float b1 = b1s + b1dx * (xa - x0), b2 = b2s + b2dx * (xa - x0);
            for (int x = xa; x <= xb; ++x, b1 += b1dx, b2 += b2dx) {
                const float b0 = 1.0f - b1 - b2;
                if (b0 < -1e-4f || b1 < -1e-4f || b2 < -1e-4f) continue;
                const Vec3 c = clip[0] + d1 * b1 + d2 * b2;
                if (std::abs(c.x) > 1.0f || std::abs(c.y) > 1.0f || c.z < -1.0f || c.z > 1.0f) continue;
                const size_t index = static_cast<size_t>(y) * w + x;
                if (stamp[index] == stampNow) continue;
                const Color src = reader.Sample({c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f}) * tint;
                if (src.a <= 0.0f) continue;
                stamp[index] = stampNow;
                if (!pixels) pixels = target.mutablePixels();
                uint8_t* px = pixels + index * stride;
                const Color dst = Load(px, format);
                if (dst.a <= 0.0f) {
                    Store(px, format, src);
                } else {
                    // Straight alpha "over": paint landing on a clear texture keeps its own colour.
                    const float a = src.a + dst.a * (1.0f - src.a);
                    const Vec3 rgb = (Vec3(src) * src.a + Vec3(dst) * dst.a * (1.0f - src.a)) / a;
                    Store(px, format, Color(rgb, a));
                }
                ++count;
            }
        }
    }
    return count;
}

}  // namespace engine
