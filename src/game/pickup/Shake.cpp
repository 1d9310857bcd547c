/*
 * A coroutine that throws a node off its starting local position by random amounts until the time
 * is up, then restores it if the node still exists.
 */
#include "game/pickup/Shake.h"

#include "engine/World.h"
#include "framework/Co.h"

Kelvo::Routine Shake::Play(engine::Transform* target, float duration, float interval, engine::Vec2 range) {
    if (!target) co_return;
    engine::Ref<engine::SceneObject> node(&target->sceneObject());
    engine::World& world = target->sceneObject().world();
    // Each jump is measured from this saved place, so the offsets do not add up.
    const engine::Vec3 rest = target->localPosition();
    const double start = world.time().time();
    while (node && world.time().time() - start < duration) {
        node->transform().setLocalPosition(
            rest + engine::Vec3(world.RandomRange(0.0f, range.x), world.RandomRange(0.0f, range.y), 0.0f));
        co_yield Kelvo::Wait::Seconds(interval);
        co_yield nullptr;
    }
    if (node) node->transform().setLocalPosition(rest);
}
