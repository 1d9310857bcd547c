// How canvas geometry is batched: which commands may be drawn without blending, and when one
// of them hides the whole screen.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::UiMesh;
using engine::UiVertex;
using engine::Vec2;

namespace {

// The colour channels are arbitrary; alpha and mode are the parts that decide whether a command
// counts as opaque.
UiVertex At(Vec2 p, float alpha = 1.0f, float mode = UiMesh::kTextured) {
    UiVertex v;
    v.position = p;
    v.color = Color(0.5f, 0.8f, 1.0f, alpha);
    v.mode = mode;
    return v;
}

// The corners go round the edge: lo, then the one above or below it at the same x, then hi, then
// the last. Two opposite corners are enough to describe an upright rectangle.
void AddRect(UiMesh& mesh, Vec2 lo, Vec2 hi, float alpha = 1.0f, float mode = UiMesh::kTextured) {
    mesh.AddQuad(At(lo, alpha, mode), At({lo.x, hi.y}, alpha, mode), At(hi, alpha, mode),
                 At({hi.x, lo.y}, alpha, mode));
}

// Each quad adds 6 indices, so eight quads make 48. Neighbours with the same state merge: the
// first two form one command of 12 starting at 0, the next two another starting at 12. The later
// solid quad does not rejoin the first command although its state is equal, because that would
// draw it beneath the quads in between.
TEST(UiMesh, CommandsSplitWhereOpacityOrModeChangesAndKeepTheirOrder) {
    const auto texture = std::make_shared<engine::Texture>(4, 4);
    UiMesh mesh;
    AddRect(mesh, {0, 0}, {10, 10});                          // solid: opaque
    AddRect(mesh, {0, 0}, {10, 10});                          // joins it
    AddRect(mesh, {0, 0}, {10, 10}, 0.5f);                    // see-through
    AddRect(mesh, {0, 0}, {10, 10}, 0.5f);                    // joins that
    AddRect(mesh, {0, 0}, {10, 10}, 1.0f, UiMesh::kRounded);  // smoothed edges blend, in a mode of their own
    AddRect(mesh, {0, 0}, {10, 10}, 1.0f, UiMesh::kText);     // so do glyphs
    AddRect(mesh, {0, 0}, {10, 10});                          // solid again
    // Vertices and mode stay as in the quad before; only the texture changes. That alone has to
    // start a new command and make it non-opaque, even at vertex alpha 1.
    mesh.Use(texture.get(), nullptr, false, {});
    AddRect(mesh, {0, 0}, {10, 10});  // a texture may hold alpha
    struct Expected {
        bool opaque;
        float mode;
        uint32_t firstIndex, indexCount;
    };
    const std::vector<Expected> expected = {{true, UiMesh::kTextured, 0, 12},  {false, UiMesh::kTextured, 12, 12},
                                            {false, UiMesh::kRounded, 24, 6},  {false, UiMesh::kText, 30, 6},
                                            {true, UiMesh::kTextured, 36, 6},  {false, UiMesh::kTextured, 42, 6}};
    // Stops the test on a wrong count, since the loop and the check on commands[5] index by the
    // expected size.
    ASSERT_EQ(mesh.commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(mesh.commands[i].opaque, expected[i].opaque) << i;
        EXPECT_EQ(mesh.commands[i].mode, expected[i].mode) << i;
        EXPECT_EQ(mesh.commands[i].firstIndex, expected[i].firstIndex) << i;
        EXPECT_EQ(mesh.commands[i].indexCount, expected[i].indexCount) << i;
    }
    EXPECT_EQ(mesh.commands[5].texture, texture.get());
}

// A wrong yes would hide something that should be seen, so the answer is yes only when one single
// quad proves it. Extra quads before it do no harm, and reaching past the screen is fine.
TEST(UiMesh, OnlyAnUprightOpaqueQuadOverTheWholeScreenCoversIt) {
    const Vec2 screen(720, 1280);
    struct Case {
        const char* what;
        std::function<void(UiMesh&)> build;
        bool covers;
    };
    const std::vector<Case> cases = {
        {"exactly the screen",
         [](UiMesh& m) {
             AddRect(m, {0, 0}, {720, 1280});
         },
         true},
        {"beyond the screen",
         [](UiMesh& m) {
             AddRect(m, {-50, -50}, {800, 1400});
         },
         true},
        {"after smaller pieces",
         [](UiMesh& m) {
             AddRect(m, {10, 10}, {20, 20}, 0.5f);
             AddRect(m, {0, 0}, {720, 1280});
         },
         true},
        {"a pixel short",
         [](UiMesh& m) {
             AddRect(m, {0, 0}, {719, 1280});
         },
         false},
        {"see-through",
         [](UiMesh& m) {
             // Even 0.99 lets a little through, so there is no tolerance on alpha.
             AddRect(m, {0, 0}, {720, 1280}, 0.99f);
         },
         false},
        {"rounded corners",
         [](UiMesh& m) {
             AddRect(m, {0, 0}, {720, 1280}, 1.0f, UiMesh::kRounded);
         },
         false},
        {"two halves",
         [](UiMesh& m) {
             // Together the halves fill the screen, but coverage is not added up across quads.
             AddRect(m, {0, 0}, {360, 1280});
             AddRect(m, {360, 0}, {720, 1280});
         },
         false},
        {"clipped",
         [](UiMesh& m) {
             // The third argument turns clipping on and the fourth is the clip rectangle: the quad
             // is big enough, but only 100 by 100 of it would be drawn.
             m.Use(nullptr, nullptr, true, engine::Rect{0, 0, 100, 100});
             AddRect(m, {0, 0}, {720, 1280});
         },
         false},
        {"a turned square around the screen",
         [](UiMesh& m) {
             // This diamond does contain the screen: it reaches 2360 from its centre (360, 640),
             // and a screen corner is only 360 + 640 = 1000 away along the axes. It is still
             // refused, because only upright quads are accepted.
             m.AddQuad(At({-2000, 640}), At({360, 3000}), At({2720, 640}), At({360, -2000}));
         },
         false},
        {"a triangle with a doubled corner",
         [](UiMesh& m) {
             // The corners span the full 720 by 1280, yet the area is a triangle that leaves the
             // corner at (720, 0) open. Comparing only the smallest and largest coordinates would
             // get this wrong.
             m.AddQuad(At({0, 0}), At({0, 1280}), At({720, 1280}), At({720, 1280}));
         },
         false},
        {"nothing", [](UiMesh&) {}, false},
    };
    for (const Case& c : cases) {
        UiMesh mesh;
        c.build(mesh);
        EXPECT_EQ(mesh.CoversScreen(screen), c.covers) << c.what;
    }
}

TEST(UiMesh, ASolidBackdropCoversTheScreenOnceFullyFadedIn) {
    UiWorld ui(720, 1280);
    auto* backdrop = ui.Rect("Backdrop", nullptr, {0, 0}, {0, 0}, {0, 0});
    // With a size of 0 by 0, anchors running from 0 to 1 make the rect fill its parent.
    backdrop->anchorMax = Vec2(1.0f);
    auto* image = backdrop->sceneObject().AddComponent<engine::Image>();
    image->color = Color(0.5f, 0.8f, 1.0f, 1.0f);
    auto* group = ui.root()->AddComponent<engine::CanvasGroup>();
    ui.Frame();
    // Nodes and mesh are collected afresh on each call, so the second check sees the new group
    // alpha without another frame in between.
    auto build = [&] {
        std::vector<engine::UiNode> nodes;
        engine::CollectCanvas(*ui.canvas, nodes);
        UiMesh mesh;
        for (const auto& n : nodes) n.graphic->Populate(mesh, n);
        return mesh;
    };
    EXPECT_TRUE(build().CoversScreen({720, 1280}));
    // The image's own alpha is still 1; the group's 0.5 has to reach the vertices for the quad to
    // stop counting as opaque.
    group->alpha = 0.5f;  // mid-fade the world behind still shows
    EXPECT_FALSE(build().CoversScreen({720, 1280}));
}

}  // namespace
