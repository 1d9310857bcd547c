#include "menus/BackKeyWatcher.h"

#include "engine/World.h"

bool BackKeyWatcher::IsBackPressed() {
    engine::World* world = engine::World::current();
    if (!world) return false;
    const engine::Input& input = world->input();
    return input.GetKeyDown(engine::Key::Escape) || input.GetKeyDown(engine::Key::Back);
}

Kelvo::Routine BackKeyWatcher::Watch(std::function<bool()> watching, std::function<bool()> blocked,
                                     std::function<void()> on_back) {
    // The frame that opened the dialog may be the one whose key opened it; look from the next.
    co_yield nullptr;
    while (watching && watching()) {
        if (IsBackPressed() && !(blocked && blocked())) {
            if (on_back) on_back();
        }
        co_yield nullptr;
    }
}
