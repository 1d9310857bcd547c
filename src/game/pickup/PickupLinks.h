#pragma once
// The screens and services the pickups and effects reach in other parts of
// the game, gathered in one place so each call is wired once.
#include <string>

namespace engine {
class Camera;
}

namespace PickupLinks {

// The camera registered under `name` ("MainCamera" is the game camera); none when absent.
engine::Camera* FindCamera(const std::string& name);
// The coin counter "Canvas_Coin" shows `value`; nothing when the screen is absent.
void ShowCoinNum(int value);
// The key counter "Canvas_Key" shows `value` keys, popping in when `is_animation`;
// nothing when the screen is absent.
void ShowKeyNum(int value, bool is_animation);

}  // namespace PickupLinks
