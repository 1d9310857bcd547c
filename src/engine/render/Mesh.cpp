/*
 * Generates the primitive meshes and picks how finely to draw them. Each generator lays out
 * vertices with outward normals, adds triangles in whatever order is handy, and ends in Finish,
 * which turns them the right way by those normals. Primitive builds one shared set on first use
 * and hangs coarser copies on the round shapes, from which DetailFor chooses by size on screen.
 * The bounding sphere is cached against the mesh's version, so edits to the vertices count only
 * after MarkChanged.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Our front faces wind clockwise seen from outside in the left-handed world,
// which is cross(b - a, c - a) pointing along the outward normal. Generators
// emit triangles in any order and this puts every one the right way round.
void FixWinding(Mesh& mesh) {
    // Writing the bound as i + 2 skips an incomplete last triangle and copes with an empty list,
    // where size() - 2 would wrap round.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        // Only the sign of the dot product matters, so the sum needs no normalising.
        const Vec3 n = a.normal + b.normal + c.normal;
        if (glm::dot(glm::cross(b.position - a.position, c.position - a.position), n) < 0.0f)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

// The corners must follow one another round the edge; the quad is split along a-c.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution about y from a profile of (radius, y, normal radius, normal y).
void Lathe(Mesh& mesh, const std::vector<std::array<float, 4>>& profile, int segments, float vFrom,
           float vTo) {
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        const auto& p = profile[r];
        // One vertex more than there are segments: the first and last share a position but have u
        // = 0 and u = 1. With a single shared vertex the last strip would squeeze the whole
        // texture in backwards.
        for (int s = 0; s <= segments; ++s) {
            // The texture seam runs down the back (-z): a body's front (+z) and the
            // cream painted on it lie in one piece of the texture.
            const float a = 2.0f * kPi * s / segments + kPi;
            // At s = 0 the angle is pi, giving x = 0, z = -1 (the back); halfway round it is 2 pi,
            // giving z = +1 at u = 0.5.
            const float cx = std::sin(a), cz = std::cos(a);
            Vertex v;
            v.position = {p[0] * cx, p[1], p[0] * cz};
            v.normal = glm::normalize(Vec3(p[2] * cx, p[3], p[2] * cz) + Vec3(1e-7f));
            // v rises evenly by row, not by height; the max keeps a single-row profile from
            // dividing by zero.
            v.uv = {static_cast<float>(s) / segments, vFrom + (vTo - vFrom) * r / std::max(1, rows - 1)};
            mesh.vertices.push_back(v);
        }
    }
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // Rows are segments + 1 apart: with 24 segments, r = 1 and s = 0 give base + 25, and
            // the vertex above it is base + 50.
            const uint32_t i0 = base + r * (segments + 1) + s;
            const uint32_t i1 = i0 + segments + 1;
            AddQuad(mesh, i0, i1, i1 + 1, i0 + 1);
        }
}

// A flat fan with vertices of its own, so its normals stay vertical and the rim of a cylinder
// keeps a hard edge. The texture's inscribed circle maps onto it.
void Cap(Mesh& mesh, float radius, float y, float ny, int segments) {
    const uint32_t center = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, ny, 0.0f}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * s / segments;
        mesh.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)},
                                 {0.0f, ny, 0.0f},
                                 {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (int s = 0; s < segments; ++s)
        mesh.indices.insert(mesh.indices.end(), {center, center + 1 + s, center + 2 + s});
}

// Call this last, once all vertices and triangles are in, because the winding is judged from both.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->name = name;
    FixWinding(*mesh);
    return mesh;
}

}  // namespace

void Mesh::UpdateBoundingSphere() const {
    // Versions start at 1 and the cached one at 0, so the first call always computes.
    if (sphereVersion_ == version_) return;
    sphereVersion_ = version_;
    const Bounds b = bounds();
    sphereCenter_ = b.center();
    // Measured from the centre of the box, so the sphere holds every vertex but need not be the
    // smallest that does.
    sphereRadius_ = 0.0f;
    for (const Vertex& v : vertices) sphereRadius_ = std::max(sphereRadius_, glm::length(v.position - sphereCenter_));
}

Vec3 Mesh::boundingCenter() const {
    UpdateBoundingSphere();
    return sphereCenter_;
}

float Mesh::boundingRadius() const {
    UpdateBoundingSphere();
    return sphereRadius_;
}

// Returns a reference to the argument or to an entry of its coarser list, so it lasts only as long
// as those do.
const std::shared_ptr<Mesh>& DetailFor(const std::shared_ptr<Mesh>& mesh, float pixelRadius) {
    constexpr float kOutlineError = 0.75f;  // pixels between a polygon's side and the true curve
    if (!mesh) return mesh;
    const std::shared_ptr<Mesh>* chosen = &mesh;
    for (const auto& copy : mesh->coarser) {
        if (!copy || copy->roundSides < 3) break;
        // The middle of a polygon's side lies r * (1 - cos(pi / n)) inside the circle. At 20
        // pixels, 16 sides miss by 0.38 and 12 by 0.68, but 8 by 1.52, so the 12-sided copy is
        // chosen. The error grows along the finest-first list, so the first failure can end the
        // search.
        const float error = pixelRadius * (1.0f - std::cos(kPi / static_cast<float>(copy->roundSides)));
        if (error > kOutlineError) break;
        chosen = &copy;
    }
    return *chosen;
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    Bounds b{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face has a cell of its own in a 3 x 2 layout of the texture (a little
    // inside it), so what is painted on one face stays on that face.
    int face = 0;
    for (const Vec3& n : normals) {
        // Face 4 (+z) lands in column 1, row 1, so its cell starts at (1/3, 1/2).
        const Vec2 cell(static_cast<float>(face % 3) / 3.0f, static_cast<float>(face / 3) / 2.0f);
        ++face;
        // Two axes spanning the face.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 w = glm::cross(n, u);
        const uint32_t base = static_cast<uint32_t>(m->vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            Vertex v;
            // The sum has -1 or 1 in each component, so multiplying by the half size puts the
            // corner right for any proportions.
            v.position = (n + u * c[0] + w * c[1]) * h;
            v.normal = n;
            // Runs from 0.03 to 0.97, so face 4 spans u from 0.343 to 0.657 and filtering at its
            // border stays off the neighbours.
            const Vec2 inCell(c[0] * 0.47f + 0.5f, c[1] * 0.47f + 0.5f);
            v.uv = cell + inCell * Vec2(1.0f / 3.0f, 0.5f);
            m->vertices.push_back(v);
        }
        AddQuad(*m, base, base + 1, base + 2, base + 3);
    }
    return Finish(m, "Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<std::array<float, 4>> profile;
    // The pole rows have next to no radius, but keep a vertex per segment so each has its own u.
    for (int r = 0; r <= rings; ++r) {
        const float a = kPi * r / rings;  // from the bottom pole up
        const float s = std::sin(a), c = -std::cos(a);
        profile.push_back({radius * s, radius * c, s, c});
    }
    Lathe(*m, profile, segments, 0.0f, 1.0f);
    m->roundSides = segments;
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    // Half the length of the straight part: 0.5 for the default 2 tall, radius 0.5. A height below
    // two radii gives 0, a plain sphere taller than asked for.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int capRings = std::max(2, segments / 4);  // as fine from pole to side as round the axis
    std::vector<std::array<float, 4>> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float a = 0.5f * kPi * r / capRings;
        profile.push_back({radius * std::sin(a), -half - radius * std::cos(a), std::sin(a), -std::cos(a)});
    }
    // Starts with a second ring of full radius at +half; the strip Lathe lays between it and the
    // last ring at -half is the straight side.
    for (int r = 0; r <= capRings; ++r) {
        const float a = 0.5f * kPi * r / capRings;
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    Lathe(*m, profile, segments, 0.0f, 1.0f);
    m->roundSides = segments;
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // Two rings with level normals make the side; the caps add rims of their own.
    Lathe(*m, {{radius, -h, 1.0f, 0.0f}, {radius, h, 1.0f, 0.0f}}, segments, 0.0f, 1.0f);
    Cap(*m, radius, h, 1.0f, segments);
    Cap(*m, radius, -h, -1.0f, segments);
    m->roundSides = segments;
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int divisions) {
    auto m = std::make_shared<Mesh>();
    divisions = std::max(1, divisions);
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            const float u = static_cast<float>(x) / divisions, v = static_cast<float>(z) / divisions;
            m->vertices.push_back({{(u - 0.5f) * size, 0.0f, (v - 0.5f) * size}, {0, 1, 0}, {u, v}});
        }
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            // Rows are divisions + 1 vertices apart; a single division gives the quad 0, 1, 3, 2.
            const uint32_t i = z * (divisions + 1) + x;
            AddQuad(*m, i, i + 1, i + divisions + 2, i + divisions + 1);
        }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    Cap(*m, radius, 0.0f, 1.0f, segments);
    m->roundSides = segments;
    return Finish(m, "Disc");
}

std::shared_ptr<Mesh> Mesh::Quad(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    m->vertices = {{{-h, -h, 0}, {0, 0, -1}, {0, 0}},
                   {{h, -h, 0}, {0, 0, -1}, {1, 0}},
                   {{h, h, 0}, {0, 0, -1}, {1, 1}},
                   {{-h, h, 0}, {0, 0, -1}, {0, 1}}};
    // As listed, these triangles face +z; FixWinding turns them into 0, 2, 1 and 0, 3, 2 to match
    // the -z normals.
    AddQuad(*m, 0, 1, 2, 3);
    return Finish(m, "Quad");
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    // The order must match PrimitiveType, whose value is the index below.
    static const std::array<std::shared_ptr<Mesh>, 7> shared = [] {
        std::array<std::shared_ptr<Mesh>, 7> made = {Box(), Sphere(), Capsule(), Cylinder(), Plane(), Disc(), Quad()};
        // A body's eyes and cheeks, or a whole crowd down the lane, are a few pixels across:
        // two thirds, half and a third of the sides draw them as round.
        made[1]->coarser = {Sphere(0.5f, 16, 8), Sphere(0.5f, 12, 6), Sphere(0.5f, 8, 4)};
        // Sizes repeat the defaults of the full mesh, or the shape would jump when DetailFor swaps
        // copies.
        made[2]->coarser = {Capsule(0.5f, 2.0f, 16), Capsule(0.5f, 2.0f, 12), Capsule(0.5f, 2.0f, 8)};
        made[3]->coarser = {Cylinder(0.5f, 2.0f, 16), Cylinder(0.5f, 2.0f, 12), Cylinder(0.5f, 2.0f, 8)};
        made[5]->coarser = {Disc(0.5f, 24), Disc(0.5f, 16), Disc(0.5f, 8)};
        return made;
    }();
    return shared[static_cast<size_t>(type)];
}

// The other mesh must not be this one, as vertices grows while the other's are read. roundSides
// and coarser are left as they were.
void Mesh::Append(const Mesh& other, const Mat4& transform) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals square to a surface scaled unevenly: stretching x by 2
    // turns (1, 1, 0) into (0.5, 1, 0) before normalising. The matrix must be invertible, so no
    // axis may be scaled to 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; undo that.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (const Vertex& v : other.vertices) {
        Vertex t = v;
        t.position = Vec3(transform * Vec4(v.position, 1.0f));
        t.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(t);
    }
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                       c = base + other.indices[i + 2];
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    }
    MarkChanged();
}

const char* PrimitiveName(PrimitiveType type) {
    static const char* names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Disc", "Quad"};
    return names[static_cast<int>(type)];
}

// Matches case exactly and leaves out untouched when nothing fits.
bool ParsePrimitive(const std::string& name, PrimitiveType& out) {
    // The count must follow PrimitiveType and the names array above.
    for (int i = 0; i < 7; ++i)
        if (name == PrimitiveName(static_cast<PrimitiveType>(i))) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    return false;
}

}  // namespace engine
