/*
 * Builds a small scene for a named template and, for a character body, runs a repeating show on
 * it. BuildViewer sends level, pie and pickup names to their own builders; for other names it
 * parses the template, sets up camera, light and floor, and hands the new body to a
 * ViewerDirector. The director's Start records the standing pose, and Update picks the phase from
 * the time since cycleStart_: motions, then the fall, then the reset that puts the recorded pose
 * back and restarts the clock.
 */
#include "app/Viewer.h"

#include "app/LevelViewer.h"
#include "app/PickupViewer.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace app {
namespace {

using engine::Vec3;

// The character motions, in the order the viewer shows them.
const char* const kMotions[] = {"Idle",     "Dance00",    "Dance01", "Talk00", "LookRight",
                                "LookLeft", "LookAround", "Walk00",  "Run00",  "ThrowWait",
                                "Throw",    "PassWait",   "Pass",    "Sorry"};
constexpr int kMotionCount = static_cast<int>(std::size(kMotions));
// With 14 motions the fall comes at 14 * 1.2 = 16.8 s, and the 4 s on the floor end the cycle at
// 20.8 s.
constexpr double kMotionTime = 1.2;
constexpr double kLyingTime = 4.0;

// Drives the show: a motion every kMotionTime seconds, then a push that knocks
// the body over, a rest on the floor, and back on its feet.
class ViewerDirector : public engine::Component {
public:
    engine::Ref<engine::SceneObject> body;

    const char* typeName() const override { return "ViewerDirector"; }

    void Start() override {
        SceneObject* root = body.get();
        if (!root) return;
        // The standing pose to come back to after a fall.
        std::vector<engine::SceneObject*> stack{root};
        // Walks the whole hierarchy, root included, because the ragdoll can move the root as well
        // as the bones. Scale is not recorded, so it is not restored either.
        while (!stack.empty()) {
            engine::SceneObject* o = stack.back();
            stack.pop_back();
            rest_.push_back({o, o->transform().localPosition(), o->transform().localRotation()});
            for (engine::Transform* child : o->transform().children()) stack.push_back(&child->sceneObject());
        }
        engine::Log::Info("viewer: ", root->name(), " plays ", kMotionCount, " motions of ", kMotionTime,
                          " s from 0 s, falls at ", kMotionCount * kMotionTime, " s, stands up at ",
                          kMotionCount * kMotionTime + kLyingTime, " s, and starts over");
        // Phases count from this frame, so the times logged above are relative to Start and not to
        // the launch of the program.
        cycleStart_ = Now();
    }

    void Update() override {
        SceneObject* root = body.get();
        if (!root) return;
        auto* animator = root->GetComponent<engine::Animator>();
        auto* ragdoll = root->GetComponent<engine::Ragdoll>();
        const double t = Now() - cycleStart_;
        // Whole motions elapsed: at t = 5.0 s, 5.0 / 1.2 = 4.17 gives index 4, LookRight. An index
        // of kMotionCount or more means the motions are over.
        const int motion = static_cast<int>(t / kMotionTime);
        if (motion < kMotionCount) {
            // Triggers and announces a motion once, on the first frame of its slot, instead of on
            // each frame.
            if (motion != playing_) {
                playing_ = motion;
                if (animator) animator->SetTrigger(kMotions[motion]);
                world().events().Emit("viewer_motion",
                                      {{"body", root->name()}, {"motion", kMotions[motion]}});
            }
            return;
        }
        if (t < kMotionCount * kMotionTime + kLyingTime) {
            // isPhysical doubles as the "already pushed" mark, so the velocity and the event are
            // given once per fall. The animator goes off before physics takes over, so that the
            // two do not both drive the bones.
            if (ragdoll && !ragdoll->isPhysical()) {
                if (animator) animator->setEnabled(false);
                ragdoll->setPhysical(true);
                // Knocked backwards and a little aside, the way a pie in the face does it.
                ragdoll->AddVelocity({-0.6f, 1.4f, -3.0f});
                world().events().Emit("viewer_fall", {{"body", root->name()}});
            }
            return;
        }
        // Physics has to let go of the body before the pose is written, or the simulation could
        // move the bones again. The animator comes back last, starting from the restored pose.
        if (ragdoll) ragdoll->setPhysical(false);
        for (const Rest& r : rest_)
            if (engine::SceneObject* o = r.object.get()) {
                o->transform().setLocalPosition(r.position);
                o->transform().setLocalRotation(r.rotation);
            }
        if (animator) animator->setEnabled(true);
        // No motion has index -1, so the next Update triggers Idle again.
        playing_ = -1;
        cycleStart_ = Now();
    }

private:
    using SceneObject = engine::SceneObject;
    // The show runs on frames at its 30 per second, so "--frames N" lands on the same
    // moment of it in a slow windowed run as in a headless one.
    double Now() const { return static_cast<double>(world().time().frameCount()) / 30.0; }
    // One object's pose relative to its parent, so restoring does not depend on the order of the
    // entries.
    struct Rest {
        engine::Ref<SceneObject> object;
        Vec3 position;
        engine::Quat rotation;
    };
    std::vector<Rest> rest_;
    double cycleStart_ = 0.0;
    int playing_ = -1;
};

// Makes a visible box or other primitive without a collider. The renderer is returned so that the
// caller can reach the object and add one, as is done for the floor but not for the lane.
engine::MeshRenderer* Prop(engine::World& world, const char* name, engine::PrimitiveType type,
                           const engine::Color& color, Vec3 position, Vec3 scale) {
    engine::SceneObject* o = world.CreateObject(name);
    o->transform().setPosition(position);
    o->transform().setLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(type);
    auto material = std::make_shared<engine::Material>(std::string(name) + "_mat");
    material->setColor(color);
    r->materials.push_back(material);
    return r;
}

}  // namespace

// The name is checked before the prefixes, so the other builders get a checked name too: "Skin_03"
// passes, while "../Skin_03" is refused with a logged error. Returns false when the name, the
// file, the parsing or the instantiation fails.
bool BuildViewer(engine::World& world, const std::string& bodyName) {
    // Names are template names, never paths.
    if (bodyName.empty() || bodyName.find_first_of("/\\.") != std::string::npos) {
        engine::Log::Error("viewer: '", bodyName, "' is not a body, pie or level name (like Skin_03)");
        return false;
    }
    if (bodyName.starts_with("Level_") || bodyName.starts_with("Bonus_")) return BuildLevelViewer(world, bodyName);
    if (bodyName.starts_with("BallSkin_")) return BuildPieViewer(world, bodyName);
    if (bodyName == "Pickups") return BuildPickupViewer(world);
    const std::string path =
        world.paths().contentDir + "/AssetBundles/InApp/Resource/" + bodyName + ".template.json";
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("viewer: no body template '", path, "'");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto prototype = engine::Template::Parse(text.str(), path);
    if (!prototype) return false;

    // Must agree with the division by 30 in ViewerDirector::Now, or the show's times would no
    // longer be seconds.
    world.time().setTargetFrameRate(30);
    engine::SceneObject* camera = world.CreateObject("Main Camera");
    camera->transform().setPosition({1.3f, 1.45f, 4.0f});
    camera->transform().LookAt({0.0f, 0.5f, -0.4f});
    camera->AddComponent<engine::Camera>()->fieldOfView = 40.0f;
    engine::SceneObject* light = world.CreateObject("Directional Light");
    light->transform().setEulerAngles({50, 200, 0});
    light->AddComponent<engine::Light>();
    world.CreateObject("Sky")->AddComponent<engine::SkyGradient>();

    // The centre at -0.05 with a height of 0.1 puts the floor's top at y = 0. The lane's top lies
    // at 0.01, just above it, so the two surfaces do not coincide. The collider is what the
    // ragdoll lands on.
    auto* floor =
        Prop(world, "Floor", engine::PrimitiveType::Box, engine::Hex(0x7CCB5B), {0, -0.05f, 0}, {8, 0.1f, 8});
    floor->sceneObject().AddComponent<engine::BoxCollider>();
    Prop(world, "Lane", engine::PrimitiveType::Box, engine::Hex(0xF6DFA5), {0, 0.0f, -1.0f},
         {1.6f, 0.02f, 6});

    engine::SceneObject* body = prototype->InstantiateNamed(world, nullptr, bodyName);
    if (!body) return false;
    auto* director = world.CreateObject("Viewer")->AddComponent<ViewerDirector>();
    // Start gives up when body is empty, and then no pose is recorded, so this has to be set
    // before Start runs.
    director->body = body;
    return true;
}

}  // namespace app
