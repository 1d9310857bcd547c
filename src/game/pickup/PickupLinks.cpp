#include "game/pickup/PickupLinks.h"

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/ResourcePack.h"

namespace PickupLinks {
namespace {

// A pooled screen by name, only when the pool holds one already made: looking
// must never build a screen.
engine::SceneObject* FindScreen(const std::string& name) {
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    Kelvo::ObjectPool* pool = pack ? pack->FindPool(name) : nullptr;
    if (!pool || pool->list.empty()) return nullptr;
    return pool->list.front().get();
}

}  // namespace

// Cameras are registered by the names of their objects, so until the camera
// registry is part of the build the object of that name stands in for it.
engine::Camera* FindCamera(const std::string& name) {
    engine::World* world = engine::World::current();
    engine::SceneObject* object = world ? world->Find(name) : nullptr;
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

// The counters' components (Menu_Coin.SetCoinNum, Menu_Key.SetKeyNum(value, true))
// are called here once their screens are part of the build.
void ShowCoinNum(int value) {
    engine::SceneObject* screen = FindScreen("Canvas_Coin");
    if (!screen) return;
    (void)value;
}

void ShowKeyNum(int value, bool is_animation) {
    engine::SceneObject* screen = FindScreen("Canvas_Key");
    if (!screen) return;
    (void)value;
    (void)is_animation;
}

}  // namespace PickupLinks
