// Physics cost of a stage: 30 real character bodies (10 jointed parts each)
// knocked over onto a floor, one step each; and the pie's probes, a thousand
// sphere casts against 30 standing bodies.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "game/GameComponents.h"

using namespace engine;

namespace {

const std::string kContent =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string();
constexpr int kFigures = 30;
constexpr int kSubCharacterLayer = 24;

struct Stage {
    World world;
    PhysicsWorld physics{world};
    std::vector<Ragdoll*> figures;

    Stage() {
        // The bodies carry the game's character components.
        RegisterGameComponents();
        world.paths().contentDir = kContent;
        std::ifstream in(kContent + "/AssetBundles/InApp/Resource/Skin_03.template.json");
        std::stringstream text;
        text << in.rdbuf();
        auto body = Template::Parse(text.str(), "Skin_03");
        SceneObject* floor = world.CreateObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({40, 1, 40});
        for (int i = 0; i < kFigures; ++i) {
            SceneObject* o = body->InstantiateNamed(world, nullptr, "Skin_" + std::to_string(i));
            // Six rows of five, a little more than a body's width apart, like a crowded stage.
            o->transform().setPosition({(i % 5 - 2) * 1.1f, 0.0f, (i / 5) * 1.1f});
            o->SetLayerRecursively(kSubCharacterLayer);
            figures.push_back(o->GetComponent<Ragdoll>());
        }
        world.RunStartPhase();
        physics.Step(world, 0.02f);
    }
};

void BM_RagdollStep(benchmark::State& state) {
    Stage stage;
    for (Ragdoll* r : stage.figures) {
        r->setPhysical(true);
        r->AddVelocity({0.5f, 1.0f, -3.0f});
    }
    int steps = 0;
    for (auto _ : state) {
        stage.physics.Step(stage.world, 0.02f);
        // Keep measuring the fall and the pile-up, not bodies that have gone to sleep.
        if (++steps == 60) {
            state.PauseTiming();
            for (Ragdoll* r : stage.figures) {
                r->setPhysical(false);
                for (auto& part : r->parts()) part->transform().setLocalRotation(Quat(1, 0, 0, 0));
            }
            stage.physics.Step(stage.world, 0.02f);
            for (Ragdoll* r : stage.figures) {
                r->setPhysical(true);
                r->AddVelocity({0.5f, 1.0f, -3.0f});
            }
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["parts"] = static_cast<double>(kFigures * 10);
}
BENCHMARK(BM_RagdollStep)->Unit(benchmark::kMillisecond);

void BM_SphereCasts1000(benchmark::State& state) {
    Stage stage;
    stage.physics.SyncTransforms();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // The pie's look-ahead: a short probe ahead of it, from points spread over the stage.
            const float x = -3.0f + 6.0f * static_cast<float>(i % 25) / 24.0f;
            const float y = 0.2f + 0.25f * static_cast<float>(i / 25 % 5);
            const float z = -1.0f + 0.8f * static_cast<float>(i / 125);
            RaycastHit hit;
            hits += stage.physics.SphereCast({x, y, z}, 0.15f, {0, 0, 1}, 1.0f, hit,
                                             LayerBit(kSubCharacterLayer));
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] =
        static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SphereCasts1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
