// Pickups met by a pie in flight through the physics: the pie's hit volume is a
// trigger on a kinematic body, the coin's a trigger standing still.
#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "data/SaveDataHolder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/pickup/CoinObject.h"

namespace {

struct Flight {
    PickupWorld w;
    engine::PhysicsWorld physics{w.world};
    engine::SceneObject* pie;
    engine::Rigidbody* body;

    Flight() {
        pie = w.world.CreateObject("Pie");
        pie->setLayer(15);
        body = pie->AddComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        auto* hit = pie->AddComponent<engine::SphereCollider>();
        hit->setIsTrigger(true);
        hit->setRadius(0.2f);
        pie->transform().setPosition({0, 1, -3});
    }
    engine::SceneObject* Coin(engine::Vec3 at) {
        engine::SceneObject* coin = w.world.CreateObject("Coin");
        coin->transform().setPosition(at);
        auto* trigger = coin->AddComponent<engine::SphereCollider>();
        trigger->setIsTrigger(true);
        trigger->setRadius(0.35f);
        coin->AddComponent<CoinObject>();
        return coin;
    }
    // The pie glides along +z, one physics step a frame.
    void Fly(int steps, float speed = 6.0f) {
        for (int i = 0; i < steps; ++i) {
            pie->transform().setPosition(pie->transform().position() + engine::Vec3(0, 0, speed / 30.0f));
            physics.Step(w.world, 1.0f / 30.0f);
            w.Frame();
        }
    }
};

TEST(PickupPhysics, APieFlyingThroughACoinCollectsItOnce) {
    Flight f;
    SaveDataHolder::instance()->system_data.coinInCurrentStage = 0;
    engine::SceneObject* coin = f.Coin({0, 1, 0});
    engine::SceneObject* aside = f.Coin({2, 1, 0});
    f.Fly(30);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(aside->activeSelf());
    EXPECT_EQ(f.w.Count("coin_picked"), 1);
    EXPECT_EQ(SaveDataHolder::instance()->system_data.coinInCurrentStage, 2);
}

}  // namespace
