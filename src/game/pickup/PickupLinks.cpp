#include "game/pickup/PickupLinks.h"

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "framework/ResourcePack.h"
#include "game/play/Menu_Key.h"
#include "menus/Menu_Coin.h"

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

void ShowCoinNum(int value) {
    engine::SceneObject* screen = FindScreen("Canvas_Coin");
    if (Menu_Coin* coin = screen ? screen->GetComponent<Menu_Coin>() : nullptr) coin->SetCoinNum(value);
}

void ShowKeyNum(int value, bool is_animation) {
    engine::SceneObject* screen = FindScreen("Canvas_Key");
    if (Menu_Key* keys = screen ? screen->GetComponent<Menu_Key>() : nullptr) keys->SetKeyNum(value, is_animation);
}

}  // namespace PickupLinks
