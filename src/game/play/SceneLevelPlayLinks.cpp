#include "engine/Log.h"
#include "game/play/LevelPlayLinks.h"

using Kelvo::Routine;

namespace {

// No level instance yet: the screen opens on an empty stage and supplies no pie.
class EmptyLevelPlayLinks : public LevelPlayLinks {
public:
    Routine BuildLevel(bool) override {
        engine::Log::Info("level: no level instance can be built yet");
        co_return;
    }
    int GetStageCount() const override { return 0; }
    bool HasStage(int) const override { return false; }
    bool TryGetRootPose(int, Pose&) const override { return false; }
    bool IsCleared(int) const override { return false; }
    bool IsClearedAtBonus(int) const override { return false; }
    bool IsLastTarget(int) const override { return false; }
    int FloorId() const override { return -1; }
    Routine MoveStage(int, float) override { co_return; }
    void ReloadSkin() override {}
    Routine PlayerChangeSkin(int, bool) override { co_return; }
    void PlayerSetup(const Pose&, bool) override {}
    void PlayerLevelStart() override {}
    void PlayerMotion(eMotion) override {}
    Routine PlayerThrow() override { co_return; }
    void PlayerGetPieAction() override {}
    void PlayerFinalPie(bool) override {}
    void PlayerAddPie() override {}
    Routine SupporterChangeSkin() override { co_return; }
    void SupporterSetup(const Pose&, bool) override {}
    void SupporterMotion(eMotion) override {}
    void SupporterSetPie(int, bool, bool) override {}
    void SupporterHidePie(bool) override {}
    void SupporterAddPie() override {}
    Routine SupporterPassThePie() override { co_return; }
    engine::Vec3 SupporterPosition() const override { return engine::Vec3(0.0f); }
    Routine RentPie(const Pose&, int, Handle& pie) override {
        pie = 0;
        co_return;
    }
    void ShowPie(Handle, bool) override {}
    void ReturnPie(Handle) override {}
    Handle RentCurve(const Pose&) override { return 0; }
    void ShowDots(Handle, float) override {}
    void HideDots(Handle) override {}
    void ReturnCurve(Handle) override {}
    Routine Throw(Handle, Handle, bool) override { co_return; }
    void TearDownPieSkins() override {}
    void ClearPaint() override {}
    void CameraToTitle() override {}
    void CameraToIngame() override {}
    engine::Vec2 WorldToScreen(const engine::Vec3&) const override { return engine::Vec2(0.0f); }
};

}  // namespace

std::unique_ptr<LevelPlayLinks> MakeSceneLevelPlayLinks(engine::SceneObject& screen) {
    (void)screen;
    return std::make_unique<EmptyLevelPlayLinks>();
}
