/*
 * Loads shipped prop templates from content, instantiates them in a PickupWorld and checks what
 * came out: breakables hold still bodies that Break lets go, pickups carry the right component and
 * keep turning, and a key keeps its face to the camera. LoadShipped gives the prototype,
 * Instantiate the scene object, and Frames drives the behaviour. A new PickupWorld is built for
 * each prop, so nothing carries over between names.
 */
#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "ShippedContent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "framework/Tween.h"
#include "game/GameComponents.h"
#include "game/pickup/BreakableObject.h"
#include "game/pickup/CoinObject.h"

namespace {

const std::string kProps = "AssetBundles/InApp/Resource/Props";

TEST(ShippedProps, BreakablesAreLooseStillPartsThatAllFallWithinTheirFrames) {
    RegisterGameComponents();
    for (const char* name : {"Breakable_Crates", "Breakable_Vase", "Breakable_Snowman"}) {
        SCOPED_TRACE(name);
        PickupWorld w;
        // Declared after w, so it is destroyed first, while the world it was built on still
        // exists.
        engine::PhysicsWorld physics(w.world);
        auto prototype = LoadShipped(w.world, kProps, std::string(name) + ".template.json");
        // A failed ASSERT returns from the whole test, so the names after it are not tried; the
        // trace says which one stopped it.
        ASSERT_TRUE(prototype);
        engine::SceneObject* prop = prototype->Instantiate(w.world);
        auto* breakable = prop->GetComponent<BreakableObject>();
        ASSERT_NE(breakable, nullptr);
        ASSERT_GE(breakable->_rigidbodies.size(), 5u);
        for (const auto& body : breakable->_rigidbodies) {
            EXPECT_TRUE(body->isKinematic());
            // A pie breaks what it meets on this layer.
            EXPECT_EQ(body->sceneObject().layer(), 11);
            EXPECT_NE(body->sceneObject().GetComponent<engine::Collider>(), nullptr);
        }
        // Break need not free the bodies at once: the check comes only after _frame_per_break
        // frames, by which time each body must have stopped being kinematic.
        breakable->Break();
        w.Frames(breakable->_frame_per_break);
        for (const auto& body : breakable->_rigidbodies) EXPECT_FALSE(body->isKinematic());
    }
}

TEST(ShippedProps, CoinsAndKeysFloatAndTurnUntilCollected) {
    RegisterGameComponents();
    for (const char* name : {"Coin", "Key"}) {
        SCOPED_TRACE(name);
        PickupWorld w;
        auto prototype = LoadShipped(w.world, kProps, std::string(name) + ".template.json");
        ASSERT_TRUE(prototype);
        engine::SceneObject* pickup = prototype->Instantiate(w.world);
        auto* trigger = pickup->GetComponent<engine::Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        const bool isCoin = std::string(name) == "Coin";
        // Each pickup must carry its own component and not the other's: a Coin with a KeyObject
        // fails just as one without a CoinObject does.
        EXPECT_EQ(isCoin, pickup->GetComponent<CoinObject>() != nullptr);
        EXPECT_EQ(!isCoin, pickup->GetComponent<KeyObject>() != nullptr);
        // The coin spins right round; the key's turn rocks it under a node that faces the camera.
        engine::SceneObject* spin = pickup->Find(isCoin ? "Float/Spin" : "Float/Face/Spin");
        ASSERT_NE(spin, nullptr);
        const engine::Quat before = spin->transform().localRotation();
        w.Frames(10);
        EXPECT_NE(spin->transform().localRotation(), before) << "it turns";
    }
}

// A key seen edge-on is a thin bar: whatever side the camera is on, the key's
// flat face turns to it and its rocking never takes it near edge-on.
TEST(ShippedProps, AKeyShowsTheCameraItsFace) {
    RegisterGameComponents();
    PickupWorld w;
    engine::SceneObject* camera = w.world.CreateObject("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<Kelvo::CameraHolderChild>();
    auto prototype = LoadShipped(w.world, kProps, "Key.template.json");
    ASSERT_TRUE(prototype);
    engine::SceneObject* key = prototype->Instantiate(w.world);
    key->transform().setPosition({0, 1, 0});
    engine::SceneObject* shaft = key->Find("Float/Face/Spin/Shaft");
    ASSERT_NE(shaft, nullptr);
    for (const engine::Vec3 from : {engine::Vec3(0, 2, -6), engine::Vec3(6, 1.5f, 0), engine::Vec3(-4, 3, 4)}) {
        camera->transform().setPosition(from);
        for (int frame = 0; frame < 60; ++frame) {
            // One frame runs before the first check, so the face must have turned within the same
            // frame in which the camera jumped.
            w.Frame();
            // The key lies flat in its own x-y plane: its face's normal is its z axis.
            const engine::Vec3 normal = shaft->transform().rotation() * engine::Vec3(0, 0, 1);
            const engine::Vec3 toCamera = glm::normalize(from - shaft->transform().position());
            // The absolute value lets either flat side count. A limit of 0.8 keeps the normal
            // within about 37 degrees of the line to the camera.
            ASSERT_GT(std::abs(glm::dot(normal, toCamera)), 0.8f) << "seen from " << from.x << "," << from.z;
        }
    }
}

}  // namespace
