/*
 * Projects a splat onto the parts of a struck body and accumulates it in that body's paint atlas.
 * A hit on a body first picks the parts the projector reaches, then ProjectDecal handles them one
 * at a time: Project draws the splat into the camera texture and records the touched rectangle in
 * _dirty, DrawTexture blends that rectangle into the part's square, and the part's materials are
 * pointed at the square. The camera texture and _dirty are shared between those steps, so a part
 * has to be projected and drawn before the next one is projected.
 */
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

// An entry with an owner but no materials also counts as free, since the loop finds none alive. A
// freshly claimed entry is therefore held only once ProjectDecal has recorded a part's materials
// in it.
bool RenderTextureSet::isFree() const {
    if (!owner) return true;
    for (const auto& m : materials)
        if (!m.expired()) return false;
    return true;
}

const RenderTextureSet::Part* RenderTextureSet::PartFor(
    const std::vector<std::shared_ptr<engine::Material>>& list) const {
    if (list.empty()) return nullptr;
    for (const Part& part : parts) {
        if (part.materials.size() != list.size()) continue;
        bool same = true;
        // A material that has been destroyed locks to null and so cannot match a live one; such a
        // part's square is not handed to a newcomer.
        for (size_t i = 0; i < list.size() && same; ++i) same = list[i] && part.materials[i].lock() == list[i];
        if (same) return &part;
    }
    return nullptr;
}

// Counts the textures of freed entries too, because these are kept for reuse. One 256 pixel RGBA
// atlas at four bytes a pixel adds 262144.
size_t PaintDecal::TextureBytes() {
    size_t bytes = 0;
    for (const RenderTextureSet& entry : _render_texture_table)
        if (entry.rt)
            bytes += static_cast<size_t>(entry.rt->width()) * entry.rt->height() * entry.rt->bytesPerPixel();
    return bytes;
}

const std::shared_ptr<engine::Texture>& PaintDecal::DefaultSplat() {
    static const std::shared_ptr<engine::Texture> splat = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<engine::Texture>(kSize, kSize);
        t->name = "CreamSplat";
        // A round blob with lobes and two drops flung off, soft at the edge.
        struct Blob {
            float x, y, r;
        };
        std::vector<Blob> blobs = {{0.0f, 0.0f, 0.58f}};
        for (int i = 0; i < 7; ++i) {
            // Seven lobes go round the blob, with the index remainders varying their angle,
            // distance and size so the outline looks uneven. The farthest reaches 0.58 + 0.28 =
            // 0.86, which stays inside the picture's -1 to 1 range.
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
                // Coverage is one half on the edge and goes from full to none over 1.5 pixels,
                // centred there.
                const float a = std::clamp(0.5f - d / (pixel * 1.5f), 0.0f, 1.0f);
                // A darker rim, so pale cream still reads on pale skin, and a highlight.
                const float rim = std::clamp(-d / (pixel * 3.5f), 0.0f, 1.0f);
                const float shine = std::hypot(px + 0.22f, py - 0.25f) < 0.13f ? 1.0f : 0.0f;
                // Brightness climbs from 0.72 at the edge to 1 at 3.5 pixels inside; the square
                // root makes most of that climb happen close to the rim.
                const float shade = 0.72f + 0.28f * std::sqrt(rim);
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
    // Has to exist before the camera texture is made: GetClearRT copies from it, and calls back
    // here when it is missing.
    if (!clearMap)
        clearMap =
            std::make_shared<engine::Texture>(1, 1, engine::TextureFormat::RGBA32, engine::Color(0.0f));
    if (!_camera_render_texture) {
        // As big as the largest square of an atlas; its size never changes after
        // this. Full alpha: the soft edge of the splat is what the body shader
        // sharpens into a smooth one.
        _camera_render_texture = GetClearRT(nullptr, engine::TextureFormat::RGBA32, std::max(1, _resolution / 2));
        // A maximum below the minimum marks the rectangle as empty, so there is nothing to clear
        // or copy yet.
        _dirty[2] = _dirty[3] = -1;
    }
}

std::shared_ptr<engine::RenderTexture> PaintDecal::GetClearRT(std::shared_ptr<engine::RenderTexture> rt,
                                                              engine::TextureFormat format, int size) {
    if (!clearMap) EnsureTextures();
    // The size matters only when a texture has to be made; one passed in keeps its own size and is
    // just wiped.
    if (size <= 0) size = std::max(1, _resolution);
    if (!rt) rt = std::make_shared<engine::RenderTexture>(size, size, 0, format);
    rt->CopyFrom(*clearMap);
    return rt;
}

void PaintDecal::SetDecalMaterial(std::shared_ptr<engine::Material> decal_material) {
    // Without a projector the material is dropped, and the paint calls return 0 until a projector
    // with a material is present.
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
    // The node is active just for the projection and is left inactive afterwards, whatever its
    // state was before.
    sceneObject().SetActive(true);
    const int pixels = ProjectDecal(renderer, textureToPaintTo, true, &renderer->sceneObject());
    sceneObject().SetActive(false);
    return pixels;
}

int PaintDecal::__PaintDecal(engine::SceneObject* body) {
    engine::Projector* projector = _projector.get();
    if (!projector || !projector->material || !body) return 0;
    // Must come before Reaches, which tests the parts against the projector's view box.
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
    // A second pass is needed because the nearest depth is known only after all parts have been
    // tested. With the nearest at 1.0 and a reach of 0.3, a part at 1.25 is painted and one at 1.4
    // is not.
    for (const auto& [renderer, depth] : reached)
        if (depth <= nearest + _depth_reach) pixels += ProjectDecal(renderer, textureToPaintTo, true, body);
    sceneObject().SetActive(false);
    return pixels;
}

// Whether the renderer's bounds fall in the projector's box, and how far along
// the projection its nearest corner lies.
bool PaintDecal::Reaches(const engine::MeshRenderer& renderer, float& depth) const {
    const engine::Projector* projector = _projector.get();
    if (!projector || !renderer.mesh || renderer.materials.empty() || !renderer.isActiveAndEnabled())
        return false;
    // One bit per layer: a renderer on layer 3 passes when the mask contains 8.
    if ((target_layer & (1u << (renderer.sceneObject().layer() & 31))) == 0) return false;
    const engine::Bounds b = renderer.worldBounds();
    const engine::Vec3 size = b.size();
    if (std::max({size.x, size.y, size.z}) < _min_part_size) return false;
    const engine::Mat4 clip = projector->viewProjectionMatrix();
    const engine::Vec3 origin = projector->transform().position();
    const engine::Vec3 forward = projector->transform().forward();
    engine::Vec2 lo(1e9f), hi(-1e9f);
    float nearD = 1e9f, farD = -1e9f;
    // The three low bits of i choose min or max on x, y and z, which visits all eight corners of
    // the box.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                  (i & 4) ? b.max.z : b.min.z);
        const engine::Vec4 c = clip * engine::Vec4(corner, 1.0f);
        // Keeps the division finite when w is practically zero.
        const engine::Vec2 ndc = engine::Vec2(c) / (std::abs(c.w) < 1e-8f ? 1e-8f : c.w);
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
        const float d = glm::dot(corner - origin, forward);
        nearD = std::min(nearD, d);
        farD = std::max(farD, d);
    }
    // Compares the rectangle around the projected corners, not the mesh itself, so a part can pass
    // here and still receive no pixels; Project settles that.
    if (lo.x > 1.0f || hi.x < -1.0f || lo.y > 1.0f || hi.y < -1.0f) return false;
    if (farD < projector->nearClipPlane || nearD > projector->farClipPlane) return false;
    // A box that begins behind the near plane counts as starting on it. Otherwise a large part
    // around the projector could report a negative depth and push the real first surface out of
    // _depth_reach.
    depth = std::max(nearD, projector->nearClipPlane);
    return true;
}

// Returns the owner's live entry, or claims the first free one, or adds one. The reference points
// into the shared vector, so it must not be kept across a call that may grow the table.
RenderTextureSet& PaintDecal::EntryFor(engine::SceneObject& owner) {
    RenderTextureSet* free = nullptr;
    for (RenderTextureSet& entry : _render_texture_table) {
        if (entry.owner == &owner && !entry.isFree()) return entry;
        if (!free && entry.isFree()) free = &entry;
    }
    if (!free) {
        _render_texture_table.emplace_back();
        free = &_render_texture_table.back();
    }
    const int edge = std::max(8, _resolution);
    // Pies may differ in _resolution, so a reused texture of another width is dropped and made
    // anew.
    if (free->rt && free->rt->width() != edge) free->rt.reset();
    free->rt = GetClearRT(std::move(free->rt), engine::TextureFormat::RGBA32, edge);
    free->owner = &owner;
    free->materials.clear();
    free->parts.clear();
    // The smallest square is an eighth of the edge, the same fraction SquareFor gives to small
    // parts: 32 pixels in an atlas of 256.
    free->layout = PaintAtlas(edge, edge / 8);
    return *free;
}

int PaintDecal::SquareFor(const engine::MeshRenderer& renderer) const {
    const engine::Vec3 size = renderer.worldBounds().size();
    const float across = std::max({size.x, size.y, size.z});
    const int edge = std::max(8, _resolution);
    // With an atlas of 256 and a large size of 0.4, a part 0.5 across gets 128 pixels, one 0.25
    // across 64, and one 0.18 across 32.
    if (across >= _large_part_size) return edge / 2;
    if (across >= _large_part_size * 0.5f) return edge / 4;
    return edge / 8;
}

int PaintDecal::Project(const engine::MeshRenderer& renderer, int size) {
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
    const engine::Material& paint = *_projector->material;
    const std::shared_ptr<engine::Texture> picture = paint.mainTexture();
    const engine::Texture& image = picture ? *picture : *DefaultSplat();
    // A pixel of border round the part's coordinates: filtering at the square's edge reads
    // only its own border, never a neighbour's paint, and the spread copy fills it.
    const float inner = static_cast<float>(size - 2);
    if (engine::ProjectIntoTextureSpace(*_projector, image, renderer, camera, paint.color(),
                                        engine::Vec4(1.0f, 1.0f, inner, inner)) <= 0)
        return 0;
    // Where the projection landed in the square.
    const int w = camera.width();
    const uint8_t* src = camera.pixels();
    // Starts inverted, so the first painted pixel sets all four sides and an x1 still at -1 means
    // that none was found.
    int x0 = size, y0 = size, x1 = -1, y1 = -1, kept = 0;
    for (int y = 0; y < size; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < size; ++x)
            if (row[x * 4 + 3]) {
                ++kept;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return 0;
    _dirty[0] = x0;
    _dirty[1] = y0;
    _dirty[2] = x1;
    _dirty[3] = y1;
    return kept;
}

// Projects first and claims space afterwards, so a projection that misses takes neither a table
// entry nor a square. Returns 0 when nothing was painted, otherwise the pixel count of the
// projection before DrawTexture spreads it.
int PaintDecal::ProjectDecal(engine::MeshRenderer* renderer, const std::string& texture_propety, bool is_detail,
                             engine::SceneObject* owner) {
    engine::Projector* projector = _projector.get();
    if (!projector || !projector->material || !renderer || renderer->materials.empty()) return 0;
    EnsureTextures();
    SetProjector();

    // The part's square: the one it already has, or the size its bounds ask for.
    if (!owner) owner = &renderer->sceneObject();
    RenderTextureSet* entry = nullptr;
    const RenderTextureSet::Part* part = nullptr;
    for (RenderTextureSet& e : _render_texture_table)
        if (e.owner == owner && !e.isFree()) {
            entry = &e;
            part = e.PartFor(renderer->materials);
            break;
        }
    const int largest = _camera_render_texture->width();
    // The camera texture keeps its first size even if _resolution is raised later, so the
    // projection is capped to what it can hold.
    int size = std::min(part ? part->square.size : SquareFor(*renderer), largest);
    int kept = Project(*renderer, size);
    if (kept <= 0) return 0;

    if (!entry) entry = &EntryFor(*owner);
    if (!part) {
        const std::optional<PaintSquare> square = entry->layout.Take(size);
        if (!square) return 0;  // the atlas is full: this part stays clean, the rest keeps its paint
        if (square->size != size) {
            // Only a smaller square was left: project again at its size.
            size = square->size;
            // The pixels and _dirty from the first projection belong to the larger size and would
            // not fit this square.
            kept = Project(*renderer, size);
        }
        RenderTextureSet::Part added;
        added.materials.assign(renderer->materials.begin(), renderer->materials.end());
        added.square = *square;
        entry->parts.push_back(std::move(added));
        // The entry's flat list is what isFree and ResetRenderTexture go through, so it must grow
        // together with the part's own list.
        entry->materials.insert(entry->materials.end(), renderer->materials.begin(), renderer->materials.end());
        // Taken after the push, which may have moved the earlier parts.
        part = &entry->parts.back();
        // At the smaller size the splat may miss every pixel; the part still keeps its square for
        // later hits.
        if (kept <= 0) return 0;
    }
    DrawTexture(*entry->rt, is_detail, part->square);
    const float edge = static_cast<float>(entry->rt->width());
    const float inner = static_cast<float>(size - 2) / edge;
    // Maps the part's 0 to 1 coordinates inside the one pixel border, as Project did. For a 64
    // pixel square at x 128 in an atlas of 256 the scale is 62/256 and the offset 129/256, so they
    // cover pixels 129 to 191.
    const engine::Vec4 st(inner, inner, (part->square.x + 1) / edge, (part->square.y + 1) / edge);
    for (const auto& material : renderer->materials)
        if (material) {
            material->SetTexture(texture_propety, entry->rt);
            material->SetVector(texture_propety + "_ST", st);
        }
    world().events().Emit("paint", {{"object", renderer->sceneObject().path()},
                                    {"pixels", kept},
                                    {"texture_bytes", static_cast<int>(TextureBytes())}});
    return kept;
}

void PaintDecal::DrawTexture(engine::RenderTexture& result, bool is_detail, PaintSquare square) {
    EnsureTextures();
    const engine::RenderTexture& camera = *_camera_render_texture;
    // The four diagonal copies together widen the painted area by a pixel on each side, which
    // carries colour into the square's border.
    static constexpr std::array<std::array<int, 2>, 4> kDetail = {{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    static constexpr std::array<std::array<int, 2>, 1> kPlain = {{{0, 0}}};
    const std::array<int, 2>* offsets = is_detail ? kDetail.data() : kPlain.data();
    const size_t count = is_detail ? kDetail.size() : kPlain.size();
    if (_dirty[2] < _dirty[0] || _dirty[3] < _dirty[1]) return;
    const int w = camera.width(), rw = result.width(), rh = result.height();
    // The square, clipped to the result and to what the camera texture holds.
    const int size = std::min(square.size, w);
    const int left = std::max(0, square.x), bottom = std::max(0, square.y);
    const int right = std::min(rw, square.x + size) - 1, top = std::min(rh, square.y + size) - 1;
    // Each copy is the picture moved by its offset, blended over what is there. The
    // camera texture holds straight colour; the result keeps it premultiplied.
    const uint8_t* src = camera.pixels();
    uint8_t* dst = result.mutablePixels();
    for (size_t i = 0; i < count; ++i) {
        const int dx = offsets[i][0], dy = offsets[i][1];
        // The moved rectangle is cut to the square, so a copy shifted left from column 0 cannot
        // spill into the neighbouring part's paint.
        const int ya = std::max(bottom, square.y + _dirty[1] + dy), yb = std::min(top, square.y + _dirty[3] + dy);
        const int xa = std::max(left, square.x + _dirty[0] + dx), xb = std::min(right, square.x + _dirty[2] + dx);
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x) {
                // Undoes both the square's position and the copy's offset to get back to the
                // camera texture's pixel.
                const uint8_t* s = src + (static_cast<size_t>(y - square.y - dy) * w + (x - square.x - dx)) * 4;
                const unsigned a = s[3];
                if (!a) continue;
                uint8_t* d = dst + (static_cast<size_t>(y) * rw + x) * 4;
                // Premultiplied "over".
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
                // Overlapping copies and repeated hits build coverage up without passing 255:
                // alpha 128 over an empty pixel gives 128, and again over that gives 128 + 64 =
                // 192. The added 127 rounds the division to nearest.
                d[3] = static_cast<uint8_t>(a + (d[3] * (255 - a) + 127) / 255);
            }
    }
}

// Takes the paint off the materials still alive and frees the entries. The textures stay in the
// table with their old pixels, and EntryFor wipes one and resets its layout when the entry is
// claimed again.
void PaintDecal::ResetRenderTexture() {
    for (RenderTextureSet& entry : _render_texture_table) {
        for (const auto& weak : entry.materials)
            if (auto material = weak.lock()) material->SetTexture("_DecalTex", nullptr);
        entry.materials.clear();
        entry.parts.clear();
        entry.owner.reset();
    }
}
