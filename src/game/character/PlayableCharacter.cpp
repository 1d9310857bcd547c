/*
 * Runs the thrower and the supporter, who both get their bodies through WearSkin. The thrower's
 * steps follow its tween groups: title_to_idle, idle_to_throw, then throw_to_idle. The supporter
 * keeps a reference to one pie, shows or hides it, and passes it to the hand it is given. Starting
 * a motion through either component also fades out its sweat effect, so sweat has to be started
 * after the motion. Routines that wait hold a Ref to their component and test it before going on.
 */
#include "game/character/PlayableCharacter.h"

#include <cstdio>

#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/pickup/EffectPlayer.h"
#include "game/pie/BallSkin.h"

namespace {

using engine::Vec3;

constexpr int kPlayerLayer = static_cast<int>(GameConstant::eLayer::Player1);

// The body of a skin (the player's own for 0 or below), rented instead of the old one when it differs.
CharacterRagdollAnimatorController* WearSkin(engine::Ref<CharacterRagdollAnimatorController>& skin,
                                             int skin_id, engine::SceneObject* parent, bool& changed) {
    changed = false;
    if (skin_id <= 0 && SaveDataHolder::IsAvailable())
        skin_id = SaveDataHolder::instance()->system_data.chara_skinId;
    const int resource_id = SystemSaveData::GetReourceIdFromMasterData(skin_id);
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    CharacterRagdollAnimatorController* body = skin.get();
    // Compares resource ids, not skin ids, so two skins that share a resource keep the same body.
    // Without a pack the current body stays.
    if (pack && (!body || body->GetResourceId() != resource_id)) {
        if (body) {
            // Colours are restored before the return, so the next renter does not get a darkened
            // body.
            body->SetColorDark(false);
            pack->Return(body);
        }
        char name[16];
        // Pads to two digits, so id 7 asks for "Skin_07", a form that ResourceIdFromName reads
        // back as 7.
        std::snprintf(name, sizeof name, "Skin_%02d", resource_id);
        body = pack->Rent<CharacterRagdollAnimatorController>(name);
        // Stored even when the rent fails: the empty reference makes the next call try again.
        skin = body;
        if (body) {
            body->SetupPlayable(parent, kPlayerLayer);
            changed = true;
        }
    }
    return body;
}

// As in WearSkin, 0 or below means the skin worn in the save. A missing save or an unlisted skin
// counts as not open.
bool SkinIsOpen(int skin_id) {
    if (!SaveDataHolder::IsAvailable()) return false;
    SystemSaveData& save = SaveDataHolder::instance()->system_data;
    if (skin_id <= 0) skin_id = save.chara_skinId;
    for (const SaveData_Skin& s : save.skinList)
        if (s.id == skin_id) return s.isOpen;
    return false;
}

// Lets a looping effect's particles finish, and forgets it.
void FadeOut(std::shared_ptr<EffectPlayer>& effect) {
    if (effect && effect->isPlayable()) Kelvo::Co::Run(effect->Stop(false));
    effect.reset();
}

// A looping effect under `parent`, playing; none when the pool has no such effect.
std::shared_ptr<EffectPlayer> PlayLooping(eEffect id, engine::Transform& parent) {
    auto effect = EffectPlayer::Create(id, &parent, std::nullopt, true);
    if (effect) Kelvo::Co::Run(effect->Play());
    return effect;
}

void Place(engine::SceneObject& node, const Vec3& position, const engine::Quat& rotation) {
    // A root marker that is missing comes as an all-zero rotation.
    const bool valid = glm::dot(rotation, rotation) > 1e-6f;
    node.transform().SetPositionAndRotation(position,
                                            valid ? rotation : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace

void PlayableCharacter::Awake() {
    if (!_gameobject) _gameobject = &sceneObject();
    if (!_transform) _transform = &sceneObject();
    if (_tweens.empty()) _tweens = Kelvo::TweenUtility::GetTweens(&sceneObject());
}

void PlayableCharacter::Setup(const Vec3& position, const engine::Quat& rotation, bool is_title) {
    Place(sceneObject(), position, rotation);
    // Paused before the node is activated, so that no tween from an earlier round moves it. Reset
    // then gets the group that plays next: LevelStart's from the title, GetPieAction's otherwise.
    Kelvo::TweenUtility::Pause(_tweens);
    sceneObject().SetActive(true);
    Kelvo::TweenUtility::Reset(_tweens, is_title ? "title_to_idle" : "idle_to_throw");
}

void PlayableCharacter::LevelStart() {
    PlayMotion(eCharacterMotion::Idle);
    Kelvo::TweenUtility::PlayForward(_tweens, "title_to_idle");
}

Kelvo::Routine PlayableCharacter::GetPieAction() {
    engine::Ref<PlayableCharacter> self(this);
    co_yield Kelvo::Wait::Seconds(0.4f);
    // The component may have gone during the wait, and the next lines use its members.
    if (!self) co_return;
    Kelvo::TweenUtility::PlayForward(_tweens, "idle_to_throw");
    PlayMotion(eCharacterMotion::ThrowWait);
    co_yield nullptr;
}

// Waits for the body's throw, which ends at the throw timing or after a second, and only then
// plays the move back. Without a body it goes straight on.
Kelvo::Routine PlayableCharacter::PlayThrow() {
    engine::Ref<PlayableCharacter> self(this);
    if (CharacterRagdollAnimatorController* body = _skin.get()) co_yield body->PlayThrow();
    if (!self) co_return;
    Kelvo::TweenUtility::PlayForward(_tweens, "throw_to_idle");
}

// An ordinary function, not a coroutine: the new body is on when the call returns. The hit effect
// plays only if another body was really rented.
Kelvo::Routine PlayableCharacter::ChangeSkin(int skin_id, bool play_effect) {
    bool changed = false;
    // The body turns with the "Pivot" node, which the thrower's moves animate.
    engine::Transform* pivot = transform().Find("Pivot");
    CharacterRagdollAnimatorController* body =
        WearSkin(_skin, skin_id, pivot ? &pivot->sceneObject() : &sceneObject(), changed);
    if (changed && play_effect)
        if (auto effect =
                EffectPlayer::Create(eEffect::O_NormalHit, &transform(), Vec3(0.0f, 0.6f, 0.0f), true))
            Kelvo::Co::Run(effect->Play());
    // A skin that is not open is shown dark. The call is made on each change, so a kept body gets
    // its colours back once its skin is open.
    if (body) body->SetColorDark(!SkinIsOpen(skin_id));
    return Kelvo::Done();
}

void PlayableCharacter::PlayMotion(eCharacterMotion motion) {
    // Forced, so a body that was knocked over stands up for the motion.
    if (CharacterRagdollAnimatorController* body = _skin.get()) body->PlayMotion(motion, true);
    StopSweat();
}

void PlayableCharacter::StopSweat() {
    FadeOut(_nothing_to_throw_effect);
}

void PlayableCharacter::PlayFinalPie(bool is_no_sweat) {
    if (is_no_sweat) return;
    // May be null when the pool has no such effect; FadeOut accepts that.
    _nothing_to_throw_effect = PlayLooping(eEffect::L_Sweat_Right, transform());
}

void PlayableCharacter::AddPie() {
    StopSweat();
}

// Without a body the thrower's own node stands in for the hand.
engine::Transform* PlayableCharacter::GetRightHandTransform() const {
    return _skin ? _skin->GetRightHandTransform() : &transform();
}

void SupportCharacter::Awake() {
    if (!_gameobject) _gameobject = &sceneObject();
    if (!_transform) _transform = &sceneObject();
    if (!_skin_parent) _skin_parent = &sceneObject();
    if (_tweens.empty()) _tweens = Kelvo::TweenUtility::GetTweens(&sceneObject());
}

// The title flag changes nothing for the supporter. Before the first ChangeSkin there is no body
// to move, but ChangeSkin starts the same waiting motion itself.
void SupportCharacter::Setup(const Vec3& position, const engine::Quat& rotation, bool) {
    Place(sceneObject(), position, rotation);
    sceneObject().SetActive(true);
    PlayMotion(eCharacterMotion::PassWait);
}

// Unlike the thrower's version this does not darken a skin that is not open.
Kelvo::Routine SupportCharacter::ChangeSkin(int skin_id) {
    bool changed = false;
    WearSkin(_skin, skin_id, _skin_parent.get() ? _skin_parent.get() : &sceneObject(), changed);
    PlayMotion(eCharacterMotion::PassWait);
    return Kelvo::Done();
}

void SupportCharacter::PlayMotion(eCharacterMotion motion) {
    if (CharacterRagdollAnimatorController* body = _skin.get()) body->PlayMotion(motion, true);
    StopSweat();
}

void SupportCharacter::StopSweat() {
    FadeOut(_nothing_to_throw_effect);
}

void SupportCharacter::SetPie(BallSkin* ball_skin, bool is_dark) {
    // The pie being let go gets its normal colours back; setting the same pie again skips this.
    if (BallSkin* old = _ball_skin.get(); old && old != ball_skin) old->SetColoDark(false);
    _ball_skin = ball_skin;
    // Null just empties the hand.
    if (!ball_skin) return;
    engine::Transform* hand = _skin ? _skin->GetRightHandTransform() : &transform();
    ball_skin->SetupSupporterHand(&hand->sceneObject());
    ball_skin->SetColoDark(is_dark);
}

void SupportCharacter::HidePie(bool is_no_sweat) {
    if (BallSkin* pie = _ball_skin.get()) pie->sceneObject().SetActive(false);
    // Must come before the sweat is started, because PlayMotion stops any sweat and would fade the
    // new effect at once.
    PlayMotion(eCharacterMotion::LookAround);
    if (is_no_sweat) return;
    engine::SceneObject* parent = _skin_parent.get() ? _skin_parent.get() : &sceneObject();
    _nothing_to_throw_effect =
        EffectPlayer::Create(eEffect::L_Sweat_Right, &parent->transform(), std::nullopt, true);
    if (_nothing_to_throw_effect) Kelvo::Co::Run(_nothing_to_throw_effect->Play());
}

void SupportCharacter::AddPie() {
    if (BallSkin* pie = _ball_skin.get()) pie->sceneObject().SetActive(true);
    // This motion also ends the sweat that HidePie started.
    PlayMotion(eCharacterMotion::PassWait);
}

Kelvo::Routine SupportCharacter::PassThePie(engine::Transform* player_righthand) {
    engine::Ref<SupportCharacter> self(this);
    // Held as a Ref because the hand may disappear while the motion plays. With no hand given, the
    // motion still plays but no pie is passed.
    engine::Ref<engine::SceneObject> hand(player_righthand ? &player_righthand->sceneObject() : nullptr);
    if (CharacterRagdollAnimatorController* body = _skin.get()) co_yield body->PlayPassThrow();
    if (!self || !hand) co_return;
    // A pie hidden by HidePie is not passed.
    if (BallSkin* pie = _ball_skin.get(); pie && pie->sceneObject().activeSelf())
        co_yield pie->Pass(&hand->transform());
}

Vec3 SupportCharacter::GetCurrentPosition() const {
    return _skin_parent ? _skin_parent->transform().position() : transform().position();
}
