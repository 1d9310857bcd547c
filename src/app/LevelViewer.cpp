/*
 * Sets up and drives two viewing scenes: one throws pies through a whole level without a player,
 * the other turns and bursts a single pie in a loop. Each builder first reads the template to
 * prove the name is usable, then fixes the frame rate at 30, creates the scene objects and adds a
 * director component that does the rest. The level director is a chain of coroutines: Play loads
 * data, rents the characters and walks the stages, handing each attempt to Throw, which works with
 * the same rig, thrower and supporter. Master data and the resource scene have to be in before the
 * pool and the camera rig are looked up. The pie director needs no loading and counts frames in
 * Update.
 */
#include "app/LevelViewer.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/ThrowAim.h"
#include "data/GameConstant.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/assets/PackageStore.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "framework/AssetBundleLoader.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/character/PlayableCharacter.h"
#include "game/character/SubCharacter.h"
#include "game/level/LevelController.h"
#include "game/level/LevelLoader.h"
#include "game/level/StageController.h"
#include "game/pie/BallController.h"
#include "game/pie/BallCurveLine.h"
#include "game/pie/BallSkin.h"

namespace app {
namespace {

using engine::Vec3;

// Plays the level as a tidy player would.
class LevelViewerDirector : public engine::Component {
public:
    std::string levelName;
    // Play opens the level by this number and the bonus flag, so the builder has to set both
    // before the routine reaches the loader.
    int level = 1;
    bool bonus = false;

    const char* typeName() const override { return "LevelViewerDirector"; }
    void Start() override { Kelvo::Co_Extension::Run(*this, Play()); }

private:
    Kelvo::Routine Play();
    // One attempt from hand-over to impact. The sign of preferred chooses which side the aim
    // search favours, and slow is handed on to the pie's flight.
    Kelvo::Routine Throw(StageController* stage, int stage_number, bool slow, float preferred);

    LevelLoader _loader;
    // Weak references, because these objects can go away while a routine waits; test them again
    // after a wait.
    engine::Ref<SlowMotionCamera> _rig;
    engine::Ref<PlayableCharacter> _player;
    engine::Ref<SupportCharacter> _supporter;
};

Kelvo::Routine LevelViewerDirector::Play() {
    // The component itself can be destroyed during any co_yield, so self is checked before members
    // are touched again.
    engine::Ref<LevelViewerDirector> self(this);
    engine::World* w = &world();
    {
        MasterDataManager* master = MasterDataManager::instance();
        // Started without waiting, so the master data loads alongside the bundle; the wait at the
        // end of this block joins the two.
        Kelvo::Co::Run(master->LoadAll());
        auto loader = Kelvo::AssetBundleLoader::Create("AssetBundles/InApp/Resource");
        Kelvo::AssetBundleLoader::Scope release{loader};
        co_yield *loader;
        co_yield loader->LoadScene("resource");
        loader->Dispose();
        co_yield master->waitLoading;
    }
    if (!self) co_return;
    // A first-run player record in memory only (never saved): the default skins, open.
    SaveDataHolder::instance()->system_data.OnLoaded();
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    _rig = w->FindObjectOfType<SlowMotionCamera>();
    if (!pack || !_rig) {
        engine::Log::Error("viewer: the resource scene brought no pool or no camera rig");
        co_return;
    }
    co_yield _loader.Open(level, bonus, 1);
    LevelController* lv = _loader.level();
    if (!self || !lv) co_return;
    Vec3 position;
    engine::Quat rotation;
    StageController* first = lv->GetStage(1);
    if (first) first->TryGetRootTransformData(position, rotation);
    _player = pack->Rent<PlayableCharacter>("PlayableCharacter");
    _supporter = pack->Rent<SupportCharacter>("SupportCharacter");
    if (!_player || !_supporter) co_return;
    co_yield _player->ChangeSkin(1, false);
    _player->Setup(position, rotation, false);
    _player->PlayMotion(GameConstant::eCharacterMotion::Idle);
    co_yield _supporter->ChangeSkin(1);
    _supporter->Setup(position, rotation, false);
    co_yield lv->MoveStage(_rig.get(), 1, 0.0f);
    co_yield Kelvo::Wait::Seconds(1.0f);

    // Stage numbers start at 1 and run up to and including the count.
    for (int s = 1; s <= lv->GetStageCount() && self; ++s) {
        StageController* stage = lv->GetStage(s);
        if (!stage) break;
        w->events().Emit("viewer_stage", {{"stage", s}});
        // The sign flips after every attempt, giving 0.35, -0.35, 0.35 and so on, so a miss on one
        // side is followed by a try from the other. After six attempts the viewer moves on even if
        // the stage is not cleared.
        float preferred = 0.35f;
        for (int attempt = 0; attempt < 6 && self && stage && !stage->IsCleared(); ++attempt) {
            // Slow motion is asked for only when the last target of the last stage is left.
            const bool slow = s == lv->GetStageCount() && stage->IsLastTarget();
            co_yield Throw(stage, s, slow, preferred);
            preferred = -preferred;
            // Let the fall, the chain and any slow motion play out.
            co_yield Kelvo::Wait::Seconds(slow ? 1.0f : 1.5f);
            while (self && _rig && _rig->IsInSlow()) co_yield nullptr;
            // Fetched again because the waits above may have outlived the old pointer; the loop
            // condition handles null.
            stage = lv->GetStage(s);
        }
        if (!self) co_return;
        w->events().Emit("viewer_stage_end", {{"stage", s}, {"cleared", stage && stage->IsCleared()}});
        if (s < lv->GetStageCount()) {
            StageController* next = lv->GetStage(s + 1);
            // Without a root transform the characters stay where they are, but the camera still
            // moves on.
            if (next && next->TryGetRootTransformData(position, rotation)) {
                _player->Setup(position, rotation, false);
                _supporter->Setup(position, rotation, false);
                _player->PlayMotion(GameConstant::eCharacterMotion::Idle);
            }
            co_yield lv->MoveStage(_rig.get(), s + 1, 0.5f);
            co_yield Kelvo::Wait::Seconds(0.8f);
        }
    }
    // Marks the end of the run, not success: it is also sent when a stage was missing or its
    // attempts ran out. The cleared flag of viewer_stage_end tells the outcome.
    if (self) w->events().Emit("viewer_done", {{"level", level}});
}

// Ends early, without a throw, when the pool, the stage, a rented object or a living target is
// missing. The caller just counts that as an attempt.
Kelvo::Routine LevelViewerDirector::Throw(StageController* stage_ptr, int stage_number, bool slow,
                                          float preferred) {
    engine::Ref<LevelViewerDirector> self(this);
    engine::Ref<StageController> stage(stage_ptr);
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    engine::World* w = &world();
    Vec3 root;
    engine::Quat rotation;
    if (!pack || !stage || !stage->TryGetRootTransformData(root, rotation)) co_return;
    // The curve starts one unit above the stage root, and the target is likewise aimed at one unit
    // above its position.
    const Vec3 origin = root + Vec3(0.0f, 1.0f, 0.0f);

    // The pie from the supporter's hand to the thrower's.
    auto* pie = pack->Rent<BallController>("BallController");
    auto* skin = pack->Rent<BallSkin>("BallSkin_01");
    if (!pie || !skin) co_return;
    engine::Ref<BallController> pie_ref(pie);
    pie->sceneObject().SetActive(true);
    pie->stageNumber = stage_number;
    // The supporter tosses the pie into the thrower's hand.
    _supporter->SetPie(skin, false);
    skin->sceneObject().SetActive(true);
    _supporter->PlayMotion(GameConstant::eCharacterMotion::PassWait);
    Kelvo::Co::Run(_player->GetPieAction());
    co_yield _supporter->PassThePie(_player->GetRightHandTransform());
    if (!self || !pie_ref) co_return;
    co_yield pie->Setup(_player->GetRightHandTransform(), skin);
    co_yield Kelvo::Wait::Seconds(0.3f);

    // Aim: the first standing target, passing clear of everyone else and the scenery.
    SubCharacter* aim = nullptr;
    // First in the stage's own order, not the nearest. With no living target aim stays null and
    // the routine ends below.
    for (const auto& c : stage->characters())
        if (SubCharacter* sub = c.get(); sub && !sub->IsDied() && sub->isTarget()) {
            aim = sub;
            break;
        }
    const std::vector<Obstacle> others = StageObstacles(*stage, aim);
    auto* curve = pack->Rent<BallCurveLine>("BallCurve");
    if (!curve || !aim) co_return;
    engine::Ref<BallCurveLine> curve_ref(curve);
    curve->Setup(origin, rotation);
    engine::Ref<SubCharacter> aim_ref(aim);
    const Vec3 lift(0.0f, 1.0f, 0.0f);
    const Vec3 seen = aim->transform().position();
    // When the search finds no clear drag, 0 gives a straight throw.
    float x = AimAt(*curve, seen + lift, others, preferred).value_or(0.0f);
    // The drag: the dotted curve swings from straight to the aim, as a finger would move it.
    constexpr int kSwing = 16;
    // Seventeen frames, both ends included: for x = 0.32 the dots show 0 at i = 0, 0.16 at i = 8
    // and 0.32 at i = 16.
    for (int i = 0; i <= kSwing && self && curve_ref; ++i) {
        curve_ref->ShowDots(x * static_cast<float>(i) / kSwing, true);
        co_yield nullptr;
    }
    if (!self || !curve_ref || !pie_ref || !aim_ref) co_return;
    // A walking target is led: where it will be when the pie gets there.
    const Vec3 now = aim_ref->transform().position();
    // Distance covered during the swing over its length, 17 frames at 30 per second or about 0.57
    // s. A target that moved 0.34 units walks at 0.6 units per second. This relies on the frame
    // rate set in BuildLevelViewer.
    const Vec3 velocity = (now - seen) / (static_cast<float>(kSwing + 1) / 30.0f);
    // Compares squared speed, so anything up to 0.1 units per second counts as standing and keeps
    // the first aim.
    if (glm::dot(velocity, velocity) > 0.01f) {
        const float flight =
            std::fabs(now.z - origin.z) / curve->_length * GameConstant::SettingsOrDefault().PieThrowTime;
        // The extra 0.45 s allows for the time before release, 8 frames of which go to the hold
        // below. At 0.6 units per second and a flight of 0.5 s the aim leads by 0.57 units. If no
        // clear drag exists there, the earlier x stays.
        x = AimAt(*curve_ref, now + velocity * (flight + 0.45f) + lift, others, preferred).value_or(x);
    }
    for (int i = 0; i < 8 && self && curve_ref; ++i) {
        curve_ref->ShowDots(x, true);
        co_yield nullptr;
    }
    if (!self || !curve_ref || !pie_ref) co_return;
    w->events().Emit("viewer_aim",
                     {{"stage", stage_number}, {"target", aim->sceneObject().name()}, {"x", x}});
    // The throwing motion is waited for before the pie flies, and the curve goes back to the pool
    // only after the flight, since the pie is given it to follow.
    co_yield _player->PlayThrow();
    if (!self || !curve_ref || !pie_ref) co_return;
    curve_ref->HideDots();
    co_yield pie_ref->Throw(curve_ref.get(), slow);
    if (pie_ref) pack->Return(pie_ref.get());
    if (curve_ref) pack->Return(curve_ref.get());
}

// The pie turns under the light, bursts into its pieces and comes back.
class PieViewerDirector : public engine::Component {
public:
    engine::Ref<BallSkin> pie;
    const char* typeName() const override { return "PieViewerDirector"; }
    void Update() override {
        BallSkin* skin = pie.get();
        if (!skin) return;
        // A cycle of 150 frames, 5 s at 30 per second: reset on 0, turning up to 89, burst on 90,
        // then 59 frames for the pieces to fly.
        const int frame = frame_++ % 150;
        if (frame == 0) {
            // Puts the pie back together after the previous burst; the very first cycle goes
            // through it too.
            skin->TearDown();
            skin->sceneObject().SetActive(true);
            skin->transform().SetPositionAndRotation({0, 0.8f, 0}, engine::Quat(1, 0, 0, 0));
            world().events().Emit("viewer_pie", {{"pie", skin->sceneObject().name()}});
        }
        // Four degrees a frame brings frame 89 to 356 degrees, one full turn before the burst.
        if (frame < 90)
            skin->transform().setRotation(
                engine::EulerToQuat({20.0f, static_cast<float>(frame) * 4.0f, 0.0f}));
        if (frame == 90) {
            skin->Fire({0.0f, -1.0f, 2.0f});
            world().events().Emit("viewer_burst", {{"pie", skin->sceneObject().name()}});
        }
    }

private:
    int frame_ = 0;
};

// Reports a missing file and returns false with out untouched; a parse that yields nothing also
// returns false.
bool ReadPrototype(engine::World& world, const std::string& relative, engine::TemplatePtr& out) {
    const std::string path = world.paths().contentDir + "/" + relative;
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("viewer: no template '", path, "'");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Templates it names (the props of a level) are found as the game finds them.
    const std::string folder = relative.substr(0, relative.rfind('/'));
    out = engine::Template::Parse(
        text.str(), path,
        engine::ChainResolvers({engine::BuiltinTemplateResolver(world.packages(), folder),
                                engine::BuiltinTemplateResolver(world.packages(), "")}));
    return out != nullptr;
}

}  // namespace

bool BuildLevelViewer(engine::World& world, const std::string& levelName) {
    const bool bonus = levelName.starts_with("Bonus_");
    // Level_003 gives 003, read in base 10 as 3. A name without an underscore is taken whole,
    // because npos + 1 wraps to 0.
    const std::string digits = levelName.substr(levelName.find('_') + 1);
    char* end = nullptr;
    const long number = std::strtol(digits.c_str(), &end, 10);
    // Turns away Level_, Level_3a and Level_0: there must be digits, nothing after them, and a
    // value above zero.
    if (digits.empty() || !end || *end != '\0' || number <= 0) {
        engine::Log::Error("viewer: '", levelName, "' is not a level name (like Level_003)");
        return false;
    }
    // Only a level that exists is shown.
    engine::TemplatePtr check;
    // The parsed template is dropped; the director loads the level again through LevelLoader.
    // Checking before any object is created leaves the world untouched on failure.
    if (!ReadPrototype(world, std::string(LevelLoader::kPackagePath) + "/" + levelName + ".template.json",
                       check))
        return false;
    world.time().setTargetFrameRate(30);
    world.CreateObject("GameConstant")->AddComponent<GameConstant>();
    auto* director = world.CreateObject("Viewer")->AddComponent<LevelViewerDirector>();
    director->levelName = levelName;
    director->level = static_cast<int>(number);
    director->bonus = bonus;
    return true;
}

bool BuildPieViewer(engine::World& world, const std::string& pieName) {
    engine::TemplatePtr prototype;
    if (!ReadPrototype(world, "AssetBundles/InApp/Resource/Play/" + pieName + ".template.json", prototype))
        return false;
    world.time().setTargetFrameRate(30);
    world.CreateObject("GameConstant")->AddComponent<GameConstant>();
    engine::SceneObject* camera = world.CreateObject("Main Camera");
    camera->transform().setPosition({0.0f, 2.0f, -2.6f});
    // Comes after setPosition, as the direction is taken from where the camera stands.
    camera->transform().LookAt({0.0f, 0.55f, 0.0f});
    camera->AddComponent<engine::Camera>()->fieldOfView = 35.0f;
    engine::SceneObject* light = world.CreateObject("Directional Light");
    light->transform().setEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>();
    world.CreateObject("Sky")->AddComponent<engine::SkyGradient>();
    engine::SceneObject* floor = world.CreateObject("Table");
    floor->setLayer(static_cast<int>(GameConstant::eLayer::Map));
    // Half the 0.1 thickness below zero, so the top of a unit box scaled this way lies at y = 0.
    floor->transform().setPosition({0.0f, -0.05f, 0.0f});
    floor->transform().setLocalScale({4.0f, 0.1f, 4.0f});
    auto* r = floor->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    auto material = std::make_shared<engine::Material>("table");
    material->setColor(engine::Hex(0x7FD3FF));
    r->materials.push_back(material);
    floor->AddComponent<engine::BoxCollider>();
    engine::SceneObject* pie = prototype->InstantiateNamed(world, nullptr, pieName);
    // The camera, light and table already exist at this point, so a false result leaves a partly
    // built scene.
    if (!pie) return false;
    auto* director = world.CreateObject("Viewer")->AddComponent<PieViewerDirector>();
    director->pie = pie->GetComponent<BallSkin>();
    return true;
}

}  // namespace app
