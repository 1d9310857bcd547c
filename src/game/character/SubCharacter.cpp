/*
 * Dresses a character in a pooled body and carries it from standing, through its fall, to being
 * handed back. Start waits for the resource pack and then calls ReloadSkin, which rents the body
 * and gives it OnDied as its death callback. OnDied disables the component, and that enabled flag
 * is the whole alive or dead state: IsDied reads nothing else. Survivors are told through
 * OnDiedOther, which starts the turning routine. Routines hold a Ref to the character and test it
 * after a wait, because the object may be destroyed while they are suspended.
 */
#include "game/character/SubCharacter.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "data/MasterData.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "engine/animation/KeyframePlayer.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "framework/SoundMoments.h"
#include "framework/TweenController.h"
#include "framework/TweenUtility.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/level/StageController.h"
#include "game/pickup/EffectPlayer.h"
#include "game/pie/ImpactPush.h"

namespace {

using engine::Vec3;

// The width is a minimum: 7 gives "Skin_07" and 123 gives "Skin_123". The largest int has ten
// digits, which with "Skin_" and the terminator fills the 16 bytes exactly.
std::string BodyName(int resource_id) {
    char name[16];
    std::snprintf(name, sizeof name, "Skin_%02d", resource_id);
    return name;
}

}  // namespace

void SubCharacter::Awake() {
    // A transform that is already set is kept; only an empty one falls back to the character's own
    // object.
    if (!_transform) _transform = &sceneObject();
}

void SubCharacter::Start() {
    Kelvo::Co_Extension::Run(*this, _Start());
}

void SubCharacter::OnDestroy() {
    if (_look_routine) Kelvo::Co::End(_look_routine);
}

Kelvo::Routine SubCharacter::_Start() {
    engine::Ref<SubCharacter> self(this);
    // The pack may not exist yet when the character starts, so it is polled, and the character may
    // be gone by the next look.
    while (!Kelvo::ResourcePack::instance()) {
        co_yield nullptr;
        if (!self) co_return;
    }
    // Only hidden, not destroyed: ReloadSkin still reads its angles to turn the rented body.
    if (engine::SceneObject* editor = _editor_object.get()) editor->SetActive(false);
    ReloadSkin();
}

int SubCharacter::ResourceId() const {
    // A constant skin wins over the player's. A missing table, a missing row or a resource id of 0
    // or less all end in 99, the body ReloadSkin also falls back to.
    if (_constant_skin_id > 0) {
        const MasterData_Skin* table = MasterDataManager::IsAvailable()
                                           ? MasterDataManager::instance()->Get<MasterData_Skin>()
                                           : nullptr;
        const auto* row = table ? table->Find(_constant_skin_id) : nullptr;
        return row && row->resource_id > 0 ? row->resource_id : 99;
    }
    if (!SaveDataHolder::IsAvailable()) return 99;
    const int skin = SaveDataHolder::instance()->system_data.chara_skinId;
    if (skin <= 0) return 99;
    return SystemSaveData::GetReourceIdFromMasterData(skin);
}

// Can be called repeatedly: the body is swapped only when its resource id differs from the wanted
// one, while visibility and the arrow are brought up to date on each call.
void SubCharacter::ReloadSkin() {
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    const int id = ResourceId();
    CharacterRagdollAnimatorController* body = _chara.get();
    if (pack && (!body || body->GetResourceId() != id)) {
        if (body) pack->Return(body);
        // Cleared before renting, so that if both rents fail no reference remains to a body
        // already back in the pool.
        _chara.reset();
        body = pack->Rent<CharacterRagdollAnimatorController>(BodyName(id));
        if (!body) body = pack->Rent<CharacterRagdollAnimatorController>("Skin_99");
        if (body) {
            _chara = body;
            // The body keeps this callback, so it captures a checked Ref and not a bare pointer to
            // the character.
            engine::Ref<SubCharacter> self(this);
            body->SetupSub(
                &sceneObject(), static_cast<int>(GameConstant::eLayer::SubCharacter),
                [self] {
                    if (self) self->OnDied();
                },
                this, isTarget());
            if (engine::SceneObject* editor = _editor_object.get())
                body->transform().setLocalEulerAngles(editor->transform().localEulerAngles());
        }
    }
    Show(true);
    if (!pack) return;
    if (isTarget()) {
        if (!_arrow_transform) {
            // Without save data the level is unknown and the ordinary arrow is used.
            const bool tutorial =
                SaveDataHolder::IsAvailable() && SaveDataHolder::instance()->system_data.level <= 1;
            if (auto* arrow =
                    pack->Rent<engine::SceneObject>(tutorial ? "TargetArrowTutorial" : "TargetArrow")) {
                _arrow_transform = arrow;
                arrow->SetParent(&sceneObject(), false);
                // A pooled arrow can still carry the placement of its last use, so position,
                // rotation and scale are all reset under the new parent.
                arrow->transform().setLocalPosition(Vec3(0.0f));
                arrow->transform().setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
                arrow->transform().setLocalScale(Vec3(1.0f));
                arrow->SetActive(true);
            }
        }
    } else if (engine::SceneObject* arrow = _arrow_transform.get()) {
        // Reached when the character is no longer a target but still holds an arrow from before.
        pack->Return(arrow);
        _arrow_transform.reset();
    }
}

void SubCharacter::Show(bool is_visible) {
    CharacterRagdollAnimatorController* body = _chara.get();
    if (is_visible) {
        if (body) {
            body->sceneObject().SetActive(true);
            body->PlayMotion(_default_motion, true);
        }
        if (_loop_effect_id > 0) {
            // An effect that can still play is reused, and one already playing is left alone, so
            // showing twice does not stack effects.
            if (!_loop_effect || !_loop_effect->isPlayable())
                _loop_effect = EffectPlayer::Create(_loop_effect_id, &transform(), std::nullopt, true);
            if (_loop_effect && !_loop_effect->isPlaying()) Kelvo::Co::Run(_loop_effect->Play());
        }
        return;
    }
    if (body) body->sceneObject().SetActive(false);
    StopLoopEffect(true);
}

void SubCharacter::StopLoopEffect(bool is_immediately) {
    if (_loop_effect && _loop_effect->isPlayable()) Kelvo::Co::Run(_loop_effect->Stop(is_immediately));
}

// A set tween controller is paused as a whole; only without one are the tweens found on the object
// paused instead.
void SubCharacter::StopMovement() {
    if (engine::KeyframePlayer* animation = _animation.get()) animation->setEnabled(false);
    if (Kelvo::TweenController* controller = _tween_controller.get()) {
        controller->Pause();
    } else {
        Kelvo::TweenUtility::Pause(Kelvo::TweenUtility::GetTweens(&sceneObject()));
    }
}

void SubCharacter::OnDied() {
    StopMovement();
    if (CharacterRagdollAnimatorController* body = _chara.get()) body->sceneObject().SetParent(nullptr, true);
    if (engine::SceneObject* arrow = _arrow_transform.get())
        if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance()) pack->Return(arrow);
    _arrow_transform.reset();
    StopLoopEffect(false);
    // From here IsDied is true. It must come before the callback, because the stage counts its
    // living targets there and would otherwise still include this one.
    setEnabled(false);
    // The string_view makes this a comparison of characters; two plain char pointers would compare
    // addresses.
    Kelvo::SoundMoments::Play(_cause == std::string_view("chain") ? Kelvo::SoundMoment::ChainPop
                                                                  : Kelvo::SoundMoment::RagdollLand);
    // Raised before the callback, which takes a count of 1 to mean the first fall.
    ++_death_count;
    if (_on_died) {
        // Called through a copy, so the running function survives if the callback replaces
        // _on_died.
        auto on_died = _on_died;
        on_died(this);
    }
}

void SubCharacter::OnDiedOther(SubCharacter* other) {
    // A range of 0 or less switches the reaction off.
    if (IsDied() || _friend_died_range <= 0.0f || !other || other == this) return;
    Vec3 v = other->transform().position() - transform().position();
    // Height is ignored and squares are compared. With a range of 2, an offset of (1, 5, 1) gives
    // 2, within 4, and reacts; (2, 0, 1) gives 5 and does not. Exactly on the range still reacts.
    v.y = 0.0f;
    if (glm::dot(v, v) > _friend_died_range * _friend_died_range) return;
    StopMovement();
    // Comes after StopMovement, so the arrow keeps moving even if that call paused it.
    if (engine::SceneObject* arrow = _arrow_transform.get())
        if (auto* controller = arrow->GetComponentInChildren<Kelvo::TweenController>(true))
            controller->Resume();
    // Off any moving scenery and onto the stage itself.
    if (engine::SceneObject* parent = sceneObject().parent())
        if (auto* stage = parent->GetComponentInParent<StageController>())
            sceneObject().SetParent(&stage->sceneObject(), true);
    if (auto effect = EffectPlayer::Create(eEffect::O_Exclamation, &transform(), std::nullopt, true))
        Kelvo::Co::Run(effect->Play());
    StopLoopEffect(true);
    // The earlier turn is ended first, or two routines would rotate the same body.
    if (_look_routine) Kelvo::Co::End(_look_routine);
    _look_routine = Kelvo::Co_Extension::Run(*this, _LookAt(v));
}

Kelvo::Routine SubCharacter::_LookAt(Vec3 direction) {
    engine::Ref<SubCharacter> self(this);
    // Fetched up front because the time is read right after the wait, before the loop has tested
    // whether the character still exists.
    engine::World* w = &world();
    const float look_time = GameConstant::SettingsOrDefault().FriendDiedLookTime;
    engine::Ref<CharacterRagdollAnimatorController> body = _chara;
    if (!body) co_return;
    const engine::Quat from = body->transform().rotation();
    // A death right on top of this one gives no way to face: keep the current heading.
    const engine::Quat to =
        glm::dot(direction, direction) > 1e-8f ? engine::LookRotation(glm::normalize(direction)) : from;
    float t = 0.0f;
    while (true) {
        if (!self || !body || self->IsDied()) co_return;
        // With a look time of 0.5 and 0.1 elapsed, r is 0.2. A look time of 0 gives 1 at once,
        // which avoids the division and finishes without waiting.
        const float r = look_time > 0.0f ? std::fmin(t / look_time, 1.0f) : 1.0f;
        body->transform().setRotation(glm::slerp(from, to, r));
        if (r >= 1.0f) break;
        co_yield nullptr;
        t += w->time().deltaTime();
    }
    if (self && body && !self->IsDied()) body->PlayMotion(eCharacterMotion::LookAround, true);
}

void SubCharacter::PlayMotion(eCharacterMotion motion) {
    if (CharacterRagdollAnimatorController* body = _chara.get()) body->PlayMotion(motion, false);
}

// The value is passed on as a velocity, not as a force; without a body nothing happens.
void SubCharacter::AddForce(const Vec3& velocity) {
    if (CharacterRagdollAnimatorController* body = _chara.get()) body->ChangeVelocity(velocity);
}

Kelvo::Routine SubCharacter::TearDown() {
    engine::Ref<SubCharacter> self(this);
    CharacterRagdollAnimatorController* body = _chara.get();
    if (!body) co_return;
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    if (pack) {
        // Back on its feet for the next one who wears it.
        body->SetRagdollEnable(false);
        pack->Return(body);
        if (engine::SceneObject* arrow = _arrow_transform.get()) pack->Return(arrow);
    }
    // Dropped before the wait below, so nobody reaches a returned body or arrow through this
    // character meanwhile.
    _chara.reset();
    _arrow_transform.reset();
    if (_loop_effect && _loop_effect->isPlayable()) co_yield _loop_effect->Stop(true);
    if (!self) co_return;
    _loop_effect.reset();
    world().Destroy(&sceneObject());
}
