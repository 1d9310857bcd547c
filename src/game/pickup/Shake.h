#pragma once
// Jiggles a node about where it stands for a while, then puts it back.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

class Shake {
public:
    // Every `interval` seconds (and one frame more) the node jumps to its place
    // plus (0..range.x, 0..range.y, 0); after `duration` seconds it is back.
    static Kelvo::Routine Play(engine::Transform* target, float duration, float interval, engine::Vec2 range);
};
