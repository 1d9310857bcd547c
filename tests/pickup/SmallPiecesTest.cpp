/*
 * Checks a colour pulse whose target material is shared between arrows, and a shake routine that
 * offsets a node and then restores it.
 */
#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "framework/Co.h"
#include "game/pickup/Shake.h"
#include "game/pickup/TargetArrowSharedMaterialTween.h"

namespace {

engine::SceneObject* Arrow(PickupWorld& w, const std::string& name) {
    engine::SceneObject* arrow = w.world.CreateObject(name);
    engine::SceneObject* mesh = w.world.CreateObject("Mesh", arrow);
    auto* r = mesh->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    r->materials = {std::make_shared<engine::Material>("target_arrow"),
                    std::make_shared<engine::Material>("outline")};
    auto* pulse = arrow->AddComponent<TargetArrowSharedMaterialTween>();
    pulse->_from = {1, 0, 0, 1};
    pulse->_to = {1, 1, 0, 1};
    return arrow;
}

TEST(TargetArrowPulse, AllArrowsShareOneMaterialAndShowTheSameColour) {
    PickupWorld w;
    engine::SceneObject* a = Arrow(w, "ArrowA");
    engine::SceneObject* b = Arrow(w, "ArrowB");
    auto* ra = a->Find("Mesh")->GetComponent<engine::MeshRenderer>();
    auto* rb = b->Find("Mesh")->GetComponent<engine::MeshRenderer>();
    // No frame has run yet, so the separate materials made in Arrow must have been swapped for a
    // shared one while the arrows were being built.
    EXPECT_EQ(ra->materials[0], rb->materials[0]);
    EXPECT_NE(ra->materials[1], rb->materials[1]) << "only the named material is shared";
    a->GetComponent<TargetArrowSharedMaterialTween>()->UpdateValue(0.5f);
    // Halfway from red (1, 0, 0) to yellow (1, 1, 0) gives green 0.5. The value is set through
    // arrow a and read from b.
    EXPECT_EQ(rb->materials[0]->color(), engine::Color(1, 0.5f, 0, 1));
}

TEST(Shake, JigglesWithinItsRangeAndPutsTheNodeBack) {
    PickupWorld w;
    engine::SceneObject* sign = w.world.CreateObject("Sign");
    sign->transform().setLocalPosition({1, 2, 3});
    Kelvo::Routine shake = Kelvo::Co::Run(Shake::Play(&sign->transform(), 0.5f, 0.05f, {0.2f, 0.1f}));
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        w.Frame();
        const engine::Vec3 p = sign->transform().localPosition();
        // Offsets run from zero up to the range, on x and y only, so the rest position is a corner
        // of the allowed box and not its middle.
        EXPECT_GE(p.x, 1.0f);
        EXPECT_LE(p.x, 1.2f);
        EXPECT_GE(p.y, 2.0f);
        EXPECT_LE(p.y, 2.1f);
        EXPECT_EQ(p.z, 3.0f);
        moved = moved || p != engine::Vec3(1, 2, 3);
    }
    EXPECT_TRUE(moved);
    w.Frames(20);
    // Thirty frames in all make one second, by which time the routine must have ended with the
    // start position put back exactly.
    EXPECT_FALSE(Kelvo::Co::IsRun(shake));
    EXPECT_EQ(sign->transform().localPosition(), engine::Vec3(1, 2, 3));
}

}  // namespace
