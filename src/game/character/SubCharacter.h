#pragma once
// A character standing on a stage: a target, or a bystander (`_is_ignore`)
// who can be knocked over but never counts for clearing. It wears a pooled
// body, dies once when the body becomes a ragdoll, and turns to look when
// someone near it dies.
#include <functional>
#include <memory>

#include "data/GameConstant.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace engine {
class KeyframePlayer;
}
namespace Kelvo {
class TweenController;
}
class CharacterRagdollAnimatorController;
class EffectPlayer;

class SubCharacter : public engine::Component {
public:
    using eCharacterMotion = GameConstant::eCharacterMotion;

    engine::Ref<engine::SceneObject> _editor_object;
    engine::Ref<engine::SceneObject> _transform;
    bool _is_ignore = false;
    int _constant_skin_id = 0;
    engine::Ref<Kelvo::TweenController> _tween_controller;
    engine::Ref<engine::KeyframePlayer> _animation;
    eCharacterMotion _default_motion = eCharacterMotion::Dance00;
    float _friend_died_range = 2.0f;
    int _loop_effect_id = 0;

    const char* typeName() const override { return "SubCharacter"; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ReloadSkin();
    void Show(bool is_visible);
    // The body's death callback: it has become a ragdoll.
    void OnDied();
    void OnDiedOther(SubCharacter* other);
    bool IsDied() const { return !enabled(); }
    bool isTarget() const { return !_is_ignore; }
    CharacterRagdollAnimatorController* GetRagController() const { return _chara.get(); }
    void SetOnDiedCallback(std::function<void(SubCharacter*)> on_died) { _on_died = std::move(on_died); }
    void PlayMotion(eCharacterMotion motion);
    void AddForce(const engine::Vec3& velocity);
    Kelvo::Routine TearDown();

    // The resource id of the body this character wears (the constant skin or the player's).
    int ResourceId() const;
    engine::SceneObject* arrow() const { return _arrow_transform.get(); }
    // What killed it last: "pie" or "chain" (for the event log).
    void SetCause(const char* cause) { _cause = cause; }
    const char* cause() const { return _cause; }
    // How often the body has fallen (a fallen body can be hit again).
    int deathCount() const { return _death_count; }

private:
    Kelvo::Routine _Start();
    Kelvo::Routine _LookAt(engine::Vec3 direction);
    void StopMovement();
    void StopLoopEffect(bool is_immediately);

    engine::Ref<CharacterRagdollAnimatorController> _chara;
    engine::Ref<engine::SceneObject> _arrow_transform;
    std::function<void(SubCharacter*)> _on_died;
    std::shared_ptr<EffectPlayer> _loop_effect;
    Kelvo::Routine _look_routine;
    const char* _cause = "pie";
    int _death_count = 0;
};
