#include "game/pickup/PickupLinks.h"

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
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

engine::Camera* FindCamera(const std::string& name) {
    return Kelvo::CameraHolder::Find(name);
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
