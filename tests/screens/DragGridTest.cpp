// A drag that starts anywhere on the play screen but on a button throws a pie: drags from
// a grid of points over the whole screen, on the default window and on a full-size phone.
#include <gtest/gtest.h>

#include <sstream>

#include "GameSession.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/play/LevelPlayLinks.h"
#include "game/play/Menu_Level.h"
#include "menus/DialogMenu.h"

using engine::Vec2;

namespace {

Kelvo::Routine AtOnce() { co_return; }

// The play screen's own links to the level, its characters and pies, except that no stage
// ever ends and a pie is passed, thrown and landed at once: every point of the grid gets its
// throw, however many targets fall, without waiting for the characters to move.
class EndlessStage : public LevelPlayLinks {
public:
    explicit EndlessStage(std::unique_ptr<LevelPlayLinks> real) : real_(std::move(real)) {}

    bool IsCleared(int) const override { return false; }
    bool IsClearedAtBonus(int) const override { return false; }
    bool IsLastTarget(int) const override { return false; }
    Kelvo::Routine PlayerThrow() override { return AtOnce(); }
    Kelvo::Routine SupporterPassThePie() override { return AtOnce(); }
    Kelvo::Routine Throw(Handle, Handle, bool) override { return AtOnce(); }

    Kelvo::Routine BuildLevel(bool is_bonus) override { return real_->BuildLevel(is_bonus); }
    int GetStageCount() const override { return real_->GetStageCount(); }
    bool HasStage(int stage) const override { return real_->HasStage(stage); }
    bool TryGetRootPose(int stage, Pose& pose) const override { return real_->TryGetRootPose(stage, pose); }
    int FloorId() const override { return real_->FloorId(); }
    Kelvo::Routine MoveStage(int stage, float move_time) override {
        return real_->MoveStage(stage, move_time);
    }
    void ReloadSkin() override { real_->ReloadSkin(); }
    Kelvo::Routine PlayerChangeSkin(int skin_id, bool play_effect) override {
        return real_->PlayerChangeSkin(skin_id, play_effect);
    }
    void PlayerSetup(const Pose& pose, bool is_title) override { real_->PlayerSetup(pose, is_title); }
    void PlayerLevelStart() override { real_->PlayerLevelStart(); }
    void PlayerMotion(eMotion motion) override { real_->PlayerMotion(motion); }
    void PlayerGetPieAction() override { real_->PlayerGetPieAction(); }
    void PlayerFinalPie(bool is_no_sweat) override { real_->PlayerFinalPie(is_no_sweat); }
    void PlayerAddPie() override { real_->PlayerAddPie(); }
    Kelvo::Routine SupporterChangeSkin() override { return real_->SupporterChangeSkin(); }
    void SupporterSetup(const Pose& pose, bool is_title) override { real_->SupporterSetup(pose, is_title); }
    void SupporterMotion(eMotion motion) override { real_->SupporterMotion(motion); }
    void SupporterSetPie(int resource_id, bool is_dark, bool play_effect) override {
        real_->SupporterSetPie(resource_id, is_dark, play_effect);
    }
    void SupporterHidePie(bool is_no_sweat) override { real_->SupporterHidePie(is_no_sweat); }
    void SupporterAddPie() override { real_->SupporterAddPie(); }
    engine::Vec3 SupporterPosition() const override { return real_->SupporterPosition(); }
    Kelvo::Routine RentPie(const Pose& origin, int resource_id, Handle& pie) override {
        return real_->RentPie(origin, resource_id, pie);
    }
    void ShowPie(Handle pie, bool is_show) override { real_->ShowPie(pie, is_show); }
    void ReturnPie(Handle pie) override { real_->ReturnPie(pie); }
    Handle RentCurve(const Pose& origin) override { return real_->RentCurve(origin); }
    void ShowDots(Handle curve, float x) override { real_->ShowDots(curve, x); }
    void HideDots(Handle curve) override { real_->HideDots(curve); }
    void ReturnCurve(Handle curve) override { real_->ReturnCurve(curve); }
    void TearDownPieSkins() override { real_->TearDownPieSkins(); }
    void ClearPaint() override { real_->ClearPaint(); }
    void ShowStage(int stage, bool is_visible) override { real_->ShowStage(stage, is_visible); }
    void CameraToTitle() override { real_->CameraToTitle(); }
    void CameraToIngame() override { real_->CameraToIngame(); }
    engine::Vec2 WorldToScreen(const engine::Vec3& world) const override {
        return real_->WorldToScreen(world);
    }

private:
    std::unique_ptr<LevelPlayLinks> real_;
};

// The banner is the ad service's view over the game: a touch on it is the ad's, like a button's.
bool OnAdBanner(const engine::SceneObject* object) {
    for (; object; object = object->parent())
        if (object->name() == "AdBanner") return true;
    return false;
}

class DragGrid : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DragGrid, EveryDragThatDoesNotStartOnAButtonThrows) {
    GameSession game(GetParam().first, GetParam().second);
    // The play screen takes its links when the main part sets it up, long after it was made.
    Menu_Level* level = nullptr;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            level = game.world().FindObjectOfType<Menu_Level>(true);
            if (level && !level->links())
                level->SetLinks(
                    std::make_unique<EndlessStage>(MakeSceneLevelPlayLinks(level->sceneObject())));
            return level && dynamic_cast<EndlessStage*>(level->links());
        },
        60.0f));
    ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
    // Level 2 after a failure: the skip button is up from the start, a button among the drags.
    game.record().level = 2;
    game.record().bonusPlayedLevel = 2;
    game.record().isLosed = true;
    game.Seconds(1.0f);
    ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
    ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
    game.Seconds(1.0f);
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/StartButton"));
    ASSERT_TRUE(game.WaitFor("level_start", 20.0f));
    ASSERT_TRUE(game.WaitFor("skip_offer", 5.0f));
    game.StopPhysics();  // no pie flies here, and no body need fall

    const float w = static_cast<float>(game.width()), h = static_cast<float>(game.height());
    std::vector<std::string> faults;
    int thrown = 0, onButtons = 0;
    // Nine columns and thirty rows: a point every 64 reference pixels from the bottom to the top.
    constexpr int kColumns = 9, kRows = 30;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const float fx = (column + 0.5f) / kColumns, fy = (row + 0.5f) / kRows;
            const Vec2 from(fx * w, fy * h);
            // Ready for a throw: the pie is in the thrower's hand (so the throw follows the release).
            ASSERT_TRUE(
                game.RunUntil([&] { return level->dragEnabled() && level->_current_ball_controller; }, 10.0f))
                << "no pie came to hand";
            level->_pie_count = 3;  // never the last pie
            engine::SceneObject* under = engine::EventSystem::Raycast(game.world(), from);
            if (engine::FindHandler<engine::Button>(under) || OnAdBanner(under)) {
                ++onButtons;
                continue;
            }
            const size_t mark = game.mark();
            // Towards the middle, sideways, as a thumb bends the aim.
            const Vec2 step(fx < 0.5f ? w * 0.08f : -w * 0.08f, 0.0f);
            game.PointerDown(from);
            game.PointerMove(from + step);
            game.PointerUp(from + step * 2.0f);
            if (game.WaitFor("throw_release", 5.0f, "", "", mark)) {
                ++thrown;
                continue;
            }
            std::ostringstream fault;
            fault << "a drag from (" << from.x << ", " << from.y << ") threw nothing; it began on "
                  << (under ? under->path() : std::string("nothing"));
            faults.push_back(fault.str());
        }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    EXPECT_GT(onButtons, 0) << "no point of the grid lay on the skip button or the banner";
    EXPECT_GT(thrown, kColumns * kRows * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Windows, DragGrid,
                         ::testing::Values(std::make_pair(720, 1280), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
