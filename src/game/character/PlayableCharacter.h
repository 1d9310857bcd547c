/*
 * Declares the two components that hand over the pie. Neither has a field for the other: the
 * caller gives the thrower's hand to PassThePie. Each refers to a body rented by its ChangeSkin,
 * so skin() is null until that has succeeded, and each keeps its own sweat effect.
 */
#pragma once
// The thrower: stands on the stage's root marker, takes the pie from the
// supporter and throws it.
#include <memory>

#include "data/GameConstant.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"
#include "framework/TweenUtility.h"

class CharacterRagdollAnimatorController;
class EffectPlayer;

class PlayableCharacter : public engine::Component {
public:
    using eCharacterMotion = GameConstant::eCharacterMotion;

    // Both fall back to this component's node in Awake if left empty.
    engine::Ref<engine::SceneObject> _gameobject;
    engine::Ref<engine::SceneObject> _transform;
    Kelvo::TweenList _tweens;

    const char* typeName() const override { return "PlayableCharacter"; }
    void Awake() override;

    void Setup(const engine::Vec3& position, const engine::Quat& rotation, bool is_title);
    void LevelStart();
    Kelvo::Routine GetPieAction();
    Kelvo::Routine PlayThrow();
    // Completes at once.
    Kelvo::Routine ChangeSkin(int skin_id, bool play_effect);
    void PlayMotion(eCharacterMotion motion);
    // Starts the sweat, which lasts until AddPie or the next motion; with true it does nothing.
    void PlayFinalPie(bool is_no_sweat);
    void AddPie();
    engine::Transform* GetRightHandTransform() const;
    CharacterRagdollAnimatorController* skin() const { return _skin.get(); }

private:
    void StopSweat();
    engine::Ref<CharacterRagdollAnimatorController> _skin;
    std::shared_ptr<EffectPlayer> _nothing_to_throw_effect;
};

// The supporter: holds the next pie and tosses it into the thrower's hand.
class BallSkin;

class SupportCharacter : public engine::Component {
public:
    using eCharacterMotion = GameConstant::eCharacterMotion;

    engine::Ref<engine::SceneObject> _gameobject;
    engine::Ref<engine::SceneObject> _transform;
    // The node the body hangs from, this component's own if left empty.
    engine::Ref<engine::SceneObject> _skin_parent;
    Kelvo::TweenList _tweens;

    const char* typeName() const override { return "SupportCharacter"; }
    void Awake() override;

    void Setup(const engine::Vec3& position, const engine::Quat& rotation, bool is_title);
    Kelvo::Routine ChangeSkin(int skin_id);
    void PlayMotion(eCharacterMotion motion);
    // Refers to the pie and puts it in the body's right hand, so ChangeSkin should come first;
    // null lets go of the current one.
    void SetPie(BallSkin* ball_skin, bool is_dark);
    void HidePie(bool is_no_sweat);
    void AddPie();
    // Completes after the pass motion and, if the pie is showing, its flight to the hand.
    Kelvo::Routine PassThePie(engine::Transform* player_righthand);
    engine::Vec3 GetCurrentPosition() const;
    CharacterRagdollAnimatorController* skin() const { return _skin.get(); }
    BallSkin* ballSkin() const { return _ball_skin.get(); }

private:
    void StopSweat();
    engine::Ref<CharacterRagdollAnimatorController> _skin;
    engine::Ref<BallSkin> _ball_skin;
    std::shared_ptr<EffectPlayer> _nothing_to_throw_effect;
};
