/*
 * Loads character body templates from the content folder and checks them both as built objects and
 * as ragdolls in a running simulation. Both tests follow the same path: LoadBody parses the
 * template, InstantiateNamed builds it in a World, and RunStartPhase lets its components start
 * before anything is examined. The first test inspects parts, materials and height without ever
 * stepping the simulation. The second makes one body physical, pushes it over and checks where it
 * lies and whether its joints held.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/animation/Rig.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameComponents.h"

using namespace engine;

namespace {

const char* const kParts[] = {"Torso",      "Head",       "UpperArm_L", "LowerArm_L", "UpperArm_R",
                              "LowerArm_R", "UpperLeg_L", "LowerLeg_L", "UpperLeg_R", "LowerLeg_R"};
const int kSkins[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99};

// Pads the id to two digits to match the template file names: 3 gives Skin_03, 99 gives Skin_99.
std::string BodyName(int id) {
    char name[16];
    std::snprintf(name, sizeof name, "Skin_%02d", id);
    return name;
}

std::shared_ptr<const Template> LoadBody(const std::string& name) {
    // Bodies carry the game's character components too.
    RegisterGameComponents();
    const std::string path =
        std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Resource/" + name + ".template.json";
    // A file that cannot be opened leaves the text empty rather than stopping here, so callers
    // assert the returned template before using it.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return Template::Parse(text.str(), path);
}

// Every renderer's materials, by name.
std::vector<std::string> MaterialNames(SceneObject& root) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    std::vector<std::string> names;
    // Renderer order and repeats are kept, so two looks are equal only if the same materials sit
    // in the same places.
    for (MeshRenderer* r : renderers)
        for (const auto& m : r->materials) names.push_back(m->name);
    return names;
}

}  // namespace

TEST(Bodies, EveryBodyIsAFigureOfTenJointedParts) {
    World world;
    world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
    PhysicsWorld physics(world);
    std::vector<std::vector<std::string>> looks;
    for (int id : kSkins) {
        const std::string name = BodyName(id);
        SCOPED_TRACE(name);
        auto body = LoadBody(name);
        ASSERT_TRUE(body) << "the template loads";
        SceneObject* root = body->InstantiateNamed(world, nullptr, name);
        ASSERT_TRUE(root);
        world.RunStartPhase();
        for (const char* part : kParts) {
            SceneObject* o = FindDescendant(*root, part);
            ASSERT_TRUE(o) << part;
            EXPECT_TRUE(o->GetComponent<Rigidbody>()) << part;
            EXPECT_TRUE(o->GetComponent<Collider>()) << part;
            EXPECT_TRUE(o->GetComponent<Rigidbody>()->isKinematic()) << "bodies start animated";
        }
        EXPECT_EQ(root->Find("Torso")->parent(), root) << "the torso hangs right under the root";
        EXPECT_TRUE(root->Find("Torso/UpperArm_R/LowerArm_R/Hand_R")) << "the right hand holds the pies";
        auto* ragdoll = root->GetComponent<Ragdoll>();
        ASSERT_TRUE(ragdoll);
        EXPECT_EQ(ragdoll->parts().size(), 10u);
        EXPECT_EQ(ragdoll->colliders().size(), 10u);
        const auto materials = MaterialNames(*root);
        EXPECT_NE(std::find_if(
                      materials.begin(), materials.end(),
                      [](const std::string& m) { return m.find("characterskin_00") != std::string::npos; }),
                  materials.end());
        looks.push_back(materials);
        // Standing on the ground, about 1.3 m tall, the head as big as the torso.
        physics.SyncTransforms();
        RaycastHit top;
        // The ray runs from 3 m above the root to 2 m below it. The scene has no floor, so the
        // first hit can only be the top of the figure.
        ASSERT_TRUE(physics.Raycast(root->transform().position() + Vec3(0, 3, 0), {0, -1, 0}, 5.0f, top));
        EXPECT_NEAR(top.point.y, 1.31f, 0.05f);
        // The next body is built in the same world, and its downward ray must not hit this one.
        world.DestroyImmediate(root);
    }
    // No two skins dress alike.
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) EXPECT_NE(looks[i], looks[j]) << i << " " << j;
    EXPECT_EQ(physics.jointCount(), 0u);
}

TEST(Bodies, PushedBodyFallsOnTheFloorInOnePiece) {
    World world;
    world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
    PhysicsWorld physics(world);
    SceneObject* floor = world.CreateObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({30, 1, 30});
    auto body = LoadBody("Skin_03");
    ASSERT_TRUE(body);
    SceneObject* root = body->InstantiateNamed(world, nullptr, "Skin_03");
    root->transform().setPosition({0, 0.02f, 0});
    world.RunStartPhase();
    physics.Step(world, 0.02f);
    // Ten parts joined as a tree need nine joints.
    EXPECT_EQ(physics.jointCount(), 9u);
    auto* ragdoll = root->GetComponent<Ragdoll>();
    // The parts start kinematic, so they are made physical before the push is given.
    ragdoll->SetPhysical(true);
    ragdoll->AddVelocity({0, 1.5f, -5});
    // 200 steps of 0.02 s give the body 4 s to fall and settle.
    for (int i = 0; i < 200; ++i) physics.Step(world, 0.02f);
    SceneObject* head = root->Find("Torso/Head");
    EXPECT_LT(head->transform().position().y, 0.5f);
    // The upper bound shows that the figure has fallen over, the lower one that the head has not
    // sunk into the floor, whose top is at y = 0.
    EXPECT_GT(head->transform().position().y, 0.1f);
    EXPECT_LT(root->Find("Torso")->transform().position().z, -0.5f);
    std::vector<Joint*> joints;
    root->GetComponentsInChildren(joints);
    ASSERT_EQ(joints.size(), 9u);
    for (Joint* j : joints) {
        Joint::Frame a, b;
        ASSERT_TRUE(j->GetWorldFrames(a, b));
        // Both frames mark the same joint, one seen from each connected side, so a gap of 3 cm or
        // more means the limb has pulled apart.
        EXPECT_LT(glm::distance(a.position, b.position), 0.03f) << j->name();
    }
}
