#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "ShippedContent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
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
        engine::PhysicsWorld physics(w.world);
        auto prototype = LoadShipped(w.world, kProps, std::string(name) + ".template.json");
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
        EXPECT_EQ(isCoin, pickup->GetComponent<CoinObject>() != nullptr);
        EXPECT_EQ(!isCoin, pickup->GetComponent<KeyObject>() != nullptr);
        engine::SceneObject* spin = pickup->Find("Float/Spin");
        ASSERT_NE(spin, nullptr);
        const engine::Quat before = spin->transform().localRotation();
        w.Frames(10);
        EXPECT_NE(spin->transform().localRotation(), before) << "it turns";
    }
}

}  // namespace
