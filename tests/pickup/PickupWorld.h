/*
 * Gives a test a seeded world that keeps a record of the events reported to its log, and a
 * resource pack on an object in that world. A test stocks the pack through AddPool, moves time on
 * with Frame or Frames, then asks Count and Last what happened.
 */
#pragma once
// A world driven frame by frame, with a resource pack whose pools the test fills.
#include <string>
#include <vector>

#include "engine/EventLog.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"

struct PickupWorld {
    engine::World world;
    Kelvo::ResourcePack* pack = nullptr;
    engine::SceneObject* poolParent = nullptr;
    std::vector<engine::EventLog::Record> events;

    PickupWorld() {
        world.MakeCurrent();
        world.Seed(7);
        // The listener holds this object's address, so a PickupWorld must stay where it was built:
        // a copy would leave new events going to the first one's list.
        world.events().AddListener([this](const engine::EventLog::Record& r) { events.push_back(r); });
        engine::SceneObject* holder = world.CreateObject("ResourcePack");
        poolParent = world.CreateObject("Objects", holder);
        pack = holder->AddComponent<Kelvo::ResourcePack>();
    }

    // A multi-instance pool called `name` holding `copies` already made.
    Kelvo::ObjectPool& AddPool(const std::string& name, const std::vector<engine::SceneObject*>& copies) {
        Kelvo::ObjectPool pool;
        pool.template_.name = name;
        pool.parent = poolParent;
        pool.is_enable_multi_instance = true;
        for (engine::SceneObject* copy : copies) {
            copy->SetParent(poolParent, false);
            copy->SetActive(false);
            pool.list.emplace_back(copy);
        }
        pack->_resource_table.push_back(std::move(pool));
        return pack->_resource_table.back();
    }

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
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& r : events) n += r.event == event;
        return n;
    }
    const engine::EventLog::Record* Last(const std::string& event) const {
        // Searches from the newest record back. The result points into events, so the next
        // recorded event may reallocate the vector and leave it dangling.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->event == event) return &*it;
        return nullptr;
    }
};
