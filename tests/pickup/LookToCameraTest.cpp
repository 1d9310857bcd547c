/*
 * Checks that a billboard component turns its object's forward axis along the line from the camera
 * to the object, again on every frame. The camera is looked up by name among registered cameras,
 * and a failed lookup disables the component and leaves the rotation alone.
 */
#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "game/pickup/LookToCamera.h"

namespace {

TEST(LookToCamera, TurnsItsForwardAwayFromTheCameraEveryFrame) {
    PickupWorld w;
    engine::SceneObject* camera = w.world.CreateObject("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<Kelvo::CameraHolderChild>();  // registered under its name
    camera->transform().setPosition({0, 2, -6});
    engine::SceneObject* sign = w.world.CreateObject("Sign");
    sign->transform().setPosition({3, 2, 0});
    auto* billboard = sign->AddComponent<LookToCamera>();
    w.Frame();
    // Sign minus camera: (3, 2, 0) - (0, 2, -6) = (3, 0, 6).
    const engine::Vec3 away = glm::normalize(engine::Vec3(3, 0, 6));
    EXPECT_NEAR(glm::dot(sign->transform().forward(), away), 1.0f, 1e-4f);
    camera->transform().setPosition({3, 8, 0});
    w.Frame();
    // The camera is now straight above the sign, so forward must point down, parallel to the usual
    // up axis, where a look rotation has no natural roll.
    EXPECT_NEAR(glm::dot(sign->transform().forward(), engine::Vec3(0, -1, 0)), 1.0f, 1e-4f);
    EXPECT_TRUE(billboard->enabled());
}

TEST(LookToCamera, AnUnregisteredCameraSwitchesItOff) {
    PickupWorld w;
    engine::SceneObject* camera = w.world.CreateObject("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<Kelvo::CameraHolderChild>();
    engine::SceneObject* sign = w.world.CreateObject("Sign");
    auto* billboard = sign->AddComponent<LookToCamera>();
    // Set before the first frame, so the lookup sees this name.
    billboard->_camera_name = "SystemCamera";
    w.world.CreateObject("SystemCamera")->AddComponent<engine::Camera>();  // there, but not registered
    const engine::Quat before = sign->transform().rotation();
    w.Frames(2);
    EXPECT_FALSE(billboard->enabled());
    EXPECT_EQ(sign->transform().rotation(), before);
}

}  // namespace
