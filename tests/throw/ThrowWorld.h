/*
 * Sets up a complete small game world for the throw tests and advances it by hand, one frame at a
 * time. The constructor makes the world current, registers the components, adds physics and
 * creates the objects that hold the settings and the resource pack. Tests then add the pools and
 * scenery they need and call the frame helpers, which run the phases in a fixed order. Events
 * logged on the way are collected, so a test can count them or look at the latest one afterwards.
 */
#pragma once
// A world with physics, stepped like the main loop, whose resource pack holds
// the shipped bodies, pies, curve and arrows as pools.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/GameConstant.h"
#include "engine/EventLog.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "game/GameComponents.h"

struct ThrowWorld {
    engine::World world;
    std::unique_ptr<engine::PhysicsWorld> physics;
    Kelvo::ResourcePack* pack = nullptr;
    engine::SceneObject* poolParent = nullptr;
    std::vector<engine::EventLog::Record> events;

    ThrowWorld() {
        world.MakeCurrent();
        // A fixed seed makes the random choices the same in each run.
        world.Seed(7);
        world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
        RegisterGameComponents();
        physics = std::make_unique<engine::PhysicsWorld>(world);
        world.time().setFixedDeltaTime(0.005f);
        // The listener captures this, so the struct has to stay at its address while the world
        // logs events.
        world.events().AddListener([this](const engine::EventLog::Record& r) { events.push_back(r); });
        world.CreateObject("GameConstant")->AddComponent<GameConstant>();
        engine::SceneObject* holder = world.CreateObject("ResourcePack");
        poolParent = world.CreateObject("Objects", holder);
        pack = holder->AddComponent<Kelvo::ResourcePack>();
    }
    // Physics was built on the world, so it goes first, while the other members still exist.
    ~ThrowWorld() { physics.reset(); }

    static engine::TemplatePtr Load(const std::string& relative) {
        const std::string path = std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/" + relative;
        std::ifstream in(path);
        std::stringstream text;
        // A file that cannot be opened leaves the text empty, and path still names it for Parse.
        text << in.rdbuf();
        return engine::Template::Parse(text.str(), path);
    }

    // A pool made from a shipped template ("Resource/Skin_03.template.json").
    void AddPool(const std::string& relative, bool multi = true) {
        Kelvo::ObjectPool pool;
        pool.template_.ptr = Load(relative);
        // If the template did not load, the pool is added all the same, under its relative path as
        // name.
        pool.template_.name = pool.template_.ptr ? pool.template_.ptr->name() : relative;
        pool.parent = poolParent;
        pool.is_enable_multi_instance = multi;
        pack->_resource_table.push_back(std::move(pool));
    }
    void AddPlayPools() {
        for (const char* body : {"Skin_01", "Skin_02", "Skin_99"})
            AddPool(std::string("Resource/") + body + ".template.json");
        AddPool("Resource/Play/BallSkin_01.template.json");
        AddPool("Resource/Play/BallController.template.json");
        AddPool("Resource/Play/BallCurve.template.json");
        AddPool("Resource/Play/TargetArrow.template.json");
        AddPool("Resource/Play/TargetArrowTutorial.template.json");
    }

    // A static box of scenery on a layer.
    engine::SceneObject* Box(const char* name, engine::Vec3 position, engine::Vec3 size, int layer) {
        engine::SceneObject* o = world.CreateObject(name);
        o->setLayer(layer);
        o->transform().setPosition(position);
        o->AddComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    engine::SceneObject* Ground() {
        // The box is 1 high and centred at -0.5, so its top lies at y 0; it reaches from z -20 to
        // 40.
        return Box("Ground", {0, -0.5f, 10}, {40, 1, 60}, static_cast<int>(GameConstant::eLayer::Map));
    }

    void Frame(float delta = 1.0f / 30.0f) {
        engine::Time& time = world.time();
        time.BeginFrame(delta);
        world.RunStartPhase();
        // The number of steps is taken once, before the loop. At normal speed a frame of 1/30 s
        // holds six or seven steps of 0.005 s.
        for (int steps = time.PendingFixedSteps(); steps > 0; --steps) {
            time.BeginFixedStep();
            world.RunFixedUpdatePhase();
            physics->Step(world, time.fixedDeltaTime());
            time.EndFixedStep();
        }
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        // Comes last, so objects destroyed during the frame remain until all its phases have run.
        world.FlushDestroyed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until the routine has ended (at most `limit`); whether it did.
    bool RunUntilDone(const Kelvo::Routine& routine, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            // Checked before each frame, so a routine that has already ended costs no frame; the
            // check after the loop covers the last one.
            if (!Kelvo::Co::IsRun(routine)) return true;
            Frame();
        }
        return !Kelvo::Co::IsRun(routine);
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& r : events) n += r.event == event;
        return n;
    }
    // The pointer leads into the events vector and may dangle once another event is logged, so
    // read it before running more frames.
    const engine::EventLog::Record* Last(const std::string& event) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->event == event) return &*it;
        return nullptr;
    }
};
