/*
 * Builds a bare stage in code and runs a timed show on it. BuildPickupViewer only creates the
 * objects; the director's Start then launches Play, a coroutine that loads the resource scene and
 * waits for four parts in turn. Effects leaves its character in `_body` and Cream paints that same
 * one, so those two must keep their order. The director may be destroyed while a coroutine is
 * suspended, so each one holds a Ref to it and tests that before using members again. Events
 * emitted along the way tell a listener how far the show has come.
 */
#include "app/PickupViewer.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/assets/PackageStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/AssetBundleLoader.h"
#include "framework/CameraHolder.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/pickup/BreakableObject.h"
#include "game/pickup/EffectPlayer.h"
#include "game/pickup/PaintDecal.h"

namespace app {
namespace {

using engine::Vec3;
using Kelvo::Routine;

constexpr int kMapLayer = 10;
constexpr int kBallLayer = 15;
const char* const kProps = "AssetBundles/InApp/Resource/Props";

// Reads and parses the file anew on each call. With kProps and "Coin" the path is the content
// folder followed by AssetBundles/InApp/Resource/Props/Coin.template.json. Returns null, after
// logging, when the file cannot be opened.
engine::TemplatePtr Shipped(engine::World& world, const std::string& folder, const std::string& name) {
    const std::string path = world.paths().contentDir + "/" + folder + "/" + name + ".template.json";
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("viewer: no template '", path, "'");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return engine::Template::Parse(
        text.str(), path,
        engine::ChainResolvers({engine::BuiltinTemplateResolver(world.packages(), folder),
                                engine::BuiltinTemplateResolver(world.packages(), "")}));
}

// Null when the template could not be loaded, so callers must test the result. The pose given here
// replaces the one the copy was created with; `yaw` is in degrees about the vertical axis. The
// copy has no parent and stays in the world until someone destroys it.
engine::SceneObject* Place(engine::World& world, const std::string& folder, const std::string& name, Vec3 at,
                           float yaw = 0.0f) {
    engine::TemplatePtr prototype = Shipped(world, folder, name);
    engine::SceneObject* copy = prototype ? prototype->InstantiateNamed(world, nullptr, name) : nullptr;
    if (copy) copy->transform().SetPositionAndRotation(at, engine::EulerToQuat({0.0f, yaw, 0.0f}));
    return copy;
}

// Size is applied as scale on the box mesh. Each call makes its own material, so recolouring one
// box leaves the others alone. The renderer is returned so that a caller can swap the mesh, as the
// pie's crust does.
engine::MeshRenderer* Box(engine::World& world, const char* name, uint32_t colour, Vec3 at, Vec3 size) {
    engine::SceneObject* o = world.CreateObject(name);
    o->transform().setPosition(at);
    o->transform().setLocalScale(size);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    auto material = std::make_shared<engine::Material>(std::string(name) + "_mat");
    material->setColor(engine::Hex(colour));
    r->materials.push_back(material);
    return r;
}

// Shows in turn: a pie sweeping through a coin and a key; three breakables
// coming apart; every effect once above a character; cream landing on that
// character, who falls over and is then seen from behind.
class PickupShowDirector : public engine::Component {
public:
    // Set by BuildPickupViewer after the component is added; Look does nothing while it is empty.
    engine::Ref<engine::SceneObject> camera;

    const char* typeName() const override { return "PickupShowDirector"; }
    void Start() override { Kelvo::Co_Extension::Run(*this, Play()); }

private:
    Routine Play();
    Routine Pickups();
    Routine Breakables();
    Routine Effects();
    Routine Cream();
    // Changes nothing on screen: it only emits an event naming the part that begins.
    void Show(const char* part) { world().events().Emit("viewer_show", {{"part", part}}); }
    void Look(Vec3 from, Vec3 at) {
        if (engine::SceneObject* c = camera.get()) {
            // Position first: LookAt aims from wherever the camera stands at that moment.
            c->transform().setPosition(from);
            c->transform().LookAt(at);
        }
    }

    // Placed by Effects, then painted and knocked over by Cream. Neither destroys it.
    engine::Ref<engine::SceneObject> _body;
};

Routine PickupShowDirector::Play() {
    engine::Ref<PickupShowDirector> self(this);
    {
        // The inner block keeps the loader and its guard for the loading alone, not for the length
        // of the show.
        auto loader = Kelvo::AssetBundleLoader::Create("AssetBundles/InApp/Resource");
        Kelvo::AssetBundleLoader::Scope release{loader};
        co_yield *loader;
        co_yield loader->LoadScene("resource");
        loader->Dispose();
    }
    if (!self) co_return;
    // Without the pool the show ends here, and "viewer_done" is not emitted.
    if (!Kelvo::ResourcePack::instance()) {
        engine::Log::Error("viewer: the resource scene brought no pool");
        co_return;
    }
    // The show has a camera of its own: the game's rig from the resource scene stays out of it.
    if (auto* rig = world().FindObjectOfType<SlowMotionCamera>()) rig->sceneObject().SetActive(false);
    // A first-run player record in memory only (never saved).
    SaveDataHolder::instance()->system_data.OnLoaded();
    co_yield Kelvo::Wait::Seconds(0.5f);
    // Yielding a part waits until it has finished, so the parts never overlap.
    if (self) co_yield Pickups();
    if (self) co_yield Breakables();
    if (self) co_yield Effects();
    if (self) co_yield Cream();
    // Also sent when a part gave up early, for instance Cream without a character.
    if (self) world().events().Emit("viewer_done", {{"show", "Pickups"}});
}

Routine PickupShowDirector::Pickups() {
    engine::Ref<PickupShowDirector> self(this);
    engine::World& w = world();
    Show("pickups");
    Look({0.0f, 1.6f, -5.5f}, {0.0f, 1.0f, 0.0f});
    engine::Ref<engine::SceneObject> coin = Place(w, kProps, "Coin", {-0.55f, 1.0f, 0.0f});
    engine::Ref<engine::SceneObject> key = Place(w, kProps, "Key", {0.55f, 1.0f, 0.0f});
    co_yield Kelvo::Wait::Seconds(1.5f);
    if (!self) co_return;
    // A pie in flight: a hit volume on a moving body, as thrown.
    engine::Ref<engine::SceneObject> pie = w.CreateObject("Pie");
    pie->setLayer(kBallLayer);
    // Kinematic because the loop below moves the pie by hand, and a trigger so that it overlaps
    // the pickups instead of pushing them.
    pie->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* volume = pie->AddComponent<engine::SphereCollider>();
    volume->setIsTrigger(true);
    volume->setRadius(0.25f);
    // Looks only: the hit volume sits on the parent. Box supplies the coloured material, then its
    // mesh is replaced by a cylinder, which the scale flattens into a disc.
    engine::MeshRenderer* crust = Box(w, "Crust", 0xE0A458, {0, 0, 0}, {0.34f, 0.1f, 0.34f});
    crust->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Cylinder);
    crust->sceneObject().SetParent(pie.get(), false);
    crust->transform().setLocalPosition({0, 0, 0});
    Show("pie");
    // Goes from x = -1.2 at i = 0 through 0 at i = 18 to 1.2 at i = 36. A step is about 0.07, well
    // below the 0.25 radius, so the pie cannot jump over the coin at -0.55 or the key at 0.55.
    for (int i = 0; i <= 36 && self && pie; ++i) {
        pie->transform().setPosition({-1.2f + 2.4f * static_cast<float>(i) / 36.0f, 1.0f, 0.0f});
        co_yield nullptr;
    }
    if (!self) co_return;
    co_yield Kelvo::Wait::Seconds(1.0f);
    if (!self) co_return;
    // The coin and key may be gone by now, or were never placed; their Refs then give null and are
    // skipped.
    for (auto* o : {pie.get(), coin.get(), key.get()})
        if (o) w.Destroy(o);
}

Routine PickupShowDirector::Breakables() {
    engine::Ref<PickupShowDirector> self(this);
    engine::World& w = world();
    Show("breakables");
    Look({0.0f, 2.6f, -6.2f}, {0.0f, 0.55f, 0.7f});
    std::vector<engine::Ref<engine::SceneObject>> props;
    props.emplace_back(Place(w, kProps, "Breakable_Crates", {-0.95f, 0.0f, 1.0f}, -15.0f));
    props.emplace_back(Place(w, kProps, "Breakable_Vase", {0.0f, 0.0f, 0.4f}));
    props.emplace_back(Place(w, kProps, "Breakable_Snowman", {0.95f, 0.0f, 1.0f}, 160.0f));
    co_yield Kelvo::Wait::Seconds(1.5f);
    if (!self) co_return;
    // All three are told to break in the same frame. A prop that failed to load, or has no
    // BreakableObject, is passed over.
    for (const auto& p : props)
        if (engine::SceneObject* o = p.get())
            if (auto* b = o->GetComponent<BreakableObject>()) b->Break();
    Show("break");
    co_yield Kelvo::Wait::Seconds(3.0f);
    if (!self) co_return;
    for (const auto& p : props)
        if (engine::SceneObject* o = p.get()) w.Destroy(o);
}

Routine PickupShowDirector::Effects() {
    engine::Ref<PickupShowDirector> self(this);
    engine::World& w = world();
    Look({0.0f, 1.7f, -4.6f}, {0.0f, 1.3f, 0.0f});
    // Turned by 180 degrees to face the camera, which stands at negative z.
    _body = Place(w, "AssetBundles/InApp/Resource", "Skin_03", {0.0f, 0.0f, 0.0f}, 180.0f);
    // The two lists differ in how an effect ends: these are stopped by the show after 1.6 seconds,
    // while those in `once` are left to run until they report that they are no longer playing.
    const int loops[] = {1, 2, 102, 4, 5, 105, 6};
    const int once[] = {3, 11, 12, 13, 21, 22, 201, 202};
    for (int id : loops) {
        if (!self || !_body) co_return;
        auto effect = EffectPlayer::Create(id, &_body->transform(), std::nullopt, true);
        if (!effect) continue;
        // Runs beside this coroutine; yielding Play here instead would hold up the timed Stop
        // below.
        Kelvo::Co::Run(effect->Play());
        w.events().Emit("viewer_effect", {{"id", id}});
        co_yield Kelvo::Wait::Seconds(1.6f);
        co_yield effect->Stop(false);
        co_yield Kelvo::Wait::Seconds(0.3f);
    }
    for (int id : once) {
        if (!self || !_body) co_return;
        // Hits burst where the pie meets the face; the exclamation rides the character.
        auto effect = id == 3 ? EffectPlayer::Create(id, &_body->transform(), std::nullopt, true)
                              : EffectPlayer::Create(id, nullptr, Vec3(0.0f, 1.05f, -0.2f));
        if (!effect) continue;
        Kelvo::Co::Run(effect->Play());
        w.events().Emit("viewer_effect", {{"id", id}});
        while (self && effect->isPlaying()) co_yield nullptr;
        co_yield Kelvo::Wait::Seconds(0.4f);
    }
}

Routine PickupShowDirector::Cream() {
    engine::Ref<PickupShowDirector> self(this);
    engine::World& w = world();
    // The plain pointer is used only up to the first wait; after that the code goes back to
    // `_body` and tests it again.
    engine::SceneObject* body = _body.get();
    if (!body) co_return;
    Show("cream");
    // Two pies: in the face and on the chest, each from a little to the side.
    engine::SceneObject* paint = w.CreateObject("Paint");
    auto* projector = paint->AddComponent<engine::Projector>();
    // From z = -0.7, looking towards positive z, this range covers roughly -0.65 to 0.9 and so
    // takes in the character standing at 0.
    projector->nearClipPlane = 0.05f;
    projector->farClipPlane = 1.6f;
    auto* decal = paint->AddComponent<PaintDecal>();
    auto cream = std::make_shared<engine::Material>("pie_paint", engine::shaders::kUnlit);
    cream->setColor(engine::Hex(0xFFF4DC));
    decal->SetDecalMaterial(cream);
    paint->transform().setPosition({0.08f, 1.02f, -0.7f});
    paint->transform().LookAt({0.0f, 1.05f, 0.0f});
    // Pose and material must be in place before this call. The same projector is then moved for
    // the second pie.
    decal->__PaintDecal(body);
    paint->transform().setPosition({-0.15f, 0.62f, -0.7f});
    paint->transform().LookAt({-0.05f, 0.6f, 0.0f});
    if (auto strawberry = std::make_shared<engine::Material>("pie_paint", engine::shaders::kUnlit)) {
        // A second material, because recolouring `cream` would alter the object already handed to
        // the decal.
        strawberry->setColor(engine::Hex(0xFF8FA8));
        decal->SetDecalMaterial(strawberry);
    }
    decal->__PaintDecal(body);
    if (auto effect = EffectPlayer::Create(eEffect::O_NormalHit, nullptr, Vec3(0.0f, 1.05f, -0.25f)))
        Kelvo::Co::Run(effect->Play());
    Look({0.0f, 1.1f, -2.5f}, {0.0f, 0.8f, 0.0f});
    Show("painted");
    co_yield Kelvo::Wait::Seconds(1.5f);
    if (!self || !_body) co_return;
    if (auto* ragdoll = _body->GetComponent<engine::Ragdoll>()) {
        // Animation is switched off before physics takes over, so the two do not both pose the
        // body. Without a ragdoll the character stays upright and the rest of the part still runs.
        if (auto* animator = _body->GetComponent<engine::Animator>()) animator->setEnabled(false);
        ragdoll->setPhysical(true);
        // Over on its side: the front faces one camera, the back the other.
        ragdoll->AddVelocity({2.6f, 1.2f, 0.4f});
    }
    Show("fall");
    co_yield Kelvo::Wait::Seconds(2.5f);
    if (!self || !_body) co_return;
    engine::SceneObject* torso = _body->Find("Torso");
    // Kept by value, so both views below aim at the same spot even if the body still slides. The
    // torso is preferred because the root need not follow the fall.
    const Vec3 lying = torso ? torso->transform().position() : _body->transform().position();
    Look(lying + Vec3(0.0f, 2.0f, -2.6f), lying);
    Show("fallen");
    co_yield Kelvo::Wait::Seconds(1.0f);
    if (!self || !_body) co_return;
    // The same height and distance with z reversed, which puts the camera on the other side of the
    // body.
    Look(lying + Vec3(0.2f, 2.0f, 2.6f), lying);
    Show("behind");
    co_yield Kelvo::Wait::Seconds(1.0f);
}

}  // namespace

// Returns before anything has played, and always with true: trouble with loading shows up later,
// in the log written by the director.
bool BuildPickupViewer(engine::World& world) {
    // At this rate the pie's sweep of 37 frames lasts about 1.2 seconds.
    world.time().setTargetFrameRate(30);
    engine::SceneObject* camera = world.CreateObject("MainCamera");
    camera->AddComponent<engine::Camera>()->fieldOfView = 40.0f;
    camera->AddComponent<Kelvo::CameraHolderChild>();
    engine::SceneObject* light = world.CreateObject("Directional Light");
    light->transform().setEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>();
    world.CreateObject("Sky")->AddComponent<engine::SkyGradient>();
    // Centred at -0.05 with a thickness of 0.1, so its top lies exactly at y = 0, the height at
    // which the breakables and the character are placed.
    engine::MeshRenderer* ground = Box(world, "Ground", 0x7CCB5B, {0, -0.05f, 0}, {12, 0.1f, 12});
    ground->sceneObject().setLayer(kMapLayer);
    // Gives the falling character something to land on.
    ground->sceneObject().AddComponent<engine::BoxCollider>();
    auto* director = world.CreateObject("Viewer")->AddComponent<PickupShowDirector>();
    director->camera = camera;
    return true;
}

}  // namespace app
