// World conventions on screen: +x right, +y up, +z forward (left-handed).
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// A portrait screen of 720 by 1280 puts the centre at (360, 640) and the aspect at 0.5625, numbers
// the tests below work from.
struct CameraWorld {
    engine::World world;
    engine::Camera* camera;
    CameraWorld() {
        world.MakeCurrent();
        world.input().SetScreenSize(720, 1280);
        camera = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    }
};

}  // namespace

TEST(Camera, AxesOnScreen) {
    struct Case {
        const char* name;
        Vec3 cameraEuler;
        Vec3 point;            // world point
        int expectX, expectY;  // sign of the offset from the screen centre
    };
    // With a yaw of 90 the camera looks along +x and its right is -z, so (2, 0, 10) lies 2 ahead
    // and 10 to the left. With a pitch of 30 its up axis leans forward to (0, 0.87, 0.5), so a
    // point 10 ahead on the ground comes out 5 above the view axis.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, {0, 0, 10}, 0, 0},
        {"right is right", {0, 0, 0}, {2, 0, 10}, 1, 0},
        {"up is up", {0, 0, 0}, {0, 2, 10}, 0, 1},
        {"yawed right, forward is on the left", {0, 90, 0}, {2, 0, 10}, -1, 0},
        {"pitched down, the ground ahead is above the middle", {30, 0, 0}, {0, 0, 10}, 0, 1},
    };
    for (const Case& c : cases) {
        CameraWorld w;
        w.camera->transform().setEulerAngles(c.cameraEuler);
        const Vec3 s = w.camera->WorldToScreenPoint(c.point);
        const float dx = s.x - 360.0f, dy = s.y - 640.0f;
        auto sign = [](float v) { return std::abs(v) < 0.5f ? 0 : v > 0 ? 1 : -1; };
        EXPECT_EQ(sign(dx), c.expectX) << c.name;
        EXPECT_EQ(sign(dy), c.expectY) << c.name;
    }
}

TEST(Camera, WorldToScreenRoundTrip) {
    for (bool ortho : {false, true}) {
        CameraWorld w;
        w.camera->orthographic = ortho;
        w.camera->orthographicSize = 4.0f;
        w.camera->fieldOfView = 50.0f;
        w.camera->transform().setPosition({1, 3, -6});
        w.camera->transform().setEulerAngles({20, -15, 5});
        for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1.5f, 0.5f, 2), Vec3(-2, 1, 4)}) {
            const Vec3 screen = w.camera->WorldToScreenPoint(p);
            // screen.z carries the depth that ScreenToWorldPoint needs to undo the projection; it
            // must be positive for a point in front.
            EXPECT_GT(screen.z, 0.0f);
            const Vec3 back = w.camera->ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << (ortho ? "ortho" : "perspective");
            // A ray through the screen point passes through the world point.
            const engine::Ray ray = w.camera->ScreenPointToRay(Vec2(screen));
            const Vec3 toP = p - ray.origin;
            // The cross product of two directions is zero when they are parallel. Measuring from
            // ray.origin works for both projections, as orthographic rays do not start from one
            // common point.
            EXPECT_NEAR(glm::length(glm::cross(glm::normalize(toP), ray.direction)), 0.0f, 1e-3f);
        }
    }
}

TEST(Camera, VerticalFieldOfViewAndOrthographicSizeSpanTheScreenHeight) {
    CameraWorld w;
    w.camera->fieldOfView = 90.0f;  // at distance 5 the view is 10 tall
    EXPECT_NEAR(w.camera->WorldToScreenPoint({0, 5, 5}).y, 1280.0f, 0.5f);
    w.camera->orthographic = true;
    w.camera->orthographicSize = 2.0f;
    // orthographicSize is half the view's height: 2 puts y = -2 on the bottom edge, and the half
    // width 2 * 720 / 1280 = 1.125 on the right one.
    EXPECT_NEAR(w.camera->WorldToScreenPoint({0, -2, 5}).y, 0.0f, 0.5f);
    EXPECT_NEAR(w.camera->WorldToScreenPoint({2 * 720.0f / 1280.0f, 0, 5}).x, 720.0f, 0.5f);
}

TEST(Camera, RenderTextureTargetSetsTheAspect) {
    CameraWorld w;
    w.camera->targetTexture = std::make_shared<engine::RenderTexture>(256, 128);
    // The aspect now comes from the texture, 256 / 128, and screen points are in its pixels, so
    // the centre is at x = 128 instead of 360.
    EXPECT_FLOAT_EQ(w.camera->aspect(), 2.0f);
    EXPECT_NEAR(w.camera->WorldToScreenPoint({0, 0, 3}).x, 128.0f, 1e-3f);
}

TEST(Camera, MainCameraAndDrawingOrder) {
    engine::World world;
    auto* a = world.CreateObject("Overlay")->AddComponent<engine::Camera>();
    a->depth = 5;
    auto* b = world.CreateObject("Game")->AddComponent<engine::Camera>();
    b->depth = -1;
    auto* rt = world.CreateObject("Paint")->AddComponent<engine::Camera>();
    rt->depth = -10;
    rt->targetTexture = std::make_shared<engine::RenderTexture>(8, 8);
    // The Paint camera has the lowest depth, -10, but is passed over because it draws into a
    // texture.
    EXPECT_EQ(engine::Camera::main(world), b);  // lowest-depth screen camera
    const auto all = engine::Camera::AllCameras(world);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], rt);
    EXPECT_EQ(all[2], a);
    auto* named = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    named->depth = 100;
    // The name Main Camera wins over depth, even at 100, but only while the object is active.
    EXPECT_EQ(engine::Camera::main(world), named);
    named->sceneObject().SetActive(false);
    EXPECT_EQ(engine::Camera::main(world), b);
}

TEST(Camera, LocateOnScreenProjectsSceneObjects) {
    CameraWorld w;
    auto* thing = w.world.CreateObject("Target");
    thing->transform().setPosition({0, 0, 10});
    auto point = engine::LocateOnScreen(*thing);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, 360, 0.01f);
    EXPECT_NEAR(point->y, 640, 0.01f);
    thing->transform().setPosition({0, 0, -10});  // behind the camera
    // Dividing by a negative depth would mirror the point back onto the screen, so no position is
    // given.
    EXPECT_FALSE(engine::LocateOnScreen(*thing));
}

#include "engine/render/Mesh.h"
#include "engine/render/ViewVolume.h"

// What the renderer leaves out and how finely it draws what it keeps.
TEST(ViewVolume, SpheresOutsideTheViewAreLeftOutAndFarOnesLookSmaller) {
    CameraWorld w;
    w.camera->fieldOfView = 60.0f;
    w.camera->farClipPlane = 100.0f;
    // At depth 10 the half height is 10 * tan(30) = 5.77 and the half width 5.77 * 0.5625 = 3.25.
    // The centre at 3.6 lies about 0.34 outside the slanted side plane, less than the radius 0.5;
    // the one at 3.9 lies about 0.62 outside.
    const engine::ViewVolume view(*w.camera, 1280.0f);
    struct Case {
        const char* name;
        Vec3 center;
        float radius;
        bool outside;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, false},
        {"behind", {0, 0, -10}, 0.5f, true},
        {"behind, reaching past the camera", {0, 0, -0.5f}, 1.0f, false},
        {"far off to the right", {40, 0, 10}, 0.5f, true},
        {"just past the right edge (3.25 at this depth), its rim inside", {3.6f, 0, 10}, 0.5f, false},
        {"past the right edge by more than its radius", {3.9f, 0, 10}, 0.5f, true},
        {"beyond the far plane", {0, 0, 120}, 1.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(view.Outside(c.center, c.radius), c.outside) << c.name;
    // A unit sphere 10 units ahead, under a 60 degree view 1280 pixels tall.
    EXPECT_NEAR(view.PixelRadius({0, 0, 10}, 1.0f), 640.0f / std::tan(glm::radians(30.0f)) / 10.0f, 0.1f);
    EXPECT_NEAR(view.PixelRadius({0, 0, 20}, 1.0f), view.PixelRadius({0, 0, 10}, 1.0f) / 2.0f, 0.1f);
    // Radius over depth would give about 2217 pixels here; the whole view height comes back
    // instead.
    EXPECT_EQ(view.PixelRadius({0, 0, 0.5f}, 1.0f), 1280.0f);  // the camera is inside it

    w.camera->orthographic = true;
    w.camera->orthographicSize = 5.0f;
    const engine::ViewVolume flat(*w.camera, 1280.0f);
    // 1280 pixels over a height of 10 units is 128 per unit, and distance does not change it.
    EXPECT_NEAR(flat.PixelRadius({0, 0, 10}, 1.0f), 128.0f, 0.01f);
    EXPECT_NEAR(flat.PixelRadius({0, 0, 50}, 1.0f), 128.0f, 0.01f);
    EXPECT_TRUE(flat.Outside({10, 0, 10}, 1.0f));
}

TEST(ViewVolume, RoundPrimitivesSeenSmallUseFewerSides) {
    using engine::Mesh;
    using engine::PrimitiveType;
    const auto& sphere = Mesh::Primitive(PrimitiveType::Sphere);
    struct Case {
        float pixelRadius;
        int sides;
    };
    // The coarsest copy whose outline stays within 0.75 pixels of the circle.
    const Case cases[] = {{400.0f, 24}, {80.0f, 24}, {30.0f, 16}, {20.0f, 12}, {5.0f, 8}, {0.0f, 8}};
    // With n sides the outline strays by radius * (1 - cos(pi / n)). At radius 20, 12 sides stray
    // 0.68 pixels and 8 stray 1.52, so 12 is chosen. At 400 even 24 sides stray 3.4, but there is
    // no finer mesh.
    for (const Case& c : cases) EXPECT_EQ(engine::DetailFor(sphere, c.pixelRadius)->roundSides, c.sides) << c.pixelRadius;
    // Every copy is the same shape at the same size, with fewer triangles each.
    size_t triangles = sphere->indices.size();
    for (const auto& copy : sphere->coarser) {
        EXPECT_LT(copy->indices.size(), triangles);
        // Each copy is compared with the one before, so the list must run from finer to coarser.
        triangles = copy->indices.size();
        EXPECT_NEAR(copy->boundingRadius(), sphere->boundingRadius(), 1e-4f);
    }
    for (PrimitiveType type : {PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Disc})
        EXPECT_LT(engine::DetailFor(Mesh::Primitive(type), 1.0f)->indices.size(), Mesh::Primitive(type)->indices.size());
    // Meshes without copies are drawn as they are.
    const auto& box = Mesh::Primitive(PrimitiveType::Box);
    EXPECT_EQ(engine::DetailFor(box, 1.0f), box);
    EXPECT_NEAR(box->boundingRadius(), std::sqrt(0.75f), 1e-4f);
}
