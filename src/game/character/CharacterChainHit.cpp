/*
 * Passes a fall from one character to the next: a collision fast enough to count puts the struck
 * sub character into ragdoll and pushes it with part of this body's velocity. Awake starts the
 * component disabled; SetEnabled(true) opens a timed window that _Timer closes.
 */
#include "game/character/CharacterChainHit.h"

#include "data/GameConstant.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Co.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/character/SubCharacter.h"
#include "game/pie/ImpactPush.h"
#include "menus/Vibration.h"

void CharacterChainHit::Awake() {
    if (!_rigidbody) _rigidbody = sceneObject().GetComponent<engine::Rigidbody>();
    // Live only for a moment after its body falls.
    setEnabled(false);
}

void CharacterChainHit::SetEnabled(bool is_enable) {
    // The old timer goes first, or it would cut short the window opened here.
    if (_timer) Kelvo::Co::End(_timer);
    setEnabled(is_enable);
    if (is_enable) _timer = Kelvo::Co_Extension::Run(*this, _Timer());
}

Kelvo::Routine CharacterChainHit::_Timer() {
    engine::Ref<CharacterChainHit> self(this);
    engine::World* w = &world();
    float t = 0.0f;
    while (t < kLiveTime) {
        co_yield nullptr;
        if (!self || !self->enabled()) co_return;
        // Scaled time: at time scale 0.1 the window lasts ten times as long in real seconds.
        t += w->time().deltaTime();
    }
    setEnabled(false);
}

void CharacterChainHit::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject ||
        collision.gameObject->layer() != static_cast<int>(GameConstant::eLayer::SubCharacter))
        return;
    engine::Rigidbody* own = _rigidbody.get();
    if (!own) return;
    const engine::Vec3 velocity = own->velocity();
    // The setting is compared with the squared speed, so a value of 4 lets through speeds of 2 and
    // above.
    if (glm::dot(velocity, velocity) < GameConstant::SettingsOrDefault().ChainHitThreadhold) return;
    SubCharacter* other = collision.gameObject->GetComponentInParent<SubCharacter>();
    CharacterRagdollAnimatorController* body = other ? other->GetRagController() : nullptr;
    if (!body) return;
    Vibration::Heavy();
    other->SetCause("chain");
    body->SetRagdollEnable(true);
    Kelvo::Co::Run(ImpactPush::AddForceDelayed(velocity * 0.1f, collision.rigidbody));
}
