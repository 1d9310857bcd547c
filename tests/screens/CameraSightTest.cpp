// What the game camera sees while it moves: from the title into play, from one stage to
// the next, and on the skin list. The camera keeps the thrower in its shot, with no
// scenery of the floor between them, and on the skin list nothing of the level stands
// between the camera and the pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/CameraHolder.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/character/PlayableCharacter.h"
#include "game/character/SubCharacter.h"
#include "game/level/FloorController.h"
#include "game/level/LevelController.h"

namespace {

using engine::Vec3;

struct Box {
    std::string name;
    engine::Bounds bounds;
};

// The floor's standing scenery (trees, houses, hedges...), as world boxes shrunk by a tenth:
// a round crown fills less than its box. The ground and what lies flat on it are left out.
std::vector<Box> FloorScenery(engine::World& world) {
    std::vector<Box> boxes;
    FloorController* floor = world.FindObjectOfType<FloorController>();
    if (!floor) return boxes;
    std::vector<engine::MeshRenderer*> renderers;
    floor->sceneObject().GetComponentsInChildren<engine::MeshRenderer>(renderers);
    for (engine::MeshRenderer* r : renderers) {
        const std::string path = r->sceneObject().path();
        engine::Bounds b = r->worldBounds();
        if (path.find("Ground") != std::string::npos || b.max.y < 0.5f) continue;
        const Vec3 shrink = b.size() * 0.05f;
        boxes.push_back({path, {b.min + shrink, b.max - shrink}});
    }
    return boxes;
}

// Whether the segment from a to b passes through the box (slab test).
bool Crosses(const Vec3& a, const Vec3& b, const engine::Bounds& box) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = b[i] - a[i];
        if (std::abs(d) < 1e-6f) {
            if (a[i] < box.min[i] || a[i] > box.max[i]) return false;
            continue;
        }
        float lo = (box.min[i] - a[i]) / d, hi = (box.max[i] - a[i]) / d;
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1) return false;
    }
    return true;
}

bool Inside(const Vec3& p, const engine::Bounds& box) {
    return glm::all(glm::greaterThanEqual(p, box.min)) && glm::all(glm::lessThanEqual(p, box.max));
}

class CameraSight {
public:
    explicit CameraSight(GameSession& game) : game_(game) {}

    // One frame's look: the thrower in the shot, nothing of the floor in between, the thrower
    // standing in no scenery. Faults are kept with the moment's name.
    void Look(const std::string& moment) {
        engine::Camera* camera = Kelvo::CameraHolder::Find("MainCamera");
        PlayableCharacter* thrower = game_.world().FindObjectOfType<PlayableCharacter>();
        if (!camera || !thrower) {
            Fault(moment, "no camera or thrower");
            return;
        }
        if (scenery_.empty()) scenery_ = FloorScenery(game_.world());
        const Vec3 eye = camera->transform().position();
        const Vec3 feet = thrower->transform().position();
        const Vec3 chest = feet + Vec3(0.0f, 1.0f, 0.0f);
        const Vec3 v = camera->WorldToViewportPoint(chest);
        if (v.z <= 0.0f || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) {
            std::ostringstream s;
            s << "the thrower at (" << feet.x << ", " << feet.y << ", " << feet.z << ") is out of the shot ("
              << v.x << ", " << v.y << ", " << v.z << ")";
            Fault(moment, s.str());
        }
        for (const Box& box : scenery_) {
            if (Inside(eye, box.bounds)) Fault(moment, "the camera is inside " + box.name);
            else if (Crosses(eye, chest, box.bounds)) Fault(moment, box.name + " stands between the camera and the thrower");
            if (Inside(feet + Vec3(0.0f, 0.1f, 0.0f), box.bounds)) Fault(moment, "the thrower stands in " + box.name);
        }
    }
    void Report() const {
        for (const std::string& f : faults_) ADD_FAILURE() << f;
    }

private:
    void Fault(const std::string& moment, const std::string& text) {
        // A fault that lasts is told once, at its first moment.
        const std::string line = text.substr(0, text.find(" at ("));
        if (std::find(seen_.begin(), seen_.end(), line) != seen_.end()) return;
        seen_.push_back(line);
        faults_.push_back(moment + ": " + text);
    }

    GameSession& game_;
    std::vector<Box> scenery_;
    std::vector<std::string> seen_, faults_;
};

// The shown meshes of the level and of its floor.
std::vector<engine::MeshRenderer*> LevelMeshes(engine::World& world) {
    std::vector<engine::MeshRenderer*> meshes;
    const engine::Component* roots[] = {world.FindObjectOfType<LevelController>(),
                                        world.FindObjectOfType<FloorController>()};
    for (const engine::Component* root : roots)
        if (root) root->sceneObject().GetComponentsInChildren<engine::MeshRenderer>(meshes);
    std::erase_if(meshes, [](const engine::MeshRenderer* r) { return !r->isActiveAndEnabled() || !r->mesh; });
    return meshes;
}

void ToTitle(GameSession& game, int level, bool bonus) {
    ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
    game.record().level = level;
    game.record().bonusPlayedLevel = bonus ? 1 : level;
    game.Seconds(1.0f);
    ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
    ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
    game.Seconds(1.0f);
}

bool RigMoving(GameSession& game) {
    SlowMotionCamera* rig = game.world().FindObjectOfType<SlowMotionCamera>();
    return rig && rig->IsInTransition();
}

struct Start {
    int level;
    bool bonus;
};
void PrintTo(const Start& s, std::ostream* os) { *os << (s.bonus ? "bonus level " : "level ") << s.level; }

class TitleToPlay : public ::testing::TestWithParam<Start> {};

// From the title's close-up of the pair to the throwing view behind them, on the first level
// of each floor and on a bonus level: the camera goes over the scenery by the lane.
TEST_P(TitleToPlay, TheCameraKeepsThePairInSightOverTheScenery) {
    GameSession game(720, 1280);
    ToTitle(game, GetParam().level, GetParam().bonus);
    CameraSight sight(game);
    const size_t mark = game.mark();
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/StartButton"));
    int frames = 0;
    do {
        sight.Look("title to play, frame " + std::to_string(frames));
        game.Frame();
    } while (++frames < 10 || RigMoving(game));
    EXPECT_TRUE(game.WaitFor("level_start", 10.0f, "", "", mark));
    sight.Report();
}

INSTANTIATE_TEST_SUITE_P(Floors, TitleToPlay,
                         ::testing::Values(Start{1, false}, Start{7, false}, Start{13, false}, Start{19, false},
                                           Start{4, true}),
                         [](const auto& info) {
                             return std::string(info.param.bonus ? "Bonus" : "Level") +
                                    std::to_string(info.param.level);
                         });

// Level 1's first stage falls to a straight pie; while the camera moves on to the second,
// the thrower stays in its shot and clears the hedge between the stages.
TEST(StageMove, TheThrowerStaysInTheShotAndClearsTheHedge) {
    GameSession game(720, 1280);
    ToTitle(game, 1, false);
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/StartButton"));
    ASSERT_TRUE(game.WaitFor("level_start", 20.0f));
    game.Seconds(3.0f);
    const size_t mark = game.mark();
    const engine::Vec2 from(360.0f, 380.0f);
    game.PointerDown(from);
    for (int i = 1; i <= 9; ++i) game.PointerMove(from + engine::Vec2(0.0f, 300.0f * i / 9.0f));
    game.PointerUp(from + engine::Vec2(0.0f, 300.0f));
    ASSERT_TRUE(game.WaitFor("stage_cleared", 15.0f, "", "", mark)) << "the straight pie did not clear stage 1";
    CameraSight sight(game);
    int frames = 0;
    while (!game.Saw("stage_start", mark) && frames < 300) {
        sight.Look("stage move, frame " + std::to_string(frames++));
        game.Frame();
    }
    EXPECT_TRUE(game.Saw("stage_start", mark)) << "stage 2 never began";
    sight.Look("stage 2");
    sight.Report();
}

struct SkinView {
    int level;
    int width = 720, height = 1280;
};
void PrintTo(const SkinView& v, std::ostream* os) {
    *os << "level " << v.level << " at " << v.width << "x" << v.height;
}

class SkinList : public ::testing::TestWithParam<SkinView> {};

// On the skin list the camera looks back at the pair from where the stage's cast stands:
// no character or prop of the level or its floor is in its shot before the pair, on the way
// there or once there. Back on the title the stage and its props stand again.
TEST_P(SkinList, NothingOfTheLevelStandsBeforeThePair) {
    GameSession game(GetParam().width, GetParam().height);
    ToTitle(game, GetParam().level, false);
    const size_t props = LevelMeshes(game.world()).size();
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/Skin"));
    std::vector<std::string> faults;
    auto look = [&](const std::string& moment) {
        engine::Camera* camera = Kelvo::CameraHolder::Find("MainCamera");
        PlayableCharacter* thrower = game.world().FindObjectOfType<PlayableCharacter>();
        ASSERT_TRUE(camera && thrower);
        const float pair = camera->WorldToViewportPoint(thrower->transform().position()).z;
        for (SubCharacter* c : game.world().FindObjectsOfType<SubCharacter>()) {
            // The body as a post of half a metre round it, up to the top of a hat.
            bool seen = false;
            for (float y : {0.2f, 1.0f, 1.9f})
                for (float dx : {-0.5f, 0.5f})
                    for (float dz : {-0.5f, 0.5f}) {
                        const Vec3 v = camera->WorldToViewportPoint(c->transform().position() + Vec3(dx, y, dz));
                        seen = seen || (v.z > 0.0f && v.z < pair && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f);
                    }
            const std::string who = c->sceneObject().path();
            if (seen && std::none_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.ends_with(who); }))
                faults.push_back(moment + ": in the shot before the pair: " + who);
        }
        // Nor any prop of the level or of the floor that stands wholly between the camera and
        // the pair: what lies flat on the ground, and the fences and kerbs along the whole
        // lane, are the ground the pair stands on.
        for (engine::MeshRenderer* r : LevelMeshes(game.world())) {
            const engine::Bounds b = r->worldBounds();
            if (b.max.y < 0.1f) continue;
            engine::Vec2 lo(1e30f), hi(-1e30f);
            bool nearer = true;
            for (int i = 0; i < 8 && nearer; ++i) {
                const Vec3 v = camera->WorldToViewportPoint(
                    Vec3(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z));
                nearer = v.z > 0.0f && v.z < pair;
                lo = glm::min(lo, engine::Vec2(v));
                hi = glm::max(hi, engine::Vec2(v));
            }
            const bool seen = nearer && lo.x < 1.0f && hi.x > 0.0f && lo.y < 1.0f && hi.y > 0.0f;
            const std::string what = r->sceneObject().path();
            const bool told =
                std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.ends_with(what); });
            if (seen && !told) faults.push_back(moment + ": in the shot before the pair: " + what);
        }
    };
    for (int frame = 0; frame < 5 || RigMoving(game); ++frame) {
        look("to the skin list, frame " + std::to_string(frame));
        game.Frame();
    }
    ASSERT_TRUE(game.WaitFor("menu_open", 10.0f, "menu", "Canvas_SkinList"));
    game.Seconds(1.0f);
    look("on the skin list");
    for (const std::string& f : faults) ADD_FAILURE() << f;
    ASSERT_TRUE(game.Tap("Canvas_SkinList/Root/Top/Back"));
    game.Seconds(2.0f);
    EXPECT_FALSE(game.world().FindObjectsOfType<SubCharacter>().empty()) << "the stage did not come back";
    EXPECT_EQ(LevelMeshes(game.world()).size(), props) << "not all of the stage's props came back";
}

// A wide window sees more of the floor at the sides.
INSTANTIATE_TEST_SUITE_P(Levels, SkinList,
                         ::testing::Values(SkinView{1}, SkinView{3}, SkinView{5}, SkinView{8}, SkinView{14},
                                           SkinView{5, 1280, 720}, SkinView{14, 1280, 720}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.width > info.param.height ? "Wide" : "");
                         });

}  // namespace
