#pragma once
// A world driven frame by frame, as the main loop drives it.
#include <vector>

#include "engine/World.h"
#include "framework/Co.h"
#include "framework/Tween.h"

struct TweenWorld {
    engine::World world;

    TweenWorld() { world.MakeCurrent(); }

    void Frame(float delta = 0.25f) {
        world.input().BeginFrame();
        world.time().BeginFrame(delta);
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
    void PressKey(engine::Key key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = key;
        world.input().Queue(e);
    }
    void Frames(int count, float delta = 0.25f) {
        for (int i = 0; i < count; ++i) Frame(delta);
    }
};

// Writes nothing; remembers every value it was asked to write.
class RecordingTween : public Kelvo::Tween {
public:
    std::vector<float> values;
    void UpdateValue(float value) override { values.push_back(value); }
    float last() const { return values.empty() ? -1.0f : values.back(); }
};
