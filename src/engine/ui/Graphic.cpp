/*
 * Turns UI images into batched triangles. Populate takes a node's finished layout, works out its
 * tint, selects the draw state with Use, then hands vertices to AddQuad or AddFan. These go
 * through Target, which splits a command where opacity or shading mode changes. Use must come
 * before the geometry it applies to, because triangles join whichever command is last.
 * CoversScreen reads the mesh back and depends on the index order AddQuad writes.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiMesh::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

// Unclipped commands are compared without their clip rectangle, so a differing one doesn't break
// the batch. Texture and material are raw pointers and must outlive the commands.
void UiMesh::Use(const Texture* texture, const Material* material, bool clipped, const Rect& clip) {
    if (!commands.empty()) {
        UiDrawCommand& last = commands.back();
        if (last.texture == texture && last.material == material && last.clipped == clipped &&
            (!clipped || last.clip == clip))
            return;
        // A command that got no triangles is overwritten, which also returns its opacity and mode
        // to their defaults.
        if (last.indexCount == 0) {
            last = {texture, material, static_cast<uint32_t>(indices.size()), 0, clipped, clip};
            return;
        }
    }
    commands.push_back({texture, material, static_cast<uint32_t>(indices.size()), 0, clipped, clip});
}

// Must run before the new geometry is appended, since a split command takes the current index
// count as its start. The returned reference holds only until the command list grows.
UiDrawCommand& UiMesh::Target(const UiVertex* first, size_t count) {
    if (commands.empty()) Use(nullptr, nullptr, false, {});
    UiDrawCommand& current = commands.back();
    bool opaque = !current.texture && !current.material;
    for (size_t i = 0; i < count && opaque; ++i)
        opaque = first[i].mode == kTextured && first[i].color.a >= 1.0f;
    float mode = count > 0 ? first[0].mode : kMixed;
    for (size_t i = 1; i < count && mode != kMixed; ++i)
        if (first[i].mode != mode) mode = kMixed;
    if (current.opaque == opaque && current.mode == mode) return current;
    // An empty command can still take on the new traits; one with triangles is split. An opaque
    // quad and then a half-transparent one in the same state give a command over indices 0 to 5
    // and another from 6.
    if (current.indexCount == 0) {
        current.opaque = opaque;
        current.mode = mode;
        return current;
    }
    UiDrawCommand next = current;
    next.firstIndex = static_cast<uint32_t>(indices.size());
    next.indexCount = 0;
    next.opaque = opaque;
    next.mode = mode;
    commands.push_back(next);
    return commands.back();
}

void UiMesh::AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
    const UiVertex quad[] = {bl, tl, tr, br};
    UiDrawCommand& command = Target(quad, 4);
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
    // Both triangles start at the bottom-left vertex. CoversScreen recognises quads by this
    // pattern, so change the two together.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    command.indexCount += 6;
}

// Fewer than three points leave the mesh untouched. Five points give three triangles, nine
// indices, all sharing the first point.
void UiMesh::AddFan(const std::vector<UiVertex>& polygon) {
    if (polygon.size() < 3) return;
    UiDrawCommand& command = Target(polygon.data(), polygon.size());
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon.begin(), polygon.end());
    for (uint32_t i = 1; i + 1 < polygon.size(); ++i)
        indices.insert(indices.end(), {base, base + i, base + i + 1});
    command.indexCount += static_cast<uint32_t>(polygon.size() - 2) * 3;
}

bool UiMesh::CoversScreen(Vec2 size) const {
    for (const UiDrawCommand& command : commands) {
        if (!command.opaque || command.clipped) continue;
        // Quads are six indices over four vertices in a row; fans are checked the same way and
        // rarely pass.
        for (uint32_t i = command.firstIndex; i + 6 <= command.firstIndex + command.indexCount; i += 6) {
            const uint32_t base = indices[i];
            if (base + 4 > vertices.size() || indices[i + 3] != base || indices[i + 5] != base + 3) continue;
            Vec2 lo(1e30f), hi(-1e30f);
            for (uint32_t v = 0; v < 4; ++v) {
                lo = glm::min(lo, vertices[base + v].position);
                hi = glm::max(hi, vertices[base + v].position);
            }
            // Upright: the four vertices are the four corners of their bounds.
            unsigned corners = 0;
            for (uint32_t v = 0; v < 4; ++v) {
                const Vec2 p = vertices[base + v].position;
                if ((p.x != lo.x && p.x != hi.x) || (p.y != lo.y && p.y != hi.y)) break;
                // Bits 0 to 3 mean bottom-left, bottom-right, top-left and top-right. Exact
                // comparison works because the bounds were copied from these same values. A
                // zero-width quad sets two bits at most and so fails.
                corners |= 1u << ((p.x == hi.x ? 1 : 0) + (p.y == hi.y ? 2 : 0));
            }
            if (corners == 0xFu && lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= size.x && hi.y >= size.y)
                return true;
        }
    }
    return false;
}

RectTransform* Graphic::rectTransform() const {
    return sceneObject().GetComponent<RectTransform>();
}

void Graphic::Populate(UiMesh&, const UiNode&) const {}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Builds vertices of one rectangle-shaped graphic in its own space.
struct QuadBuilder {
    const NodeLayout& layout;
    Color color;
    Vec4 shape{0.0f};
    Vec2 center{0.0f};
    float pixelScale = 1.0f;
    float mode = UiMesh::kTextured;

    UiVertex At(const Vec2& p, const Vec2& uv) const {
        UiVertex v;
        v.position = Vec2(layout.toScreen * Vec4(p, 0.0f, 1.0f));
        v.uv = uv;
        v.color = color;
        v.shape = shape;
        // Measured in pixels along the node's own axes, like `shape`, so rounded corners turn with
        // a rotated node.
        v.local = (p - center) * pixelScale;
        v.mode = mode;
        return v;
    }
};

// Square root of the area scale, one number for both axes: stretching by 2 and 8 gives 4. The
// absolute value admits mirrored nodes.
float PixelScale(const NodeLayout& layout) {
    const Vec2 x(layout.toScreen[0]);
    const Vec2 y(layout.toScreen[1]);
    return std::sqrt(std::max(1e-12f, std::abs(x.x * y.y - x.y * y.x)));
}

// Checks the graphic's own object, then its direct parent, and stops at the first button. A button
// without a target tints only a graphic on its own object.
Color TintOf(const Graphic& graphic, const UiNode& node) {
    Color c = graphic.color;
    for (const SceneObject* o = &graphic.sceneObject(); o; o = o->parent()) {
        if (const Button* b = o->GetComponent<Button>()) {
            const Graphic* target = b->targetGraphic.get();
            if (target == &graphic || (!target && o == &graphic.sceneObject())) c *= b->stateTint();
            break;
        }
        if (o != &graphic.sceneObject()) break;  // only the own object's button or one naming this graphic
    }
    c.a *= node.alpha;
    return c;
}

// Point on the rectangle's edge in direction `angle` (radians, 0 = +x, counter-clockwise) from the centre.
Vec2 EdgePoint(const Rect& r, float angle) {
    const Vec2 c = r.center();
    const Vec2 d(std::cos(angle), std::sin(angle));
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // Distances along the ray to the side and to the top or bottom; the shorter wins. At 45
    // degrees in a 200 by 100 rectangle they are about 141 and 71, so the point lies 50 right and
    // 50 up.
    const float tx = std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

}  // namespace

void Image::Populate(UiMesh& mesh, const UiNode& node) const {
    Rect r = node.layout.rect;
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    Vec4 uv = sprite ? sprite->uv() : Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 &&
        r.height > 0) {
        const float aspect = sprite->rect.width / sprite->rect.height;
        const Vec2 c = r.center();
        if (r.width / r.height > aspect)
            r = {c.x - r.height * aspect * 0.5f, r.y, r.height * aspect, r.height};
        else
            r = {r.x, c.y - r.width / aspect * 0.5f, r.width, r.width / aspect};
    }
    QuadBuilder q{node.layout, TintOf(*this, node)};
    // Leaving before Use keeps invisible images from breaking a batch.
    if (q.color.a <= 0.0f) return;
    q.center = r.center();
    q.pixelScale = PixelScale(node.layout);
    if (cornerRadius > 0.0f || bottomEdge > 0.0f) {
        // The radius stops at half the short side: 50 in a 100 by 40 panel becomes 20.
        const float radius = std::min({cornerRadius, r.width * 0.5f, r.height * 0.5f});
        q.shape = Vec4(r.width * 0.5f, r.height * 0.5f, std::max(0.0f, radius), std::max(0.0f, bottomEdge)) *
                  q.pixelScale;
        q.mode = UiMesh::kRounded;
    }
    mesh.Use(texture, material.get(), node.clipped, node.clip);
    auto uvAt = [&](const Vec2& p) {
        // Coordinates follow the position within the whole rectangle, so a partial fill crops the
        // picture instead of squeezing it.
        const float fx = r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
        const float fy = r.height > 0 ? (p.y - r.y) / r.height : 0.0f;
        return Vec2(uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy);
    };
    auto quad = [&](const Rect& part) {
        const Vec2 p0 = part.min(), p1 = part.max();
        mesh.AddQuad(q.At(p0, uvAt(p0)), q.At({p0.x, p1.y}, uvAt({p0.x, p1.y})), q.At(p1, uvAt(p1)),
                     q.At({p1.x, p0.y}, uvAt({p1.x, p0.y})));
    };
    if (type == ImageType::Sliced && sprite && sprite->border != Vec4(0.0f)) {
        // Nine pieces: the corners keep their size (border pixels as canvas units), the edges stretch.
        const Vec4 b = sprite->border;  // left, bottom, right, top
        // Borders shrink when the rectangle can't hold them: 20 and 20 in a width of 30 scale by
        // 0.75 to 15 each, and the loop skips the empty middle column. The floor avoids dividing
        // by zero without borders.
        const float sx = std::min(1.0f, r.width / std::max(1e-3f, b.x + b.z));
        const float sy = std::min(1.0f, r.height / std::max(1e-3f, b.y + b.w));
        const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
        const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
        const float tw = sprite->texture ? static_cast<float>(sprite->texture->width()) : 1.0f;
        const float th = sprite->texture ? static_cast<float>(sprite->texture->height()) : 1.0f;
        const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
        const float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                mesh.AddQuad(q.At({xs[i], ys[j]}, {us[i], vs[j]}),
                             q.At({xs[i], ys[j + 1]}, {us[i], vs[j + 1]}),
                             q.At({xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}),
                             q.At({xs[i + 1], ys[j]}, {us[i + 1], vs[j]}));
            }
        return;
    }
    if (type != ImageType::Filled) {
        quad(r);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * amount;
        quad(fillOrigin == 1 ? Rect{r.x + r.width - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height});
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * amount;
        quad(fillOrigin == 1 ? Rect{r.x, r.y + r.height - h, r.width, h} : Rect{r.x, r.y, r.width, h});
        return;
    }
    // Radial: a fan from the centre, starting at the origin side and sweeping the amount.
    const float starts[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};  // bottom, right, top, left
    const float start = starts[std::clamp(fillOrigin, 0, 3)];
    // EdgePoint angles grow counter-clockwise, so clockwise is negative: a quarter from the bottom
    // runs from -90 to -180 degrees, ending at the left.
    const float sweep = 2.0f * kPi * amount * (fillClockwise ? -1.0f : 1.0f);
    std::vector<UiVertex> fan;
    // The centre has to come first: past half a turn the outline isn't convex, yet triangles from
    // the centre still stay inside the swept part.
    fan.push_back(q.At(r.center(), uvAt(r.center())));
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    for (int i = 0; i <= steps; ++i) {
        const Vec2 p = EdgePoint(r, start + sweep * i / steps);
        fan.push_back(q.At(p, uvAt(p)));
    }
    mesh.AddFan(fan);
}

void RawImage::Populate(UiMesh& mesh, const UiNode& node) const {
    const Rect& r = node.layout.rect;
    QuadBuilder q{node.layout, TintOf(*this, node)};
    if (q.color.a <= 0.0f) return;
    q.center = r.center();
    mesh.Use(texture ? texture.get() : nullptr, material.get(), node.clipped, node.clip);
    // A negative size in uvRect mirrors the picture: y 1 with height -1 puts v 1 at the bottom.
    const float u0 = uvRect.x, v0 = uvRect.y, u1 = uvRect.x + uvRect.width, v1 = uvRect.y + uvRect.height;
    mesh.AddQuad(q.At(r.min(), {u0, v0}), q.At({r.x, r.y + r.height}, {u0, v1}), q.At(r.max(), {u1, v1}),
                 q.At({r.x + r.width, r.y}, {u1, v0}));
}

}  // namespace engine
