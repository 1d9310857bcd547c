/*
 * Sets up a small world with a canvas, a scaler and an event system, so a test can place
 * rectangles and read their screen positions at once. The constructor already runs one frame.
 * After that a test adds objects with Rect or MakeButton, calls Frame when new components need
 * their start and update phases, and calls Tap to press and release at a point. At the default
 * screen size one canvas unit is one pixel.
 */
#pragma once
// A world with one canvas scaled to the 1080 x 1920 reference, for layout and touch tests.
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

struct UiWorld {
    engine::World world;
    // These three point at components that belong to objects in the world; the fixture does not
    // delete them.
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    engine::EventSystem* events = nullptr;

    explicit UiWorld(int width = 1080, int height = 1920) {
        world.MakeCurrent();
        // Set before the first frame, so the canvas is scaled for the size the test asked for.
        world.input().SetScreenSize(width, height);
        auto* object = world.CreateObject("Canvas_Test");
        canvas = object->AddComponent<engine::Canvas>();
        scaler = object->AddComponent<engine::CanvasScaler>();
        events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        Frame();
    }

    engine::SceneObject* root() { return &canvas->sceneObject(); }

    // A rectangle under a parent: anchors, pivot, size and position in one call.
    engine::RectTransform* Rect(const std::string& name, engine::SceneObject* parent, engine::Vec2 size,
                                engine::Vec2 position = engine::Vec2(0.0f),
                                engine::Vec2 anchor = engine::Vec2(0.5f),
                                engine::Vec2 pivot = engine::Vec2(0.5f)) {
        auto* o = world.CreateObject(name, parent ? parent : root());
        auto* rt = o->AddComponent<engine::RectTransform>();
        // With both anchors on one point sizeDelta is the full size. Tests that want a stretched
        // rectangle move the anchors apart afterwards, and sizeDelta then adds to the parent's
        // size.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }

    engine::Button* MakeButton(const std::string& name, engine::SceneObject* parent, engine::Vec2 size,
                               engine::Vec2 position, int* clicks) {
        auto* rt = Rect(name, parent, size, position);
        rt->sceneObject().AddComponent<engine::Image>();
        auto* b = rt->sceneObject().AddComponent<engine::Button>();
        // The pointer is kept, not the count, so the caller's counter has to outlive any click on
        // the button.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Frame(float delta = 1.0f / 30.0f) {
        world.time().BeginFrame(delta);
        world.input().BeginFrame();
        world.RunStartPhase();
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        // Comes last, so objects destroyed during the phases are cleared away only once all of
        // them have run.
        world.FlushDestroyed();
    }

    // A tap at a screen point (bottom-left origin): down one frame, up the next.
    void Tap(engine::Vec2 screen) {
        // Talks to the event system directly instead of feeding world.input(), so a tap runs no
        // update phase. Press and release use the same point, which makes it a click and not a
        // drag.
        events->Process(true, true, false, screen);
        events->Process(false, false, true, screen);
    }
};
