/*
 * Carries out the level screen's requests on the live scene. The level comes from the loader, the
 * characters, pies, skins and curves are rented from the resource pack, and the camera rig is
 * looked up in the scene. Pies and curves are handed out as numbers that are looked up on each
 * use, so a number whose object is gone leads to nothing instead of a dead pointer. BuildLevel has
 * to run before the stage calls mean anything; without a level they answer with zero, false or -1.
 * What is rented goes back through ReturnPie, ReturnCurve and TearDownPieSkins.
 */
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/character/PlayableCharacter.h"
#include "game/level/FloorController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelLoader.h"
#include "game/level/StageController.h"
#include "game/pickup/EffectPlayer.h"
#include "game/pickup/PaintDecal.h"
#include "game/pie/BallController.h"
#include "game/pie/BallCurveLine.h"
#include "game/pie/BallSkin.h"
#include "game/play/LevelPlayLinks.h"

using Kelvo::Routine;

namespace {

constexpr int kSmallHitEffect = 13;

// Pads to at least two digits: 7 gives BallSkin_07 and 123 gives BallSkin_123. The longest 32-bit
// number takes 21 of the 32 characters, terminator included.
std::string PieSkinName(int resource_id) {
    char name[32];
    std::snprintf(name, sizeof name, "BallSkin_%02d", resource_id);
    return name;
}

// The live level, the two characters, the pies and the curves, and the camera rig.
class SceneLevelPlayLinks : public LevelPlayLinks {
public:
    // Only a bare pointer to the world is kept, so the world must outlive this object.
    explicit SceneLevelPlayLinks(engine::SceneObject& screen) : _world(&screen.world()) {}

    // The rig and the characters are fetched first, so they are in place before the loader starts
    // on the saved level and stage.
    Routine BuildLevel(bool is_bonus) override {
        Rig();
        Characters();
        const SystemSaveData& record = SaveDataHolder::instance()->system_data;
        co_yield _loader.Open(record.level, is_bonus, record.stage);
    }
    int GetStageCount() const override { return Level() ? Level()->GetStageCount() : 0; }
    bool HasStage(int stage) const override { return Stage(stage) != nullptr; }
    bool TryGetRootPose(int stage, Pose& pose) const override {
        // Reset first, so a caller asking for a stage that does not exist gets a default pose
        // along with false.
        pose = Pose{};
        StageController* s = Stage(stage);
        return s && s->TryGetRootTransformData(pose.position, pose.rotation);
    }
    // False also stands for a stage that does not exist, here and in the next three; HasStage
    // tells the two apart.
    bool IsCleared(int stage) const override { return Stage(stage) && Stage(stage)->IsCleared(); }
    bool IsClearedAtBonus(int stage) const override { return Stage(stage) && Stage(stage)->IsClearedAtBonus(); }
    bool IsLastTarget(int stage) const override { return Stage(stage) && Stage(stage)->IsLastTarget(); }
    bool IsChainRunning(int stage) const override { return Stage(stage) && Stage(stage)->IsChainRunning(); }
    int FloorId() const override { return Level() ? static_cast<int>(Level()->GetFloorID()) : -1; }
    Routine MoveStage(int stage, float move_time) override {
        LevelController* level = Level();
        if (!level) co_return;
        // A move without duration, or without a rig to follow, is a jump: there is no run to show
        // and the pair is not carried.
        if (move_time <= 0.0f || !Rig()) {
            co_yield level->MoveStage(Rig(), stage, move_time);
            co_return;
        }
        // The thrower and the supporter run along under the moving camera and leap the hedge
        // between the stages; left where they stood they would drop out of the shot and pop
        // up at the next stage. They follow after the camera's step of each frame.
        PlayerMotion(eMotion::Run00);
        SupporterMotion(eMotion::Run00);
        Pose to;
        TryGetRootPose(stage, to);
        // The starting point is read here, before the move begins, because the leap is measured
        // from it.
        Routine carry = Kelvo::Co::Run(_CarryPair(Rig()->GetRootTransform()->position(), to.position),
                                       Kelvo::eCoType::LateFrame);
        co_yield level->MoveStage(Rig(), stage, move_time);
        // _CarryPair does not stop by itself while the rig lives. Left running, it would put the
        // pair back under the camera every frame and undo any later Setup.
        Kelvo::Co::End(carry, Kelvo::eCoType::LateFrame);
    }
    void ReloadSkin() override {
        if (LevelController* level = Level()) level->ReloadSkin();
    }
    // For stage 2 the props are looked up as Stage_2_Props; a floor without such an object is left
    // as it is.
    void ShowStage(int stage, bool is_visible) override {
        if (StageController* s = Stage(stage)) s->Show(is_visible);
        // The floor's props about the stage stand where the skin view looks from, as the
        // stage's cast does: they go and come back with it.
        if (FloorController* floor = _loader.floor())
            if (engine::SceneObject* props = floor->sceneObject().Find("Stage_" + std::to_string(stage) + "_Props"))
                props->SetActive(is_visible);
    }

    // Waits for the change to finish; without a character it ends at once, as the other character
    // calls do nothing then.
    Routine PlayerChangeSkin(int skin_id, bool play_effect) override {
        if (PlayableCharacter* p = Player()) co_yield p->ChangeSkin(skin_id, play_effect);
    }
    void PlayerSetup(const Pose& pose, bool is_title) override {
        if (PlayableCharacter* p = Player()) p->Setup(pose.position, pose.rotation, is_title);
    }
    void PlayerLevelStart() override {
        if (PlayableCharacter* p = Player()) p->LevelStart();
    }
    void PlayerMotion(eMotion motion) override {
        if (PlayableCharacter* p = Player()) p->PlayMotion(motion);
    }
    Routine PlayerThrow() override {
        if (PlayableCharacter* p = Player()) co_yield p->PlayThrow();
    }
    // Started and not waited for, unlike PlayerThrow, so the caller goes on while the action
    // plays.
    void PlayerGetPieAction() override {
        if (PlayableCharacter* p = Player()) Kelvo::Co::Run(p->GetPieAction());
    }
    void PlayerFinalPie(bool is_no_sweat) override {
        if (PlayableCharacter* p = Player()) p->PlayFinalPie(is_no_sweat);
    }
    void PlayerAddPie() override {
        if (PlayableCharacter* p = Player()) p->AddPie();
    }

    // The skin number is fixed, so the supporter does not follow the player's choice of skin.
    Routine SupporterChangeSkin() override {
        if (SupportCharacter* s = Supporter()) co_yield s->ChangeSkin(1);
    }
    void SupporterSetup(const Pose& pose, bool is_title) override {
        if (SupportCharacter* s = Supporter()) s->Setup(pose.position, pose.rotation, is_title);
    }
    void SupporterMotion(eMotion motion) override {
        if (SupportCharacter* s = Supporter()) s->PlayMotion(motion);
    }
    void SupporterSetPie(int resource_id, bool is_dark, bool play_effect) override {
        SupportCharacter* supporter = Supporter();
        // Rented before the check below. If there is no supporter the skin is still noted in
        // _used_balls and goes back with the next TearDownPieSkins.
        BallSkin* skin = RentSkin(resource_id);
        if (!supporter || !skin) return;
        supporter->SetPie(skin, is_dark);
        skin->sceneObject().SetActive(true);
        if (play_effect)
            if (auto effect = EffectPlayer::Create(kSmallHitEffect, &skin->transform())) Kelvo::Co::Run(effect->Play());
    }
    void SupporterHidePie(bool is_no_sweat) override {
        if (SupportCharacter* s = Supporter()) s->HidePie(is_no_sweat);
    }
    void SupporterAddPie() override {
        if (SupportCharacter* s = Supporter()) s->AddPie();
    }
    Routine SupporterPassThePie() override {
        PlayableCharacter* player = Player();
        if (SupportCharacter* s = Supporter(); s && player) co_yield s->PassThePie(player->GetRightHandTransform());
    }
    engine::Vec3 SupporterPosition() const override {
        // Reads the member directly instead of calling Supporter(), which would rent and switch on
        // a character and cannot be called from a const method.
        return _supporter ? _supporter->GetCurrentPosition() : engine::Vec3(0.0f);
    }

    // The handle is written only after Setup has been waited for, so the caller's variable must
    // live until the routine ends. It stays 0 on every failure.
    Routine RentPie(const Pose& origin, int resource_id, Handle& pie) override {
        pie = 0;
        Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
        PlayableCharacter* player = Player();
        if (!pack || !player) co_return;
        auto* ball = pack->Rent<BallController>("BallController");
        BallSkin* skin = RentSkin(resource_id);
        if (!ball || !skin) {
            // A ball without a skin goes straight back. A skin without a ball needs nothing here,
            // since RentSkin has noted it for the teardown.
            if (ball) pack->Return(ball);
            co_return;
        }
        ball->transform().SetPositionAndRotation(origin.position, origin.rotation);
        ball->sceneObject().SetActive(true);
        // Marks the pie with the stage it was rented in, as the saved record has it now.
        ball->stageNumber = SaveDataHolder::instance()->system_data.stage;
        engine::Ref<BallController> ref(ball);
        co_yield ball->Setup(player->GetRightHandTransform(), skin);
        // Setup may take several frames and the ball can be gone by then; in that case no handle
        // is given out.
        if (!ref) co_return;
        pie = ++_next;
        _pies[pie] = ref;
    }
    void ShowPie(Handle pie, bool is_show) override {
        if (BallController* ball = Pie(pie)) ball->sceneObject().SetActive(is_show);
    }
    // An unknown or already returned handle is ignored. The entry is erased even when its ball is
    // gone, and the ball's skin stays rented until TearDownPieSkins.
    void ReturnPie(Handle pie) override {
        auto it = _pies.find(pie);
        if (it == _pies.end()) return;
        if (BallController* ball = it->second.get())
            if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance()) pack->Return(ball);
        _pies.erase(it);
    }
    // Gives 0 when no curve can be rented, and the calls that take a curve treat 0 as nothing to
    // do.
    Handle RentCurve(const Pose& origin) override {
        Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
        auto* curve = pack ? pack->Rent<BallCurveLine>("BallCurve") : nullptr;
        if (!curve) return 0;
        curve->sceneObject().SetActive(true);
        curve->Setup(origin.position, origin.rotation);
        const Handle handle = ++_next;
        _curves[handle] = curve;
        return handle;
    }
    void ShowDots(Handle curve, float x) override {
        if (BallCurveLine* c = Curve(curve)) c->ShowDots(x, true);
    }
    void HideDots(Handle curve) override {
        if (BallCurveLine* c = Curve(curve)) c->HideDots();
    }
    void ReturnCurve(Handle curve) override {
        auto it = _curves.find(curve);
        if (it == _curves.end()) return;
        if (BallCurveLine* c = it->second.get())
            if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance()) pack->Return(c);
        _curves.erase(it);
    }
    Routine Throw(Handle pie, Handle curve, bool is_slow_enable) override {
        BallController* ball = Pie(pie);
        BallCurveLine* line = Curve(curve);
        // Both handles must still lead to live objects, otherwise the routine ends at once and no
        // throw takes place.
        if (ball && line) co_yield ball->Throw(line, is_slow_enable);
    }
    // Covers every skin rented since the last call, on pies and in the supporter's hand alike, so
    // none of them may still be in use. Each is torn down before its return, because the pack may
    // hand it out again afterwards.
    void TearDownPieSkins() override {
        Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
        for (auto& skin : _used_balls)
            if (BallSkin* s = skin.get()) {
                s->TearDown();
                if (pack) pack->Return(s);
            }
        _used_balls.clear();
    }
    void ClearPaint() override { PaintDecal::ResetRenderTexture(); }

    void CameraToTitle() override {
        if (SlowMotionCamera* rig = Rig()) rig->ResetToTitle();
    }
    void CameraToIngame() override {
        if (SlowMotionCamera* rig = Rig()) rig->TitleToIngame();
    }
    engine::Vec2 WorldToScreen(const engine::Vec3& position) const override {
        // Through the viewport, so the point is in window pixels whatever the camera renders into.
        const engine::Camera* camera = Kelvo::CameraHolder::Find("MainCamera");
        if (!camera) return engine::Vec2(0.0f);
        const engine::Vec3 v = camera->WorldToViewportPoint(position);
        // A viewport point of (0.5, 0.25) on a 1080 by 1920 window becomes (540, 480).
        return {v.x * static_cast<float>(_world->input().screenWidth()),
                v.y * static_cast<float>(_world->input().screenHeight())};
    }

private:
    // The leap's height at its middle: the hedge across the lane between two stages stands
    // 1.2 high about two thirds of the way, where the leap is still 1.8 up.
    static constexpr float kLeapHeight = 2.0f;

    // Places both characters at the rig's root every late frame, raised by a parabola over the
    // distance covered. The points are passed by value, as the routine outlives the call that
    // started it.
    Routine _CarryPair(engine::Vec3 from, engine::Vec3 to) {
        engine::Ref<SlowMotionCamera> rig = _rig;
        const float length = glm::length(to - from);
        while (rig) {
            engine::Transform* root = rig->GetRootTransform();
            if (!root) co_return;
            // The share of the way is taken from the root's distance to the start, not from time,
            // so the leap keeps step with any easing of the camera. A move of almost no length
            // counts as finished, which avoids a division by zero and leaves no leap.
            const float r = length > 1e-4f ? std::clamp(glm::length(root->position() - from) / length, 0.0f, 1.0f) : 1.0f;
            // The height is zero at both ends and 2.0 halfway; a quarter of the way along it is
            // 2.0 * 4 * 0.25 * 0.75 = 1.5.
            const engine::Vec3 at = root->position() + engine::Vec3(0.0f, kLeapHeight * 4.0f * r * (1.0f - r), 0.0f);
            // The members are used directly, so a missing character is skipped and not rented in
            // the middle of a move.
            if (_player) _player->transform().SetPositionAndRotation(at, root->rotation());
            if (_supporter) _supporter->transform().SetPositionAndRotation(at, root->rotation());
            co_yield nullptr;
        }
    }

    LevelController* Level() const { return _loader.level(); }
    StageController* Stage(int stage) const { return Level() ? Level()->GetStage(stage) : nullptr; }
    BallController* Pie(Handle pie) const {
        auto it = _pies.find(pie);
        return it == _pies.end() ? nullptr : it->second.get();
    }
    BallCurveLine* Curve(Handle curve) const {
        auto it = _curves.find(curve);
        return it == _curves.end() ? nullptr : it->second.get();
    }
    // The rig is kept once found. While the reference is empty, each call searches again, so a rig
    // that appears later is still picked up.
    SlowMotionCamera* Rig() {
        if (!_rig) {
            // The rig above the camera registered as the main one, else any in the scene.
            if (engine::Camera* camera = Kelvo::CameraHolder::Find("MainCamera"))
                _rig = camera->sceneObject().GetComponentInParent<SlowMotionCamera>();
            if (!_rig) _rig = _world->FindObjectOfType<SlowMotionCamera>(true);
        }
        return _rig.get();
    }
    // Renting happens only while a reference is empty, but the switching on happens at every call.
    // Since Player() and Supporter() pass through here, a character hidden elsewhere shows again
    // with the next command to either of them.
    void Characters() {
        Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
        if (!pack) return;
        if (!_player) _player = pack->Rent<PlayableCharacter>("PlayableCharacter");
        if (!_supporter) _supporter = pack->Rent<SupportCharacter>("SupportCharacter");
        if (_player) _player->sceneObject().SetActive(true);
        if (_supporter) _supporter->sceneObject().SetActive(true);
    }
    PlayableCharacter* Player() {
        Characters();
        return _player.get();
    }
    SupportCharacter* Supporter() {
        Characters();
        return _supporter.get();
    }
    // Falls back to skin 1 when the wanted one cannot be rented, so null means that there is no
    // pack or that skin 1 failed as well. Every skin given out is noted, so callers must not
    // return it themselves.
    BallSkin* RentSkin(int resource_id) {
        Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
        BallSkin* skin = pack ? pack->Rent<BallSkin>(PieSkinName(resource_id)) : nullptr;
        if (!skin && pack) skin = pack->Rent<BallSkin>(PieSkinName(1));
        if (skin) _used_balls.emplace_back(skin);
        return skin;
    }

    engine::World* _world;
    LevelLoader _loader;
    engine::Ref<SlowMotionCamera> _rig;
    engine::Ref<PlayableCharacter> _player;
    engine::Ref<SupportCharacter> _supporter;
    std::vector<engine::Ref<BallSkin>> _used_balls;
    std::map<Handle, engine::Ref<BallController>> _pies;
    std::map<Handle, engine::Ref<BallCurveLine>> _curves;
    // One counter serves pies and curves and is raised before use: the first pie may get 1 and its
    // curve 2. So 0 stays free to mean none, and a returned handle is not given out again.
    Handle _next = 0;
};

}  // namespace

// The class is local to this file, so this is the way to get one; the caller owns the result.
std::unique_ptr<LevelPlayLinks> MakeSceneLevelPlayLinks(engine::SceneObject& screen) {
    return std::make_unique<SceneLevelPlayLinks>(screen);
}
