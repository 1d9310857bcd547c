#pragma once
// Triangle meshes. Bodies, pies and stages are built from the generated
// primitives; sizes follow the usual unit conventions (a unit box, a sphere of
// diameter 1, a capsule 2 tall, a plane 10 x 10, a quad 1 x 1 facing -z).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Disc, Quad };

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, clockwise seen from the front in world space
    // A round mesh's sides around its axis (its outline seen from the side is a polygon of as
    // many sides); 0 for a mesh that is not round.
    int roundSides = 0;
    // Coarser copies of the same shape, finest first, for drawing it small. They share the
    // texture coordinates, so paint lies on every one alike. The round primitives have them.
    std::vector<std::shared_ptr<Mesh>> coarser;

    // Call after editing vertices or indices, so the GPU copy is refreshed.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    Bounds bounds() const;
    // The centre and radius of a sphere round every vertex (kept until the mesh changes).
    Vec3 boundingCenter() const;
    float boundingRadius() const;

    // Shared unit-sized primitive meshes (never edit these; copy first).
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);

    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
    // Along y, total height including the two half-sphere caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // In the xz plane facing +y.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int divisions = 1);
    // In the xz plane facing +y (a pie crust, a coin).
    static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32);
    // In the xy plane facing -z, the way a camera behind it sees it.
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);

    // Appends another mesh transformed by a matrix (builds one mesh from several primitives).
    void Append(const Mesh& other, const Mat4& transform);

private:
    void UpdateBoundingSphere() const;

    uint64_t version_ = 1;
    mutable uint64_t sphereVersion_ = 0;
    mutable Vec3 sphereCenter_{0.0f};
    mutable float sphereRadius_ = 0.0f;
};

// The finest of `mesh` and its coarser copies whose outline, drawn `pixelRadius` pixels in
// radius, keeps within 0.75 of a pixel of the true curve; `mesh` itself when it has no copies.
const std::shared_ptr<Mesh>& DetailFor(const std::shared_ptr<Mesh>& mesh, float pixelRadius);

// Type names used by templates: "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Disc", "Quad".
const char* PrimitiveName(PrimitiveType type);
bool ParsePrimitive(const std::string& name, PrimitiveType& out);

}  // namespace engine
