// What cream and effects cost: one paint hit on a body (the projection into a
// 256 x 256 paint texture and the spread copy), the same hit with the frame
// that uploads the painted texture in a 720 x 1280 window (run under xvfb-run;
// without a display those report an error), and a world frame with 30 effects
// playing at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/pickup/ShippedContent.h"
#include "GlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/CameraHolder.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "game/GameComponents.h"
#include "game/pickup/EffectPlayer.h"
#include "game/pickup/PaintDecal.h"

namespace {

void Frame(engine::World& world) {
    world.time().BeginFrame(1.0f / 30.0f);
    world.RunStartPhase();
    world.RunUpdatePhase();
    world.RunLateUpdatePhase();
    world.FlushDestroyed();
}

// A standing body, a camera looking at it and a pie's paint node aimed at its chest.
struct PaintStage {
    engine::World world;
    engine::SceneObject* body = nullptr;
    PaintDecal* decal = nullptr;

    PaintStage() {
        RegisterGameComponents();
        world.MakeCurrent();
        world.input().SetScreenSize(720, 1280);
        if (auto prototype = LoadShipped(world, "AssetBundles/InApp/Resource", "Skin_03.template.json"))
            body = prototype->Instantiate(world);
        engine::SceneObject* camera = world.CreateObject("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<Kelvo::CameraHolderChild>();
        camera->transform().setPosition({0, 0.9f, -2.2f});
        world.CreateObject("Sun")->AddComponent<engine::Light>()->transform().setEulerAngles({50, 30, 0});
        engine::SceneObject* paint = world.CreateObject("Paint");
        auto* projector = paint->AddComponent<engine::Projector>();
        projector->nearClipPlane = 0.05f;
        projector->farClipPlane = 1.5f;
        paint->transform().setPosition({0.05f, 0.95f, -0.8f});
        decal = paint->AddComponent<PaintDecal>();
        auto cream = std::make_shared<engine::Material>("cream");
        cream->setColor(engine::Color(1.0f, 0.96f, 0.86f, 1.0f));
        decal->SetDecalMaterial(cream);
        Frame(world);
    }
    ~PaintStage() { PaintDecal::ResetRenderTexture(); }
};

void BM_PaintHit(benchmark::State& state) {
    PaintStage stage;
    if (!stage.body) {
        state.SkipWithError("no body template");
        return;
    }
    int pixels = 0;
    for (auto _ : state) {
        pixels = stage.decal->__PaintDecal(stage.body);
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["pixels"] = pixels;
    state.counters["entries"] = static_cast<double>(PaintDecal::table().size());
}
BENCHMARK(BM_PaintHit)->Unit(benchmark::kMicrosecond);

// The same hit on one part only (the chest): one projection into one 256 x 256 texture.
void BM_PaintOnePart(benchmark::State& state) {
    PaintStage stage;
    engine::SceneObject* chest = stage.body ? stage.body->Find("Torso/Torso_Mesh") : nullptr;
    auto* renderer = chest ? chest->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) {
        state.SkipWithError("no chest");
        return;
    }
    int pixels = 0;
    for (auto _ : state) {
        pixels = stage.decal->__PaintDecal(renderer);
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["pixels"] = pixels;
}
BENCHMARK(BM_PaintOnePart)->Unit(benchmark::kMicrosecond);

// A windowed frame, with (arg 1) or without (arg 0) a hit just before it: the
// difference is the hit and the upload of what it painted.
void BM_GlFrameAfterPaintHit(benchmark::State& state) {
    GlWindow window("paint benchmark");
    if (!window.ok()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    PaintStage stage;
    stage.decal->__PaintDecal(stage.body);
    window.renderer->Render(stage.world);
    const bool paint = state.range(0) != 0;
    for (auto _ : state) {
        if (paint) stage.decal->__PaintDecal(stage.body);
        window.renderer->Render(stage.world);
        window.platform.Present();
    }
}
BENCHMARK(BM_GlFrameAfterPaintHit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Thirty effects at once, loops and one-shots; a one-shot that ends is played again.
void BM_ThirtyEffectsFrame(benchmark::State& state) {
    RegisterGameComponents();
    engine::World world;
    world.MakeCurrent();
    world.Seed(5);
    if (auto scene = LoadShipped(world, "AssetBundles/InApp/Resource", "resource.scene.json"))
        scene->InstantiateAll(world);
    engine::SceneObject* camera = world.CreateObject("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<Kelvo::CameraHolderChild>();
    camera->transform().setPosition({0, 2, -8});
    if (!Kelvo::ResourcePack::instance()) {
        state.SkipWithError("no resource scene");
        return;
    }
    const int ids[] = {1, 2, 4, 5, 6, 102, 105, 11, 12, 13, 3, 21, 22};
    std::vector<engine::SceneObject*> heads;
    std::vector<std::shared_ptr<EffectPlayer>> playing(30);
    std::vector<int> which(30);
    for (int i = 0; i < 30; ++i) {
        engine::SceneObject* head = world.CreateObject("Head" + std::to_string(i));
        head->transform().setPosition({static_cast<float>(i % 6) - 2.5f, 0, static_cast<float>(i / 6)});
        heads.push_back(head);
        which[i] = ids[i % std::size(ids)];
    }
    auto keepPlaying = [&] {
        for (int i = 0; i < 30; ++i) {
            if (playing[i] && playing[i]->isPlaying()) continue;
            playing[i] = EffectPlayer::Create(which[i], &heads[i]->transform(), std::nullopt, true);
            if (playing[i]) Kelvo::Co::Run(playing[i]->Play());
        }
    };
    keepPlaying();
    for (int i = 0; i < 30; ++i) Frame(world);
    for (auto _ : state) {
        keepPlaying();
        Frame(world);
    }
    int live = 0;
    for (const auto& p : playing) live += p && p->isPlaying();
    state.counters["playing"] = live;
}
BENCHMARK(BM_ThirtyEffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
