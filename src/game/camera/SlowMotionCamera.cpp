/*
 * Moves a three-node camera rig in two ways: tween groups carry it between title, stage and skin
 * list, and a coroutine slows time around a throw while it brings the rig in on the target.
 * SetDefaultPosition stores the rest pose that Look blends away from. StartSlowMotion launches the
 * routine; CallHit only sets flags, which the routine reads each frame to choose framing, music
 * and end.
 */
#include "game/camera/SlowMotionCamera.h"

#include <algorithm>
#include <cmath>

#include "data/GameConstant.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/Co.h"
#include "framework/Tweens.h"
#include "game/camera/SlowMotionBgm.h"

namespace {

using engine::Vec3;

constexpr const char* kIngameToTitle = "ingame_to_title";
constexpr const char* kTitleToSkinSelect = "title_to_skinselect";

float Clamp01(float v) {
    // A NaN or an infinity gives 0, since std::clamp would let NaN through into the time scale or
    // the pose.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

// Puts normal speed back however the slow motion ends: finished, ended from
// outside (the routine is dropped) or its target gone.
struct NormalSpeedGuard {
    engine::World* world;
    ~NormalSpeedGuard() { Restore(world); }
    static void Restore(engine::World* w) {
        if (!w) return;
        w->time().setTimeScale(1.0f);
        w->time().setFixedDeltaTime(SlowMotionCamera::kPhysicsStep);
    }
};

}  // namespace

void SlowMotionCamera::Awake() {
    if (!_transform) _transform = &sceneObject();
    // GetTweens takes only active descendants, so a tween on an object inactive at this point
    // stays out of the list.
    if (_tweens.empty()) _tweens = Kelvo::TweenUtility::GetTweens(&sceneObject());
    world().time().setFixedDeltaTime(kPhysicsStep);
}

void SlowMotionCamera::OnDestroy() {
    // Dropping the routine destroys its NormalSpeedGuard, so a rig removed in mid slow motion does
    // not leave the world slowed.
    if (_slow_motion) Kelvo::Co::End(_slow_motion);
}

void SlowMotionCamera::Reset() {
    _transform = &sceneObject();
    engine::Transform* neck = transform().Find("Neck");
    _neck_transform = neck ? &neck->sceneObject() : nullptr;
    std::vector<engine::Camera*> cameras;
    sceneObject().GetComponentsInChildren(cameras, true);
    _delta_transform = cameras.empty() ? nullptr : &cameras.front()->sceneObject();
    if (_delta_transform) _camera_look_localposition = _delta_transform->transform().localPosition();
    _tweens = Kelvo::TweenUtility::GetTweens(&sceneObject());
}

engine::Transform* SlowMotionCamera::GetRootTransform() const {
    return _transform ? &_transform->transform() : nullptr;
}
engine::Transform* SlowMotionCamera::GetNeckTransform() const {
    return _neck_transform ? &_neck_transform->transform() : nullptr;
}
engine::Transform* SlowMotionCamera::GetDeltaTransform() const {
    return _delta_transform ? &_delta_transform->transform() : nullptr;
}

void SlowMotionCamera::SetDefaultPosition(const Vec3& neck_position, const Vec3& neck_euler,
                                          const Vec3& delta_position) {
    _neck_default_localposition = neck_position;
    _neck_default_localeuler = neck_euler;
    _delta_default_localposition = delta_position;
    // The way to the title always starts from this stage's pose.
    for (const auto& ref : Kelvo::TweenUtility::Filter(_tweens, kIngameToTitle)) {
        Kelvo::Tween* tween = ref.get();
        if (auto* p = dynamic_cast<Kelvo::Tween_Position*>(tween)) {
            engine::SceneObject* target =
                p->_target_transform ? p->_target_transform.get() : &p->sceneObject();
            // Targets are told apart by object name; a tween on any other object keeps its _from.
            // TitleToIngame plays this group in reverse, so it lands on the pose stored here.
            if (target->name() == "Neck") p->_from = neck_position;
            if (target->name() == "MainCamera") p->_from = delta_position;
        } else if (auto* r = dynamic_cast<Kelvo::Tween_Rotation*>(tween)) {
            engine::SceneObject* target =
                r->_target_transform ? r->_target_transform.get() : &r->sceneObject();
            if (target->name() == "Neck") r->_from = neck_euler;
        }
    }
}

void SlowMotionCamera::ResetToTitle() {
    Kelvo::TweenUtility::Reset(_tweens, kIngameToTitle, true);
}
void SlowMotionCamera::TitleToIngame() {
    Kelvo::TweenUtility::PlayReverse(_tweens, kIngameToTitle);
}
void SlowMotionCamera::TitleToSkinSelect() {
    Kelvo::TweenUtility::PlayForward(_tweens, kTitleToSkinSelect);
}
void SlowMotionCamera::SkinSelectToTitle() {
    Kelvo::TweenUtility::PlayReverse(_tweens, kTitleToSkinSelect);
}
bool SlowMotionCamera::IsInTransition() const {
    return Kelvo::TweenUtility::IsPlaying(_tweens);
}

void SlowMotionCamera::Look(engine::Transform* target, float look_rate) {
    const float r = Clamp01(look_rate);
    engine::Transform* root = GetRootTransform();
    engine::Transform* neck = GetNeckTransform();
    engine::Transform* delta = GetDeltaTransform();
    if (!root || !neck || !delta) return;
    Vec3 neck_position = _neck_default_localposition;
    if (target || _hit_recorded) {
        // After the hit the recorded point replaces the live position, so the view stays put while
        // the struck body moves on.
        const Vec3 world_point = _hit_recorded ? _target_hit_position : target->position();
        const Vec3 t = root->InverseTransformPoint(world_point);
        // Worked in the root's space, keeping the neck's rest height. With rest (0, 0, 6.5), a
        // target at (2, 1, 10) and r = 0.5, the goal is (2, 0, 11) and the neck goes to (1, 0,
        // 8.75).
        neck_position =
            Lerp(_neck_default_localposition, {t.x, _neck_default_localposition.y, t.z + 1.0f}, r);
    }
    neck->setLocalPosition(neck_position);
    neck->setLocalEulerAngles(_neck_default_localeuler + Vec3(0.0f, _camera_y_angle * r, 0.0f));
    delta->setLocalPosition(Lerp(_delta_default_localposition, _camera_look_localposition, r));
}

void SlowMotionCamera::CallHit(bool is_target) {
    if (is_target)
        _is_hit = true;
    else
        _is_missed = true;
}

// A pie thrown before the decisive one can land on the ground after the hit; once the
// target is down the finale is a hit, whatever lands later.
bool SlowMotionCamera::isMissedOnly() const {
    return _is_missed && !_is_hit;
}

bool SlowMotionCamera::IsInSlow() const {
    return _slow_motion && Kelvo::Co::IsRun(_slow_motion);
}

void SlowMotionCamera::StartSlowMotion(engine::Transform* target_transform, float camera_y_angle) {
    if (IsInSlow() || !target_transform) return;
    _camera_y_angle = std::isfinite(camera_y_angle) ? camera_y_angle : 0.0f;
    world().events().Emit("slow_motion_start", {{"yaw", _camera_y_angle}});
    _slow_motion = Kelvo::Co_Extension::Run(*this, _SlowMotion(&target_transform->sceneObject()));
}

SlowMotionBgm* SlowMotionCamera::MenuLevel() {
    // The level-play screen lives in the pool as "Canvas_Level"; it is found
    // where it is rather than rented again, which would take it from its place.
    if (_menu_level) return _menu_level;
    return world().FindObjectOfType<SlowMotionBgm>(true);
}

Kelvo::Routine SlowMotionCamera::_SlowMotion(engine::Ref<engine::SceneObject> target) {
    // Members may be touched only while self is live; w and guard are held apart from it so that
    // speed can be restored after the component has gone.
    engine::Ref<SlowMotionCamera> self(this);
    engine::World* w = &world();
    NormalSpeedGuard guard{w};
    const GameSettings& settings = GameConstant::SettingsOrDefault();
    const ValueCurve time_curve = settings.PieHitSlowTimeCurve;
    const ValueCurve camera_curve = settings.PieHitSlowCamreraCurve;
    const float limit = settings.PieHitSlowUnscaledTime;
    float u = 0.0f;
    float b = 1.0f;
    _hit_recorded = false;
    _is_hit = false;
    _is_missed = false;
    if (SlowMotionBgm* menu = MenuLevel()) menu->PlaySlowMotion_BGM_Dramroll();
    while (u < limit) {
        if (!self) co_return;
        if (!target) break;  // the target has gone: back to normal speed at once
        if (_is_hit) {
            // b starts at 1 and, after a hit, falls by 4 per real second, reaching 0 in a quarter
            // of a second; both curves take it as their second argument.
            b = std::clamp(b - 4.0f * w->time().unscaledDeltaTime(), 0.0f, 1.0f);
            if (!_hit_recorded) {
                _hit_recorded = true;
                _target_hit_position = target->transform().position();
                if (SlowMotionBgm* menu = MenuLevel()) menu->PlaySlowMotionBGM_Vetoven();
            }
        }
        const float tau = limit > 0.0f ? u / limit : 1.0f;
        const float s = Clamp01(time_curve.Evaluate(tau, b));
        w->time().setTimeScale(s);
        // The step shrinks with the speed: s = 0.2 gives 0.001 s, so physics keeps the same number
        // of steps per real second.
        w->time().setFixedDeltaTime(s * kPhysicsStep);
        const float c = camera_curve.Evaluate(tau, b);
        Look(&target->transform(), Clamp01(1.0f - c));
        // A throw that only missed can end early, but not before 3 real seconds and only once
        // speed and camera are within 1% of normal, which keeps the return from jumping. After a
        // hit this exit stays shut.
        if (u > 3.0f && 1.0f - c <= 0.01f && s >= 0.99f && isMissedOnly()) break;
        co_yield nullptr;
        // Real time, so the slowdown does not stretch its own length.
        u += w->time().unscaledDeltaTime();
    }
    // Done here and not left to the guard, which would wait until the end music's routine below
    // has finished.
    NormalSpeedGuard::Restore(w);
    if (!self) co_return;
    Look(target ? &target->transform() : nullptr, 0.0f);
    // Cleared so that a later Look aims at its own target, not at the old hit point.
    _hit_recorded = false;
    w->events().Emit("slow_motion_end", {{"hit", _is_hit}});
    if (SlowMotionBgm* menu = MenuLevel()) co_yield menu->EndSloMotionBGM(isMissedOnly());
}
