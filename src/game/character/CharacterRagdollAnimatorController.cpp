/*
 * Keeps one jointed body in one of two states: animated, with the Animator enabled, or fallen,
 * with the ragdoll physical. Gather fills the caches of parts, renderers and rest pose that the
 * rest of the code walks, so methods that may run before Awake call it first. SetRagdollEnable
 * switches the state, and a forced PlayMotion goes through it to stand the body up. The Setup
 * calls fit a pooled body to its next role. A throw plays a motion and then waits on _is_throwing,
 * which the animation event clears.
 */
#include "game/character/CharacterRagdollAnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "framework/Co.h"
#include "game/character/CharacterChainHit.h"
#include "game/character/SubCharacter.h"

namespace {
using engine::Vec3;
using engine::Vec4;
}  // namespace

void CharacterRagdollAnimatorController::Awake() {
    Gather();
}

// The swell runs across frames on its own, so it is ended together with the component.
void CharacterRagdollAnimatorController::OnDestroy() {
    if (_swell) Kelvo::Co::End(_swell);
}

// Runs once per body: a second pass would fill the lists twice and could record a fallen pose as
// the rest pose. An animator, main body, face or hand that is already set is kept.
void CharacterRagdollAnimatorController::Gather() {
    if (_gathered) return;
    _gathered = true;
    engine::SceneObject& root = sceneObject();
    if (!_animator) _animator = root.GetComponent<engine::Animator>();
    _ragdoll = root.GetComponent<engine::Ragdoll>();
    if (engine::Ragdoll* ragdoll = _ragdoll.get()) {
        ragdoll->Refresh();
        _ragdoll_bodies = ragdoll->parts();
        for (engine::Collider* c : ragdoll->colliders()) _ragdoll_collideres.emplace_back(c);
    }
    // Without an assigned main body the first ragdoll part takes that role, and ChangeVelocity
    // pushes it.
    if (!_main_rigidbody && !_ragdoll_bodies.empty()) _main_rigidbody = _ragdoll_bodies.front();
    std::vector<CharacterChainHit*> hitters;
    root.GetComponentsInChildren(hitters, true);
    for (CharacterChainHit* h : hitters) _chain_hitters.emplace_back(h);
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    // The blob shadow is no part of the body's colours.
    for (engine::MeshRenderer* r : renderers)
        if (r->sceneObject().name() != "Shadow") _renderers.emplace_back(r);
    if (!_renderer && !renderers.empty()) _renderer = renderers.front();
    if (!_right_hand_transform)
        if (engine::Transform* hand = root.transform().Find("Torso/UpperArm_R/LowerArm_R/Hand_R"))
            _right_hand_transform = &hand->sceneObject();
    // Depth-first walk with an explicit stack. The root is recorded as well, but ResetPose passes
    // over it.
    std::vector<engine::SceneObject*> stack{&root};
    while (!stack.empty()) {
        engine::SceneObject* o = stack.back();
        stack.pop_back();
        _rest_pose.push_back({o, o->transform().localPosition(), o->transform().localRotation()});
        for (engine::Transform* child : o->transform().children()) stack.push_back(&child->sceneObject());
    }
    if (engine::Animator* animator = _animator.get()) {
        // The callback holds a Ref instead of a bare this, so an event that comes after the
        // component is gone does nothing.
        engine::Ref<CharacterRagdollAnimatorController> self(this);
        _throw_event = animator->OnEvent("OnThrowTiming", [self] {
            if (self) self->OnThrowTiming();
        });
    }
}

int CharacterRagdollAnimatorController::ResourceIdFromName(const std::string& name) {
    std::string text = name;
    if (text.starts_with("Skin_")) text = text.substr(5);
    if (text.ends_with("(Clone)")) text.resize(text.size() - 7);
    // For an empty text strtol returns 0 with end on the terminator, which the test below would
    // accept. "Skin_" alone therefore gets its 1 here.
    if (text.empty()) return 1;
    char* end = nullptr;
    // Base 10 is fixed so that a leading zero is not read as octal: "08" gives 8. Text left over
    // after the digits, as in "07b", stops end short of the terminator and gives 1.
    const long id = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' ? static_cast<int>(id) : 1;
}

int CharacterRagdollAnimatorController::GetResourceId() const {
    return ResourceIdFromName(sceneObject().name());
}

// Falls back to the body's own node, so callers get a transform even when the figure has no such
// hand.
engine::Transform* CharacterRagdollAnimatorController::GetRightHandTransform() const {
    return _right_hand_transform ? &_right_hand_transform->transform() : &transform();
}

// Reads the enabled flags that SetRagdollEnable switches; a single enabled hitter is enough.
bool CharacterRagdollAnimatorController::IsChainHitting() const {
    for (const auto& h : _chain_hitters)
        if (const CharacterChainHit* hitter = h.get(); hitter && hitter->enabled()) return true;
    return false;
}

// A disabled animator is what marks a fallen body. Without an animator the ragdoll decides, and a
// body with neither counts as standing.
bool CharacterRagdollAnimatorController::IsDied() const {
    const engine::Animator* animator = _animator.get();
    return animator ? !animator->enabled() : (_ragdoll && _ragdoll->isPhysical());
}

// Each call with true sets the ragdoll layer and runs the death callback again, even on a body
// that is already down. Standing up does not restore the layer; the next Setup call sets it.
void CharacterRagdollAnimatorController::SetRagdollEnable(bool is_ragdoll) {
    Gather();
    if (engine::Animator* animator = _animator.get()) animator->setEnabled(!is_ragdoll);
    if (engine::Ragdoll* ragdoll = _ragdoll.get()) {
        // Standing up again: back into the standing pose before the animation takes over.
        if (!is_ragdoll && ragdoll->isPhysical()) ResetPose();
        ragdoll->setPhysical(is_ragdoll);
    }
    // Done after setPhysical, so the colliders end up enabled in both states, whatever that call
    // did to them.
    for (const auto& c : _ragdoll_collideres)
        if (engine::Collider* collider = c.get()) collider->setEnabled(true);
    if (is_ragdoll) {
        sceneObject().SetLayerRecursively(static_cast<int>(GameConstant::eLayer::SubCharacterRagDoll));
        if (_on_died) {
            // A copy: the callback may set a new one.
            auto on_died = _on_died;
            on_died();
        }
    }
    for (const auto& h : _chain_hitters)
        if (CharacterChainHit* hitter = h.get()) hitter->SetEnabled(is_ragdoll);
}

// The recorded poses are local, so they fit wherever the body stands now. The root is left out
// because the Setup calls place it, and its old pose would pull the whole body away from there.
void CharacterRagdollAnimatorController::ResetPose() {
    for (const Rest& r : _rest_pose)
        if (engine::SceneObject* o = r.node.get(); o && o != &sceneObject()) {
            o->transform().setLocalPosition(r.position);
            o->transform().setLocalRotation(r.rotation);
        }
}

// Forced, it first stands a fallen body up; otherwise a body that is down or has no animator
// ignores the motion.
void CharacterRagdollAnimatorController::PlayMotion(eCharacterMotion motion, bool force_play_motion) {
    Gather();
    engine::Animator* animator = _animator.get();
    if (force_play_motion)
        SetRagdollEnable(false);
    else if (!animator || !animator->enabled())
        return;
    if (!animator) return;
    animator->SetTrigger(GameConstant::MotionName(motion));
    const int override_layer = GameConstant::UpperBodyOverrideIndex;
    const int additive_layer = GameConstant::UpperBodyAdditiveIndex;
    // Talking leaves the override layer at 0.4. Looks do not touch that layer, so the weight stays
    // until some other motion sets it to 0.
    if (motion == eCharacterMotion::Talk00) {
        if (override_layer < animator->layerCount()) animator->SetLayerWeight(override_layer, 0.4f);
    } else if (motion == eCharacterMotion::LookRight || motion == eCharacterMotion::LookLeft) {
        // A new look replaces a running swell, since two at once would write the same layer weight
        // in turn.
        if (_swell) Kelvo::Co::End(_swell);
        _swell = Kelvo::Co_Extension::Run(*this, _LayerWeightSmoothUpDown(additive_layer, 0.6f, 0.6f));
    } else {
        if (override_layer < animator->layerCount()) animator->SetLayerWeight(override_layer, 0.0f);
    }
}

Kelvo::Routine CharacterRagdollAnimatorController::_LayerWeightSmoothUpDown(int layer, float weight,
                                                                            float duration) {
    // Held in locals, so the steps after each yield do not go through this; the loop stops once
    // the animator is gone.
    engine::Ref<engine::Animator> animator = _animator;
    engine::World* w = &world();
    float t = 0.0f;
    while (t < duration) {
        if (!animator) co_return;
        // A triangle of height 2, cut off at weight. With 0.6 for both weight and duration it
        // climbs to 0.6 by t = 0.09, holds until 0.51 and is back at 0 at 0.6.
        const float rise = (1.0f - std::fabs(2.0f * t / duration - 1.0f)) * 2.0f;
        if (layer < animator->layerCount()) animator->SetLayerWeight(layer, std::clamp(rise, 0.0f, weight));
        co_yield nullptr;
        t += w->time().deltaTime();
    }
    // The last frame inside the loop can leave a rest, about 0.07 at t = 0.59, so the layer is set
    // to 0 explicitly.
    if (animator && layer < animator->layerCount()) animator->SetLayerWeight(layer, 0.0f);
}

void CharacterRagdollAnimatorController::ChangeVelocity(const Vec3& velocity) {
    engine::Rigidbody* body = _main_rigidbody.get();
    if (!body && !_ragdoll_bodies.empty()) body = _ragdoll_bodies.front().get();
    if (body) body->setVelocity(velocity);
}

// Compares by part of the name, so a material whose name only contains the tint name is coloured
// too.
void CharacterRagdollAnimatorController::SetTint(const Vec4& color) {
    for (const auto& r : _renderers)
        if (engine::MeshRenderer* renderer = r.get())
            for (const auto& m : renderer->materials)
                if (m && m->name.find(kTintMaterial) != std::string::npos) m->setColor(color);
}

void CharacterRagdollAnimatorController::SetupPlayable(engine::SceneObject* parent, int layer) {
    // Passing no callback and no owner also clears those a pooled body kept from an earlier role.
    SetupSub(parent, layer, nullptr, nullptr, false);
}

void CharacterRagdollAnimatorController::SetupSub(engine::SceneObject* parent, int layer,
                                                  std::function<void()> on_died_action, SubCharacter* owner,
                                                  bool is_tinted) {
    Gather();
    _on_died = std::move(on_died_action);
    _owner = owner;
    sceneObject().SetParent(parent, true);
    // Set after SetParent, so the body sits exactly on the parent's origin, unrotated, whatever
    // the parenting did to its local pose.
    transform().setLocalPosition(Vec3(0.0f));
    transform().setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    sceneObject().SetLayerRecursively(layer);
    SetTint(is_tinted ? GameConstant::SettingsOrDefault().TargetCharacterColor : Vec4(0.0f));
    // Activated last, when place, layer and tint are already set.
    sceneObject().SetActive(true);
}

// Unlike SetupSub this leaves the active state, the death callback and the owner as they were.
void CharacterRagdollAnimatorController::SetupUI(engine::SceneObject* parent, const Vec3& local_position,
                                                 const Vec3& local_euler, const Vec3& local_scale,
                                                 int layer) {
    Gather();
    sceneObject().SetParent(parent, false);
    transform().setLocalPosition(local_position);
    transform().setLocalEulerAngles(local_euler);
    transform().setLocalScale(local_scale);
    sceneObject().SetLayerRecursively(layer);
    SetTint(Vec4(0.0f));
}

void CharacterRagdollAnimatorController::SetColorDark(bool is_dark) {
    Gather();
    if (is_dark) {
        // Recorded only the first time; darkening twice would otherwise store the dark colour as
        // the default.
        if (!_default_material_color) {
            std::vector<Vec4> colors;
            // Every material slot gets an entry, empty and tint ones included, so that the restore
            // below can go by position alone.
            for (const auto& r : _renderers)
                if (engine::MeshRenderer* renderer = r.get())
                    for (const auto& m : renderer->materials) colors.push_back(m ? m->color() : Vec4(1.0f));
            _default_material_color = std::move(colors);
        }
        const Vec4 dark = GameConstant::SettingsOrDefault().SkinDarkColor;
        for (const auto& r : _renderers)
            if (engine::MeshRenderer* renderer = r.get())
                for (const auto& m : renderer->materials)
                    if (m && m->name.find(kTintMaterial) == std::string::npos) m->setColor(dark);
        return;
    }
    // A body that was never darkened has nothing to restore.
    if (!_default_material_color) return;
    size_t i = 0;
    for (const auto& r : _renderers)
        if (engine::MeshRenderer* renderer = r.get())
            for (const auto& m : renderer->materials) {
                if (i >= _default_material_color->size()) return;
                if (m && m->name.find(kTintMaterial) == std::string::npos)
                    m->setColor((*_default_material_color)[i]);
                // Counts skipped slots too: with two renderers of 2 and 1 materials, the second
                // one's colour is entry 2 even if entry 1 was a tint.
                ++i;
            }
}

Kelvo::Routine CharacterRagdollAnimatorController::PlayThrow() {
    return _PlayThrowMotion(eCharacterMotion::Throw);
}
Kelvo::Routine CharacterRagdollAnimatorController::PlayPassThrow() {
    return _PlayThrowMotion(eCharacterMotion::Pass);
}

// Ends when OnThrowTiming clears the flag, or after one second, so a motion that sends no event
// cannot hold the caller forever. self is tested before the flag is read because the body may be
// gone after a yield.
Kelvo::Routine CharacterRagdollAnimatorController::_PlayThrowMotion(eCharacterMotion motion) {
    engine::Ref<CharacterRagdollAnimatorController> self(this);
    PlayMotion(motion, true);
    _is_throwing = true;
    engine::World* w = &world();
    float t = 0.0f;
    while (self && self->_is_throwing && t < 1.0f) {
        co_yield nullptr;
        t += w->time().deltaTime();
    }
}
