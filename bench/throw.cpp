// The throw's costs: one frame of the busiest stage (12 characters, 3 pies in
// flight, every 0.005 s physics step of a 1/30 s frame), one physics step of
// 30 falling stage characters at the game's step, and opening a five-stage level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/GameConstant.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/assets/PackageStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "game/GameComponents.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/character/SubCharacter.h"
#include "game/level/LevelController.h"
#include "game/level/LevelLoader.h"
#include "game/level/StageController.h"
#include "game/pie/BallController.h"
#include "game/pie/BallCurveLine.h"
#include "game/pie/BallSkin.h"

using engine::Vec3;

namespace {

// Going up twice from this source file's own path, past its name and then its folder, leads to the
// root that holds the content folder. If the compiler was given a relative path, the benchmark
// must run from the directory that path starts in.
const std::string kContent =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string();

// A missing file is not caught here: the parser then gets an empty text. Callers must be ready for
// a null template, as AddPool is.
engine::TemplatePtr Load(const std::string& relative) {
    const std::string path = kContent + "/AssetBundles/InApp/" + relative;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return engine::Template::Parse(text.str(), path);
}

// A headless world stepped like the main loop, with the pools a stage rents from.
struct Play {
    engine::World world;
    std::unique_ptr<engine::PhysicsWorld> physics;
    Kelvo::ResourcePack* pack = nullptr;
    engine::SceneObject* pool_parent = nullptr;

    Play() {
        world.MakeCurrent();
        world.paths().contentDir = kContent;
        world.paths().dataDir = kContent + "/no-packages";
        // Package loads finish in the frame that starts them, so background work does not blur the
        // timings.
        world.packages().setRunInline(true);
        RegisterGameComponents();
        physics = std::make_unique<engine::PhysicsWorld>(world);
        world.time().setFixedDeltaTime(0.005f);
        world.CreateObject("GameConstant")->AddComponent<GameConstant>();
        engine::SceneObject* holder = world.CreateObject("ResourcePack");
        // The parent of the pooled objects hangs under the same holder that carries the
        // ResourcePack component.
        pool_parent = world.CreateObject("Objects", holder);
        pack = holder->AddComponent<Kelvo::ResourcePack>();
        for (const char* body : {"Skin_01", "Skin_02", "Skin_03", "Skin_04", "Skin_05", "Skin_06", "Skin_07",
                                 "Skin_08", "Skin_09", "Skin_10", "Skin_99"})
            AddPool(std::string("Resource/") + body + ".template.json", true);
        for (const char* play :
             {"BallSkin_01", "BallController", "BallCurve", "TargetArrow", "TargetArrowTutorial"})
            AddPool(std::string("Resource/Play/") + play + ".template.json", true);
        for (const auto& entry :
             std::filesystem::directory_iterator(kContent + "/AssetBundles/InApp/Resource/Effects"))
            AddPool("Resource/Effects/" + entry.path().filename().string(), true);
        for (const char* floor : {"Floor_01", "Floor_02", "Floor_03", "Floor_04"})
            AddPool(std::string("Resource/Floors/") + floor + ".template.json", false);
    }
    // The physics world was built on the world, so it is released while that world still exists.
    ~Play() { physics.reset(); }

    // Adds one pool to the pack. With multi set the pool starts empty; without it, as for the
    // floors, one inactive copy is made now and is the pool's first entry.
    void AddPool(const std::string& relative, bool multi) {
        Kelvo::ObjectPool pool;
        pool.template_.ptr = Load(relative);
        // The pool goes by the template's own name, not its file name. Only when loading failed
        // does the relative path stand in for it.
        pool.template_.name = pool.template_.ptr ? pool.template_.ptr->name() : relative;
        pool.parent = pool_parent;
        pool.is_enable_multi_instance = multi;
        if (!multi && pool.template_.ptr) {
            engine::SceneObject* copy = pool.template_.ptr->Instantiate(world, pool_parent);
            copy->SetActive(false);
            pool.list.emplace_back(copy);
        }
        pack->_resource_table.push_back(std::move(pool));
    }

    // Runs one 1/30 s frame in a fixed order: starts, physics steps, update, late update, and last
    // the queued destroys. Anything given to Destroy between frames is therefore flushed at the
    // end of the next call.
    void Frame() {
        engine::Time& time = world.time();
        time.BeginFrame(1.0f / 30.0f);
        world.RunStartPhase();
        for (int steps = time.PendingFixedSteps(); steps > 0; --steps) {
            time.BeginFixedStep();
            // The components' fixed update comes before the physics step, so forces and moves they
            // set take part in that same step.
            world.RunFixedUpdatePhase();
            physics->Step(world, time.fixedDeltaTime());
            time.EndFixedStep();
        }
        world.RunUpdatePhase();
        world.RunLateUpdatePhase();
        world.FlushDestroyed();
    }
};

// Twelve characters on a stage and the ground under them.
struct BusyStage {
    Play play;
    engine::SceneObject* stage_object = nullptr;
    std::vector<SubCharacter*> cast;

    void Build() {
        stage_object = play.world.CreateObject("Stage_01");
        auto* stage = stage_object->AddComponent<StageController>();
        stage->_transform = play.world.CreateObject("Root", stage_object);
        engine::SceneObject* ground = play.world.CreateObject("Ground", stage_object);
        ground->setLayer(static_cast<int>(GameConstant::eLayer::Map));
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the characters
        // stand.
        ground->transform().setPosition({0, -0.5f, 10});
        ground->AddComponent<engine::BoxCollider>()->setSize({40, 1, 60});
        cast.clear();
        for (int i = 0; i < 12; ++i) {
            engine::SceneObject* node = play.world.CreateObject("Character", stage_object);
            // Four columns and three rows, using integer division for the row: character 0 stands
            // at x = -2.1, z = 10, character 5 at x = -0.7, z = 11.5, and character 11 at x = 2.1,
            // z = 13.
            node->transform().SetPositionAndRotation({(i % 4 - 1.5f) * 1.4f, 0, 10.0f + (i / 4) * 1.5f},
                                                     engine::EulerToQuat({0, 180, 0}));
            auto* sub = node->AddComponent<SubCharacter>();
            // True for characters 2, 5, 8 and 11, so four of the twelve.
            sub->_is_ignore = i % 3 == 2;
            // Skin ids run from 1 to 10, and characters 10 and 11 use ids 1 and 2 again.
            sub->_constant_skin_id = 1 + i % 10;
            sub->_default_motion =
                i % 2 ? GameConstant::eCharacterMotion::Dance00 : GameConstant::eCharacterMotion::Dance01;
            cast.push_back(sub);
        }
        // Both callers run Build outside the timed part, so what these two frames spend on the new
        // cast is not measured.
        play.Frame();
        play.Frame();
    }
    // Starts each character's own teardown and gives it a frame before the stage is destroyed; the
    // second frame flushes that destroy. Afterwards cast and stage_object still hold the old
    // pointers, so Build must run before either is used again.
    void TearDown() {
        for (SubCharacter* sub : cast) Kelvo::Co::Run(sub->TearDown());
        play.Frame();
        play.world.Destroy(stage_object);
        play.Frame();
    }
    // One thrown pie with its curve. The routine tells whether the throw is still running, and the
    // references are tested before use because the objects may be gone by then.
    struct Flight {
        engine::Ref<BallController> pie;
        engine::Ref<BallCurveLine> curve;
        Kelvo::Routine routine;
    };
    std::vector<Flight> flights;
    std::vector<engine::Ref<BallSkin>> skins;

    // As the play screen does: a landed pie and its curve go back to the pool,
    // and the skins are torn down and returned with each new cast.
    void ReturnLanded() {
        // The loop header has no increment: a running throw steps past itself, while a finished
        // one is erased and erase already gives the next entry.
        for (auto it = flights.begin(); it != flights.end();) {
            if (Kelvo::Co::IsRun(it->routine)) {
                ++it;
                continue;
            }
            if (it->pie) play.pack->Return(it->pie.get());
            if (it->curve) play.pack->Return(it->curve.get());
            it = flights.erase(it);
        }
    }
    // Skins are kept apart from flights because they stay out after their pie has gone back. By
    // the first new cast at frame 180, four throws of three have gathered twelve of them.
    void ReturnSkins() {
        for (auto& skin : skins)
            if (skin) {
                skin->TearDown();
                play.pack->Return(skin.get());
            }
        skins.clear();
    }
    void ThrowThree() {
        // Landed pies and curves go back first, so the rents below can use them again.
        ReturnLanded();
        for (int k = 0; k < 3; ++k) {
            auto* pie = play.pack->Rent<BallController>("BallController");
            auto* skin = play.pack->Rent<BallSkin>("BallSkin_01");
            auto* curve = play.pack->Rent<BallCurveLine>("BallCurve");
            pie->sceneObject().SetActive(true);
            pie->sceneObject().transform().setPosition({0, 1, 0});
            Kelvo::Co::Run(pie->Setup(nullptr, skin));
            curve->Setup({0, 1, 0}, engine::Quat(1, 0, 0, 0));
            // The three throws pass -0.5, 0 and 0.5. Each curve is set up and given this value
            // before Throw receives it.
            curve->ShowDots(-0.5f + 0.5f * static_cast<float>(k), true);
            // Only the third throw passes true.
            flights.push_back({pie, curve, Kelvo::Co::Run(pie->Throw(curve, k == 2))});
            skins.emplace_back(skin);
        }
    }
};

void BM_BusiestStageFrame(benchmark::State& state) {
    BusyStage busy;
    busy.Build();
    int frame = 0;
    busy.ThrowThree();
    for (auto _ : state) {
        busy.play.Frame();
        // Three new pies every 1.5 s, and a fresh cast once most have fallen.
        if (++frame % 45 == 0) {
            state.PauseTiming();
            if (frame % 180 == 0) {
                busy.ReturnSkins();
                busy.TearDown();
                busy.Build();
            }
            busy.ThrowThree();
            state.ResumeTiming();
        }
    }
    state.counters["characters"] = 12;
    // This is an average of about 6.67; a single frame runs a whole number of steps.
    state.counters["steps_per_frame"] = 1.0 / 30.0 / 0.005;
}
BENCHMARK(BM_BusiestStageFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Thirty stage characters knocked over at once (chain hitters live), one 0.005 s step.
void BM_ThirtyRagdollsGameStep(benchmark::State& state) {
    Play play;
    std::vector<CharacterRagdollAnimatorController*> bodies;
    engine::SceneObject* ground = play.world.CreateObject("Ground");
    ground->setLayer(static_cast<int>(GameConstant::eLayer::Map));
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
    for (int i = 0; i < 30; ++i) {
        // The remainder keeps the number between 1 and 9, so one digit after "Skin_0" is enough:
        // body 0 and body 9 both rent Skin_01.
        auto* body =
            play.pack->Rent<CharacterRagdollAnimatorController>("Skin_0" + std::to_string(1 + i % 9));
        body->SetupSub(nullptr, static_cast<int>(GameConstant::eLayer::SubCharacter), nullptr, nullptr, true);
        // Five columns and six rows, 1.1 apart: body 0 stands at x = -2.2, z = 0, and body 29 at x
        // = 2.2, z = 5.5.
        body->transform().setPosition({(i % 5 - 2) * 1.1f, 0.0f, (i / 5) * 1.1f});
        bodies.push_back(body);
    }
    play.Frame();
    // Used for the first fall and for each later one, so all falls start with the same push. The
    // ragdoll is switched on before the velocity is given.
    auto knock = [&] {
        for (auto* b : bodies) {
            b->SetRagdollEnable(true);
            b->ChangeVelocity({0.5f, 1.0f, -3.0f});
        }
    };
    knock();
    int steps = 0;
    for (auto _ : state) {
        // Only the physics step is timed; the update phases that Frame would run are left out.
        play.physics->Step(play.world, 0.005f);
        // After 240 steps, 1.2 s of falling, the bodies go back to the idle motion for one frame
        // and are knocked over again, so the timing does not drift towards bodies lying still.
        if (++steps == 240) {
            state.PauseTiming();
            for (auto* b : bodies) b->PlayMotion(GameConstant::eCharacterMotion::Idle, true);
            play.Frame();
            knock();
            steps = 0;
            state.ResumeTiming();
        }
    }
    // A fixed figure, ten parts for each of the 30 bodies, not counted from the scene.
    state.counters["parts"] = 300;
}
BENCHMARK(BM_ThirtyRagdollsGameStep)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Tearing down the live level, loading and building Level_003 (five stages) and
// renting its floor, then the frame in which its characters put on their bodies.
void BM_LevelOpen(benchmark::State& state) {
    Play play;
    // Declared after play, so it is destroyed before the world its level lives in.
    LevelLoader loader;
    Kelvo::Routine first = Kelvo::Co::Run(loader.Open(3, false, 1));
    // Opens a level before timing starts, so that the first measured pass also has an old level to
    // tear down.
    for (int i = 0; i < 5; ++i) play.Frame();
    for (auto _ : state) {
        // Opening only starts the routine; the frames below carry it forward. The time therefore
        // covers as many whole frames as the opening needs, plus one more.
        Kelvo::Routine open = Kelvo::Co::Run(loader.Open(3, false, 1));
        while (Kelvo::Co::IsRun(open)) play.Frame();
        play.Frame();
        state.PauseTiming();
        // Let the deferred destroys and the stage starts settle out of the measurement.
        play.Frame();
        state.ResumeTiming();
    }
    // Without a level the counter shows 0, which marks a run whose opening failed.
    state.counters["stages"] = loader.level() ? loader.level()->GetStageCount() : 0;
}
BENCHMARK(BM_LevelOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
