#include "game/pickup/PaintDecal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintProjection.h"

bool RenderTextureSet::isFree() const {
    for (const auto& m : materials)
        if (!m.expired()) return false;
    return true;
}

bool RenderTextureSet::IsBoundTo(const std::vector<std::shared_ptr<engine::Material>>& list) const {
    if (list.empty() || materials.size() != list.size()) return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i] || materials[i].lock() != list[i]) return false;
    return true;
}

const std::shared_ptr<engine::Texture>& PaintDecal::DefaultSplat() {
    static const std::shared_ptr<engine::Texture> splat = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<engine::Texture>(kSize, kSize);
        t->name = "CreamSplat";
        t->filterMode = engine::FilterMode::Point;
        // A round blob with lobes and two drops flung off, soft at the edge.
        struct Blob {
            float x, y, r;
        };
        std::vector<Blob> blobs = {{0.0f, 0.0f, 0.58f}};
        for (int i = 0; i < 7; ++i) {
            const float a =
                std::numbers::pi_v<float> * 2.0f * (static_cast<float>(i) + 0.3f * (i % 3)) / 7.0f;
            const float d = 0.5f + 0.08f * static_cast<float>(i % 2);
            blobs.push_back({std::cos(a) * d, std::sin(a) * d, 0.2f + 0.04f * static_cast<float>(i % 3)});
        }
        blobs.push_back({0.82f, 0.38f, 0.08f});
        blobs.push_back({-0.55f, -0.8f, 0.07f});
        const float pixel = 2.0f / kSize;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float px = (x + 0.5f) * pixel - 1.0f, py = (y + 0.5f) * pixel - 1.0f;
                float d = 1e9f;
                for (const Blob& b : blobs) d = std::min(d, std::hypot(px - b.x, py - b.y) - b.r);
                const float a = std::clamp(0.5f - d / (pixel * 1.5f), 0.0f, 1.0f);
                // A slightly darker rim and a highlight, so pale cream still reads on pale skin.
                const float rim = std::clamp(-d / (pixel * 2.0f), 0.0f, 1.0f);
                const float shine = std::hypot(px + 0.22f, py - 0.25f) < 0.13f ? 1.0f : 0.0f;
                const float shade = 0.82f + 0.18f * rim;
                const float r = shade + (1.0f - shade) * shine;
                t->SetPixel(x, y, engine::Color(r, r * 0.97f + 0.03f * shine, r * 0.94f + 0.06f * shine, a));
            }
        return t;
    }();
    return splat;
}

void PaintDecal::Awake() {
    if (!_projector) _projector = sceneObject().GetComponentInChildren<engine::Projector>(true);
}

void PaintDecal::Start() {
    EnsureTextures();
}

void PaintDecal::EnsureTextures() {
    if (!clearMap)
        clearMap =
            std::make_shared<engine::Texture>(1, 1, engine::TextureFormat::RGBA32, engine::Color(0.0f));
    if (!_camera_render_texture) {
        // Its size never changes after this: the copies rely on matching sizes.
        _camera_render_texture = GetClearRT(nullptr, engine::TextureFormat::ARGB1555);
        _dirty[2] = _dirty[3] = -1;
    }
}

std::shared_ptr<engine::RenderTexture> PaintDecal::GetClearRT(std::shared_ptr<engine::RenderTexture> rt,
                                                              engine::TextureFormat format) {
    if (!clearMap) EnsureTextures();
    const int size = std::max(1, _resolution);
    if (!rt) rt = std::make_shared<engine::RenderTexture>(size, size, 0, format);
    rt->CopyFrom(*clearMap);
    return rt;
}

void PaintDecal::SetDecalMaterial(std::shared_ptr<engine::Material> decal_material) {
    if (engine::Projector* projector = _projector.get()) projector->material = std::move(decal_material);
}

void PaintDecal::SetProjector() {
    engine::Projector* projector = _projector.get();
    if (!projector) return;
    projector->orthographic = true;
    projector->orthographicSize = _decal_size;
}

int PaintDecal::__PaintDecal(engine::MeshRenderer* renderer) {
    engine::Projector* projector = _projector.get();
    if (!projector || !projector->material || !renderer) return 0;
    sceneObject().SetActive(true);
    const int pixels = ProjectDecal(renderer, textureToPaintTo, true);
    sceneObject().SetActive(false);
    return pixels;
}

int PaintDecal::__PaintDecal(engine::SceneObject* body) {
    engine::Projector* projector = _projector.get();
    if (!projector || !projector->material || !body) return 0;
    SetProjector();
    std::vector<engine::MeshRenderer*> renderers;
    body->GetComponentsInChildren<engine::MeshRenderer>(renderers);
    std::vector<std::pair<engine::MeshRenderer*, float>> reached;
    float nearest = std::numeric_limits<float>::max();
    for (engine::MeshRenderer* r : renderers) {
        float depth = 0.0f;
        if (!Reaches(*r, depth)) continue;
        reached.emplace_back(r, depth);
        nearest = std::min(nearest, depth);
    }
    sceneObject().SetActive(true);
    int pixels = 0;
    for (const auto& [renderer, depth] : reached)
        if (depth <= nearest + _depth_reach) pixels += ProjectDecal(renderer, textureToPaintTo, true);
    sceneObject().SetActive(false);
    return pixels;
}

// Whether the renderer's bounds fall in the projector's box, and how far along
// the projection its nearest corner lies.
bool PaintDecal::Reaches(const engine::MeshRenderer& renderer, float& depth) const {
    const engine::Projector* projector = _projector.get();
    if (!projector || !renderer.mesh || renderer.materials.empty() || !renderer.isActiveAndEnabled())
        return false;
    if ((target_layer & (1u << (renderer.sceneObject().layer() & 31))) == 0) return false;
    const engine::Bounds b = renderer.worldBounds();
    const engine::Vec3 size = b.size();
    if (std::max({size.x, size.y, size.z}) < _min_part_size) return false;
    const engine::Mat4 clip = projector->viewProjectionMatrix();
    const engine::Vec3 origin = projector->transform().position();
    const engine::Vec3 forward = projector->transform().forward();
    engine::Vec2 lo(1e9f), hi(-1e9f);
    float nearD = 1e9f, farD = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                  (i & 4) ? b.max.z : b.min.z);
        const engine::Vec4 c = clip * engine::Vec4(corner, 1.0f);
        const engine::Vec2 ndc = engine::Vec2(c) / (std::abs(c.w) < 1e-8f ? 1e-8f : c.w);
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
        const float d = glm::dot(corner - origin, forward);
        nearD = std::min(nearD, d);
        farD = std::max(farD, d);
    }
    if (lo.x > 1.0f || hi.x < -1.0f || lo.y > 1.0f || hi.y < -1.0f) return false;
    if (farD < projector->nearClipPlane || nearD > projector->farClipPlane) return false;
    depth = std::max(nearD, projector->nearClipPlane);
    return true;
}

RenderTextureSet& PaintDecal::EntryFor(const std::vector<std::shared_ptr<engine::Material>>& materials) {
    RenderTextureSet* free = nullptr;
    for (RenderTextureSet& entry : _render_texture_table) {
        if (entry.IsBoundTo(materials)) return entry;
        if (!free && entry.isFree()) free = &entry;
    }
    if (!free) {
        _render_texture_table.emplace_back();
        free = &_render_texture_table.back();
    }
    free->rt = GetClearRT(std::move(free->rt));
    free->materials.assign(materials.begin(), materials.end());
    return *free;
}

int PaintDecal::ProjectDecal(engine::MeshRenderer* renderer, const std::string& texture_propety,
                             bool is_detail) {
    engine::Projector* projector = _projector.get();
    if (!projector || !projector->material || !renderer || renderer->materials.empty()) return 0;
    EnsureTextures();
    SetProjector();
    engine::RenderTexture& camera = *_camera_render_texture;

    // Clear what the previous projection left.
    if (_dirty[2] >= _dirty[0] && _dirty[3] >= _dirty[1]) {
        uint8_t* pixels = camera.mutablePixels();
        const size_t row = static_cast<size_t>(camera.width()) * 4;
        for (int y = _dirty[1]; y <= _dirty[3]; ++y)
            std::memset(pixels + y * row + static_cast<size_t>(_dirty[0]) * 4, 0,
                        static_cast<size_t>(_dirty[2] - _dirty[0] + 1) * 4);
        _dirty[2] = _dirty[3] = -1;
    }

    const engine::Material& paint = *projector->material;
    const std::shared_ptr<engine::Texture> picture = paint.mainTexture();
    const engine::Texture& image = picture ? *picture : *DefaultSplat();
    if (engine::ProjectIntoTextureSpace(*projector, image, *renderer, camera, paint.color()) <= 0) return 0;

    // Where the projection landed in the part's texture.
    const int w = camera.width(), h = camera.height();
    const uint8_t* src = camera.pixels();
    int x0 = w, y0 = h, x1 = -1, y1 = -1, kept = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3]) {
                ++kept;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return 0;  // everything painted was too faint for the camera texture's one bit of alpha
    _dirty[0] = x0;
    _dirty[1] = y0;
    _dirty[2] = x1;
    _dirty[3] = y1;

    RenderTextureSet& entry = EntryFor(renderer->materials);
    DrawTexture(*entry.rt, is_detail);
    for (const auto& material : renderer->materials)
        if (material) material->SetTexture(texture_propety, entry.rt);
    world().events().Emit("paint", {{"object", renderer->sceneObject().path()}, {"pixels", kept}});
    return kept;
}

void PaintDecal::DrawTexture(engine::RenderTexture& result, bool is_detail) {
    EnsureTextures();
    const engine::RenderTexture& camera = *_camera_render_texture;
    static constexpr std::array<std::array<int, 2>, 4> kDetail = {{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    static constexpr std::array<std::array<int, 2>, 1> kPlain = {{{0, 0}}};
    const std::array<int, 2>* offsets = is_detail ? kDetail.data() : kPlain.data();
    const size_t count = is_detail ? kDetail.size() : kPlain.size();
    const int w = camera.width(), h = camera.height();
    if (result.width() != w || result.height() != h) {
        // Sizes that differ: stretch the picture over the whole target.
        const engine::Mat4 matrix = engine::RenderTexture::PixelMatrix(
            static_cast<float>(result.width()), static_cast<float>(result.height()), true);
        for (size_t i = 0; i < count; ++i)
            result.DrawTexture(
                engine::Rect{static_cast<float>(offsets[i][0]), static_cast<float>(offsets[i][1]),
                             static_cast<float>(result.width()), static_cast<float>(result.height())},
                camera, matrix);
        return;
    }
    if (_dirty[2] < _dirty[0] || _dirty[3] < _dirty[1]) return;
    // Each copy is the picture moved by its offset, blended over what is there.
    const uint8_t* src = camera.pixels();
    uint8_t* dst = result.mutablePixels();
    for (size_t i = 0; i < count; ++i) {
        const int dx = offsets[i][0], dy = offsets[i][1];
        const int ya = std::max(0, _dirty[1] + dy), yb = std::min(h - 1, _dirty[3] + dy);
        const int xa = std::max(0, _dirty[0] + dx), xb = std::min(w - 1, _dirty[2] + dx);
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x) {
                const uint8_t* s = src + (static_cast<size_t>(y - dy) * w + (x - dx)) * 4;
                const unsigned a = s[3];
                if (!a) continue;
                uint8_t* d = dst + (static_cast<size_t>(y) * w + x) * 4;
                if (a == 255) {
                    std::memcpy(d, s, 4);
                    continue;
                }
                // Straight alpha "over", as the projection blends.
                const unsigned below = d[3] * (255 - a) / 255;
                const unsigned out = a + below;
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<uint8_t>((s[c] * a + d[c] * below + out / 2) / out);
                d[3] = static_cast<uint8_t>(out);
            }
    }
}

void PaintDecal::ResetRenderTexture() {
    for (RenderTextureSet& entry : _render_texture_table) {
        for (const auto& weak : entry.materials)
            if (auto material = weak.lock()) material->SetTexture("_DecalTex", nullptr);
        entry.materials.clear();
    }
}
