#pragma once
// What the play screen needs from the level instance, the two characters, the
// pies, the curve and the camera rig, in one interface. The play screen takes
// every stage decision itself and only asks through here; the scene-backed
// implementation wraps the level, character, pie and camera components, and
// tests give a scripted one.
#include <cstdint>
#include <memory>

#include "data/GameConstant.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

class SystemSaveData;

class LevelPlayLinks {
public:
    using eMotion = GameConstant::eCharacterMotion;
    struct Pose {
        engine::Vec3 position{0.0f};
        engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // A rented pie or curve; 0 is none.
    using Handle = int32_t;

    virtual ~LevelPlayLinks() = default;

    // Tears down the previous level and builds the saved one with its floor.
    virtual Kelvo::Routine BuildLevel(bool is_bonus) = 0;
    virtual int GetStageCount() const = 0;
    virtual bool HasStage(int stage) const = 0;
    // The stage's root marker; false without stage or marker.
    virtual bool TryGetRootPose(int stage, Pose& pose) const = 0;
    virtual bool IsCleared(int stage) const = 0;
    virtual bool IsClearedAtBonus(int stage) const = 0;
    virtual bool IsLastTarget(int stage) const = 0;
    // A character of the stage has just fallen and may still knock others over (false
    // for links without characters).
    virtual bool IsChainRunning(int stage) const {
        (void)stage;
        return false;
    }
    // The floor's id, or -1 without a floor.
    virtual int FloorId() const = 0;
    virtual Kelvo::Routine MoveStage(int stage, float move_time) = 0;
    virtual void ReloadSkin() = 0;

    virtual Kelvo::Routine PlayerChangeSkin(int skin_id, bool play_effect) = 0;
    virtual void PlayerSetup(const Pose& pose, bool is_title) = 0;
    virtual void PlayerLevelStart() = 0;
    virtual void PlayerMotion(eMotion motion) = 0;
    // Ends when the throwing animation has released the pie.
    virtual Kelvo::Routine PlayerThrow() = 0;
    virtual void PlayerGetPieAction() = 0;
    virtual void PlayerFinalPie(bool is_no_sweat) = 0;
    virtual void PlayerAddPie() = 0;

    virtual Kelvo::Routine SupporterChangeSkin() = 0;
    virtual void SupporterSetup(const Pose& pose, bool is_title) = 0;
    virtual void SupporterMotion(eMotion motion) = 0;
    // Rents the pie skin of the resource id into the supporter's hand (kept with the
    // rented skins); plays the small hit effect at it when asked.
    virtual void SupporterSetPie(int resource_id, bool is_dark, bool play_effect) = 0;
    virtual void SupporterHidePie(bool is_no_sweat) = 0;
    virtual void SupporterAddPie() = 0;
    // Ends when the pie has arrived in the thrower's hand.
    virtual Kelvo::Routine SupporterPassThePie() = 0;
    virtual engine::Vec3 SupporterPosition() const = 0;

    // A pie set up in the thrower's right hand at the origin, with the skin of the resource id.
    virtual Kelvo::Routine RentPie(const Pose& origin, int resource_id, Handle& pie) = 0;
    virtual void ShowPie(Handle pie, bool is_show) = 0;
    virtual void ReturnPie(Handle pie) = 0;
    virtual Handle RentCurve(const Pose& origin) = 0;
    virtual void ShowDots(Handle curve, float x) = 0;
    virtual void HideDots(Handle curve) = 0;
    virtual void ReturnCurve(Handle curve) = 0;
    // Ends 0.5 s after the pie has hit something or lost its skin.
    virtual Kelvo::Routine Throw(Handle pie, Handle curve, bool is_slow_enable) = 0;
    // Tears down and returns every rented pie skin.
    virtual void TearDownPieSkins() = 0;
    virtual void ClearPaint() = 0;

    // Shows or hides a stage with everything on it.
    virtual void ShowStage(int stage, bool is_visible) = 0;
    virtual void CameraToTitle() = 0;
    virtual void CameraToIngame() = 0;
    // Screen point of a world position through the play camera.
    virtual engine::Vec2 WorldToScreen(const engine::Vec3& world) const = 0;
};

// The scene-backed links of the play screen (its level, characters, pies and camera rig).
std::unique_ptr<LevelPlayLinks> MakeSceneLevelPlayLinks(engine::SceneObject& screen);
