#include "framework/PartManager.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Memory.h"
#include "framework/Co.h"

namespace Kelvo {

std::unordered_map<std::string, PartManager::PartFactory>& PartManager::Registry() {
    static std::unordered_map<std::string, PartFactory> registry;
    return registry;
}

void PartManager::RegisterPart(const std::string& className, PartFactory factory) {
    Registry()[className] = std::move(factory);
}

PartManager* PartManager::instance() {
    if (PartManager* live = instance_.get()) return live;
    engine::World* world = engine::World::current();
    if (!world || world->isTearingDown()) return nullptr;
    if (PartManager* found = world->FindObjectOfType<PartManager>(true)) {
        instance_ = found;
        return found;
    }
    PartManager* created = world->CreateObject("PartManager")->AddComponent<PartManager>();
    instance_ = created;
    return created;
}

void PartManager::Awake() {
    if (!instance_.get()) instance_ = this;
}

void PartManager::OnDestroy() { isApplicatioQuited = true; }

void PartManager::Start() {
    // A garbage-collected runtime would reserve 64 MiB up front here so the
    // heap starts large; C++ allocates on demand, so there is nothing to do.
    world().time().setTargetFrameRate(30);
    Co::Run(TransitPart(startPart, nullptr));
}

void PartManager::RequestTransition(const std::string& next, PartArgumentsPtr arguments) {
    nextPart = next;
    if (isTransiting) return;  // dropped: only nextPart remembers it
    Co::Run(TransitPart(next, std::move(arguments)));
}

Routine PartManager::TransitPart(std::string next, PartArgumentsPtr arguments) {
    engine::Ref<PartBase> old = currentExecutePart_;
    currentExecutePart_.reset();
    isTransiting = true;

    if (PartBase* part = old.get()) {
        if (_callback_on_terminate_part) co_yield _callback_on_terminate_part();
        co_yield part->OnTerminate();
        if (PartBase* still = old.get()) world().Destroy(&still->sceneObject());
    }
    // Releasing unreferenced assets is the asset loaders' own business here:
    // packages are released by their users and nothing is cached behind their
    // backs. The transition still gives the frame back once, as a release would.
    co_yield nullptr;
    // Memory is freed when its owner goes; collecting it here means handing the
    // pages the old part emptied back to the system before the new one loads.
    if (callGC) engine::ReleaseFreeMemory();

    previewPart = currentPart;
    currentPart = next;

    const std::string name = "Part_" + next;
    engine::SceneObject* object = world().CreateObject(name);
    auto factory = Registry().find(name);
    if (factory == Registry().end() || !factory->second) {
        engine::Log::Error("no part class '", name, "'; no part is running");
        world().Destroy(object);
        isTransiting = false;
        co_return;
    }
    auto* part = static_cast<PartBase*>(object->AddComponent(factory->second()));
    currentExecutePart_ = part;
    world().events().Emit("part_enter", {{"part", next}});
    part->Initialize();
    co_yield part->Setup(std::move(arguments));
    if (_callback_on_initialized_part) co_yield _callback_on_initialized_part();
    isTransiting = false;
}

}  // namespace Kelvo
