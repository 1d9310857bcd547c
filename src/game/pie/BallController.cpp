/*
 * Carries the pie from the hand to its impact. Setup parks it in the hand with physics off, and
 * Throw detaches it and waits while _Throw moves it once per physics step, first along the curve
 * and then under gravity. The trigger handlers work beside that loop and share _is_hited with it:
 * a hit sets the flag and the loop stops at its next step, while a miss sets it from inside the
 * loop so that later triggers are ignored. Setup clears the flag, so it has to run before the pie
 * is thrown again.
 */
#include "game/pie/BallController.h"

#include <cmath>

#include "data/GameConstant.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "framework/Co.h"
#include "framework/SoundMoments.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/character/SubCharacter.h"
#include "game/pickup/BreakableObject.h"
#include "game/pickup/EffectPlayer.h"
#include "game/pickup/PaintDecal.h"
#include "game/pie/BallCurveLine.h"
#include "game/pie/BallSkin.h"
#include "game/pie/ImpactPush.h"
#include "game/pie/PieRandom.h"
#include "menus/Vibration.h"

namespace {

using engine::Vec3;
using eLayer = GameConstant::eLayer;

// A vector that is nearly zero, infinite or not a number gives zero, so no bad direction reaches
// the push in HitCharacter.
Vec3 Normalised(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-6f && std::isfinite(len) ? v / len : Vec3(0.0f);
}

// The character a collider belongs to: its nearest stage-character ancestor,
// or, for a body that has fallen off its node, the one wearing that body.
SubCharacter* CharacterOf(engine::Collider& collider) {
    if (auto* sub = collider.sceneObject().GetComponentInParent<SubCharacter>()) return sub;
    if (auto* body = collider.sceneObject().GetComponentInParent<CharacterRagdollAnimatorController>())
        return body->owner();
    return nullptr;
}

}  // namespace

void BallController::Awake() {
    if (!_transform) _transform = &sceneObject();
    if (!_rigidbody) _rigidbody = sceneObject().GetComponent<engine::Rigidbody>();
    if (!_collision_collider) _collision_collider = sceneObject().GetComponent<engine::SphereCollider>();
}

// The camera is looked up on first need and then kept. While none is found each call tries again
// and may return null, so callers test the result.
SlowMotionCamera* BallController::SlowCamera() {
    if (!_slow_camera)
        if (engine::Camera* camera = Kelvo::CameraHolder::Find("MainCamera"))
            _slow_camera = camera->sceneObject().GetComponentInParent<SlowMotionCamera>();
    return _slow_camera.get();
}

Kelvo::Routine BallController::Setup(engine::Transform* right_hand_transform, BallSkin* skin) {
    // The result is dropped on purpose of the cache: this call finds the camera before the flight
    // needs it.
    SlowCamera();
    // Our bodies and pies share one scale, so the pie sits in the hand at scale 1.
    sceneObject().SetParent(right_hand_transform ? &right_hand_transform->sceneObject() : nullptr, false);
    // With no hand given the pie has no parent, and this pose is the world's origin.
    transform().setLocalPosition(Vec3(0.0f));
    transform().setLocalEulerAngles(Vec3(0.0f));
    transform().setLocalScale(Vec3(1.0f));
    if (engine::SceneObject* trail = _trail_effect.get()) trail->SetActive(false);
    if (engine::Rigidbody* body = _rigidbody.get()) {
        body->setIsKinematic(true);
        body->setUseGravity(false);
    }
    if (engine::SphereCollider* c = _collision_collider.get()) c->setEnabled(false);
    if (engine::SceneObject* paint = _decal_projector.get()) paint->SetActive(false);
    _is_hited = false;
    _is_lost = false;
    _skin = skin;
    if (skin) skin->Setup(&sceneObject());
    co_yield nullptr;
}

void BallController::TearDown() {
    if (engine::Rigidbody* body = _rigidbody.get()) body->setIsKinematic(false);
}

Kelvo::Routine BallController::Throw(BallCurveLine* ball_curve, bool is_slow_enable) {
    engine::Ref<BallController> self(this);
    // The curve is held by Ref because it may be destroyed while the pie is still flying.
    engine::Ref<BallCurveLine> curve(ball_curve);
    if (BallSkin* skin = _skin.get()) skin->LocationResetForThrow();
    _slow_enable = is_slow_enable;
    if (engine::SceneObject* paint = _decal_projector.get())
        if (auto* decal = paint->GetComponent<PaintDecal>())
            decal->SetDecalMaterial(_skin ? _skin->decalMaterial() : nullptr);
    // The world pose is kept on leaving the hand, so the pie does not jump.
    sceneObject().SetParent(nullptr, true);
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Throw);
    world().events().Emit("throw", {{"stage", stageNumber},
                                    {"x", static_cast<double>(curve ? curve->GetX() : 0.0f)},
                                    {"slow", is_slow_enable}});
    Kelvo::Co_Extension::Run(*this, _ShowTrail());
    // The flight is stepped once per physics step; this waits for it frame by frame.
    Kelvo::Routine flight = Kelvo::Co_Extension::Run(*this, _Throw(curve), Kelvo::eCoType::FixedStep);
    co_yield Kelvo::Co_Extension::Wait(flight, Kelvo::eCoType::FixedStep);
    if (!self) co_return;
    co_yield Kelvo::Wait::Seconds(0.5f);
}

// Runs beside the flight and shows the trail 0.05 seconds after the throw. A pie that has already
// hit something by then keeps its trail off.
Kelvo::Routine BallController::_ShowTrail() {
    engine::Ref<BallController> self(this);
    co_yield Kelvo::Wait::Seconds(0.05f);
    if (self && !self->_is_hited)
        if (engine::SceneObject* trail = _trail_effect.get()) trail->SetActive(true);
}

// Here f is the time flown, and f / glide is the place on the curve, reaching 1 when the glide is
// over. p and q hold this step's and the last step's position, from which the release speed is
// taken. The body stays kinematic along the curve and becomes dynamic at release, and that state
// decides which half of the loop runs.
Kelvo::Routine BallController::_Throw(engine::Ref<BallCurveLine> curve) {
    engine::Ref<BallController> self(this);
    engine::World* w = &world();
    Vibration::Light();
    if (engine::Rigidbody* body = _rigidbody.get()) {
        body->setIsKinematic(true);
        body->setUseGravity(false);
    }
    if (engine::SphereCollider* c = _collision_collider.get()) c->setEnabled(true);
    if (engine::SceneObject* paint = _decal_projector.get()) paint->SetActive(true);
    const engine::LayerMask probe_mask = engine::LayerBit(static_cast<int>(eLayer::SubCharacter));
    const float probe_radius = _collision_collider ? _collision_collider->radius() : 0.25f;
    // The lower limit keeps f / glide from dividing by zero.
    const float glide = std::fmax(GameConstant::SettingsOrDefault().PieThrowTime, 0.01f);
    const float start_y = transform().position().y;
    float f = 0.0f;
    float released_for = 0.0f;
    Vec3 p(0.0f), q(0.0f);
    bool first = true;
    while (true) {
        if (!self) co_return;
        BallSkin* skin = _skin.get();
        engine::Rigidbody* body = _rigidbody.get();
        // A hit, a missing or hidden skin, or a missing body ends the flight. All are read afresh
        // each step because they can change between steps.
        if (_is_hited || !skin || !skin->sceneObject().activeInHierarchy() || !body) break;
        const bool kinematic = body->isKinematic();
        // If the curve is gone the position stops changing but f still counts. p and q are then
        // equal, so the pie is released with no speed and falls.
        if (kinematic && curve) {
            Vec3 d;
            curve->GetPosition(f / glide, p, d);
            // Without this, a release in the very first step would measure its speed from the
            // world's origin. That can happen when glide is 0.01 and a physics step is 0.02.
            if (first) q = p;
            first = false;
            transform().SetPositionAndRotation(p, engine::LookRotation(d));
            body->setVelocity(d);
            SlowMotionCamera* camera = SlowCamera();
            if (_slow_enable && camera && !camera->IsInSlow())
                if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(*w)) {
                    Vec3 p2, d2;
                    // Looks 0.1 seconds ahead on the curve and sweeps the pie's sphere one unit
                    // further, so slow motion starts before a living target is struck.
                    curve->GetPosition((f + 0.1f) / glide, p2, d2);
                    engine::RaycastHit hit;
                    if (physics->SphereCast(p2, probe_radius, d2, 1.0f, hit, probe_mask,
                                            engine::QueryTriggers::Ignore))
                        if (SubCharacter* sub = CharacterOf(*hit.collider);
                            sub && sub->isTarget() && !sub->IsDied()) {
                            const float x = curve->GetX();
                            const float sign = x >= 0.0f ? 1.0f : -1.0f;
                            // The angle is largest for a straight throw and shrinks to the sides:
                            // x = 0 gives 30, x = 0.5 gives 15, x = -0.5 gives -15, and x = 1
                            // gives 0.
                            camera->StartSlowMotion(hit.transform(), (30.0f - std::fabs(x) * 30.0f) * sign);
                        }
                }
        } else if (!kinematic) {
            // Nothing was met: the flight ends as a miss once it is clearly gone.
            released_for += w->time().fixedDeltaTime();
            // Either limit is enough: too long since release, or too far below the starting
            // height.
            if (released_for > kLostAfterRelease || transform().position().y < start_y - kLostDrop) {
                _is_lost = true;
                // A miss counts as hit from here on, which makes OnTriggerEnter ignore whatever
                // the pie touches later.
                _is_hited = true;
                if (SlowMotionCamera* camera = SlowCamera(); camera && _slow_enable) camera->CallHit(false);
                w->events().Emit("pie_lost");
                break;
            }
        }
        const float step = w->time().fixedDeltaTime();
        f += step;
        // `kinematic` was read at the top of the step, so the release happens once; from the next
        // step on the miss test runs instead.
        if (kinematic && f > glide) {
            body->setIsKinematic(false);
            body->setUseGravity(true);
            const float r = w->RandomRange(0.8f, 1.2f);
            // The last step's movement becomes the release speed, varied by up to a fifth. Moving
            // 0.2 in a step of 0.02 is 10 units a second, so the pie leaves at 8 to 12.
            body->setVelocity(step > 0.0f ? (p - q) * (r / step) : Vec3(0.0f));
            body->AddTorque(PieRandom::InsideUnitSphere(*w) * 60.0f, engine::ForceMode::Impulse);
        }
        q = p;
        co_yield nullptr;
    }
    if (self)
        if (engine::SceneObject* trail = _trail_effect.get()) trail->SetActive(false);
}

// The paint projector travelling with the pie leaves the skin's cream on the body.
void BallController::PaintOn(CharacterRagdollAnimatorController* body) {
    engine::SceneObject* paint = _decal_projector.get();
    PaintDecal* decal = paint ? paint->GetComponent<PaintDecal>() : nullptr;
    if (decal && body) decal->__PaintDecal(&body->sceneObject());
}

void BallController::EmitHit(const engine::Collider& other, bool is_target) {
    world().events().Emit("pie_hit", {{"layer", other.sceneObject().layer()},
                                      {"object", other.sceneObject().name()},
                                      {"target", is_target}});
}

void BallController::PlayHitEffect(int effect_id, engine::Transform& other) {
    // The effect appears halfway between the pie and the origin of the struck object, not at a
    // contact point.
    const Vec3 at = (other.position() + transform().position()) * 0.5f;
    if (auto effect = EffectPlayer::Create(effect_id, nullptr, at)) Kelvo::Co::Run(effect->Play());
}

void BallController::OnTriggerEnter(engine::Collider& other) {
    // The first accepted hit wins; anything touched afterwards changes nothing.
    if (_is_hited) return;
    const int layer = other.sceneObject().layer();
    BallSkin* skin = _skin.get();
    // The velocity is read before the skin fires, since it sets how the pieces scatter.
    const Vec3 velocity = _rigidbody ? _rigidbody->velocity() : Vec3(0.0f);
    switch (static_cast<eLayer>(layer)) {
        case eLayer::Map:
            if (skin) skin->Fire(velocity);
            if (SlowMotionCamera* camera = SlowCamera()) camera->CallHit(false);
            _is_hited = true;
            EmitHit(other, false);
            return;
        case eLayer::MapObject: {
            if (skin) skin->Fire(velocity);
            if (auto* breakable = other.sceneObject().GetComponentInParent<BreakableObject>())
                Kelvo::Co::Run(breakable->_StepBreak());
            if (SlowMotionCamera* camera = SlowCamera()) camera->CallHit(false);
            _is_hited = true;
            EmitHit(other, false);
            PlayHitEffect(static_cast<int>(eEffect::O_NormalHit), other.transform());
            return;
        }
        case eLayer::SubCharacter:
        case eLayer::SubCharacterRagDoll:
            // _is_hited is left to HitCharacter, which may turn the contact down when no character
            // or ragdoll controller is found. The pie then flies on. Layers not named in this
            // switch also leave it flying.
            HitCharacter(other);
            return;
        default:
            return;
    }
}

void BallController::HitCharacter(engine::Collider& other) {
    SubCharacter* sub = CharacterOf(other);
    CharacterRagdollAnimatorController* body = sub ? sub->GetRagController() : nullptr;
    if (!sub || !body) return;
    const Vec3 velocity = _rigidbody ? _rigidbody->velocity() : Vec3(0.0f);
    _is_hited = true;
    if (BallSkin* skin = _skin.get()) skin->Fire(velocity);
    PaintOn(body);
    Vibration::Heavy();
    // Read once, ahead of the ragdoll switch, so the event and the camera both act on the same
    // answer.
    const bool is_target = sub->isTarget();
    EmitHit(other, is_target);
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Splat);
    sub->SetCause("pie");
    body->SetRagdollEnable(true);
    // Only the direction is passed on, so a faster pie does not hand over a larger vector. The
    // ragdoll is already enabled when the push is started.
    Kelvo::Co::Run(ImpactPush::AddForceDelayed(Normalised(velocity), other.attachedRigidbody()));
    int effect = static_cast<int>(eEffect::O_NormalHit);
    if (_slow_enable) {
        SlowMotionCamera* camera = SlowCamera();
        if (is_target) {
            if (camera) {
                // The target gets slow motion here with an angle of 0 before the hit is reported,
                // including when the look-ahead in _Throw did not start it.
                camera->StartSlowMotion(&other.transform(), 0.0f);
                camera->CallHit(true);
            }
            effect = static_cast<int>(eEffect::O_SpecialHit);
        } else if (camera) {
            camera->CallHit(false);
        }
    }
    // This overrides the choice above: while time runs below 0.9 of normal, any character hit gets
    // the special effect, target or not.
    if (world().time().timeScale() < 0.9f) effect = static_cast<int>(eEffect::O_SpecialHit);
    PlayHitEffect(effect, other.transform());
    // The pie is spent: with its collider off and its body kinematic it neither touches anything
    // more nor falls.
    if (engine::SphereCollider* c = _collision_collider.get()) c->setEnabled(false);
    if (engine::Rigidbody* rb = _rigidbody.get()) rb->setIsKinematic(true);
}
