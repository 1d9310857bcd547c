// Sampling cost of a crowded stage: 30 characters, each with the full state
// machine on its 12 joints, one frame each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"

using namespace engine;

namespace {

// Goes up two levels from the path this source was compiled under, so bench/animation.cpp leads to
// content/ beside bench/. If the compiler was given a relative path, the result depends on the
// working directory.
const std::string kController = (std::filesystem::path(__FILE__).parent_path().parent_path() / "content" /
                                 "AssetBundles/InApp/Resource/Motions/Character.animator.json")
                                    .string();

// Torso, Head and five joints a side make the 12 joints below the root, which carries the Animator
// itself.
Animator* MakeBody(World& world, int index) {
    SceneObject* root = world.CreateObject("Skin_" + std::to_string(index));
    SceneObject* torso = world.CreateObject("Torso", root);
    world.CreateObject("Head", torso);
    for (const char* side : {"_L", "_R"}) {
        SceneObject* upper = world.CreateObject(std::string("UpperArm") + side, torso);
        SceneObject* lower = world.CreateObject(std::string("LowerArm") + side, upper);
        world.CreateObject(std::string("Hand") + side, lower);
        world.CreateObject(std::string("LowerLeg") + side,
                           world.CreateObject(std::string("UpperLeg") + side, torso));
    }
    auto* animator = root->AddComponent<Animator>();
    // Done during setup, so loading the controller stays out of the measured time.
    animator->setController(AnimatorController::Load(kController));
    return animator;
}

void BM_ThirtyAnimators(benchmark::State& state) {
    World world;
    std::vector<Animator*> bodies;
    const char* motions[] = {"Dance00", "Dance01", "Idle", "Talk00", "Walk00", "LookAround"};
    for (int i = 0; i < 30; ++i) {
        bodies.push_back(MakeBody(world, i));
        bodies.back()->SetTrigger(motions[i % 6]);
        // Picks ten of the thirty bodies, those whose base motion is Dance00 or Talk00 (i % 6 is 0
        // or 3).
        if (i % 3 == 0) {  // some mid-glance, some talking: all three layers busy
            bodies.back()->SetTrigger("LookRight");
            bodies.back()->SetLayerWeight(2, 0.6f);
            bodies.back()->SetLayerWeight(1, 0.4f);
        }
    }
    int frame = 0;
    for (auto _ : state) {
        for (Animator* a : bodies) a->Advance(1.0f / 30.0f);
        // Frame 20 sends Idle to body 1, frame 40 Walk00 to body 2, frame 60 Dance00 to body 3.
        // Multiples of 20 leave only 0, 2 or 4 modulo 6, so the odd entries of motions are never
        // picked here.
        if (++frame % 20 == 0)  // a cross-fade now and then
            bodies[static_cast<size_t>(frame / 20 % 30)]->SetTrigger(motions[frame % 6]);
    }
    // Counts one item per animator per frame, so the reported rate is animators advanced per
    // second.
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_ThirtyAnimators);

void BM_CreamSplat(benchmark::State& state) {
    World world;
    SceneObject* object = world.CreateObject("Splat");
    auto* system = object->AddComponent<ParticleSystem>();
    system->looping = true;
    system->rate = 300.0f;
    system->lifetime = {0.6f, 1.0f};
    system->gravity = 1.0f;
    system->maxParticles = 400;
    system->SetSizeOverLife({{0.0f, 1.0f}, {1.0f, 0.2f}});
    system->Play();
    std::vector<ParticleQuad> quads;
    // Nothing is simulated beforehand, so the first iterations run while the system is still
    // filling up.
    for (auto _ : state) {
        system->Simulate(1.0f / 30.0f);
        // Clearing keeps the vector's capacity, so later frames reuse its storage.
        quads.clear();
        BuildParticleQuads(*system, Quat(1, 0, 0, 0), quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_CreamSplat);

}  // namespace

BENCHMARK_MAIN();
