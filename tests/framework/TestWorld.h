#pragma once
// A world driven frame by frame, the way the main loop drives it.
#include "engine/World.h"
#include "framework/Co.h"

struct TestWorld {
    engine::World world;

    TestWorld() { world.MakeCurrent(); }

    // One frame of `delta` unscaled seconds: the Frame list ticks in the
    // per-frame phase, LateFrame after it.
    void Frame(float delta = 1.0f / 30.0f) {
        world.time().BeginFrame(delta);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    Kelvo::MiniCoroutine& frameList() { return Kelvo::Co::manager()->list(Kelvo::eCoType::Frame); }
};
