/*
 * Checks the built-in primitive shapes and the appending of one mesh to another. Winding is tested
 * by crossing two edges of a triangle and comparing the result with the stored normals: a positive
 * dot product means the face points outward. The other tests compare bounds with expected sizes
 * and pin down which way the quad faces.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vec3;

TEST(Mesh, EveryPrimitiveWindsClockwiseFromOutside) {
    // Kinds are visited by number, so one numbered above 6 is not tested until this bound is
    // raised.
    for (int i = 0; i < 7; ++i) {
        const auto type = static_cast<PrimitiveType>(i);
        const Mesh& m = *Mesh::Primitive(type);
        ASSERT_FALSE(m.indices.empty()) << engine::PrimitiveName(type);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int wrong = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& c = m.vertices[m.indices[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Two corners can meet at a pole, which leaves no area and so no direction to judge.
            if (glm::length(face) < 1e-9f) continue;  // a pole's sliver
            wrong += glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f;
        }
        EXPECT_EQ(wrong, 0) << engine::PrimitiveName(type);
    }
}

TEST(Mesh, PrimitiveSizes) {
    // Sizes are full extents, not halves, and a flat shape has 0 along its normal.
    struct Case {
        PrimitiveType type;
        Vec3 size;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
        {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Disc, {1, 0, 1}},
        {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 size = Mesh::Primitive(c.type)->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << engine::PrimitiveName(c.type);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << engine::PrimitiveName(c.type);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << engine::PrimitiveName(c.type);
    }
}

TEST(Mesh, QuadFacesTheCameraBehindIt) {
    // Flat shadows and sprites rely on this: normal towards -z.
    for (const auto& v : Mesh::Primitive(PrimitiveType::Quad)->vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

TEST(Mesh, AppendingMirroredPartsKeepsFacesOutward) {
    Mesh body;
    // Scaling x by -1 mirrors the box, which reverses the winding of its triangles. Append has to
    // turn them back, or the cross product would point against the normal.
    body.Append(*Mesh::Box(), glm::scale(engine::Mat4(1.0f), Vec3(-1, 1, 1)));
    for (size_t t = 0; t < body.indices.size(); t += 3) {
        const auto& a = body.vertices[body.indices[t]];
        const auto& b = body.vertices[body.indices[t + 1]];
        const auto& c = body.vertices[body.indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
    }
}
