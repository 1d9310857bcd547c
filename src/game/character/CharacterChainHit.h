#pragma once
// On every ragdoll part: for half a second after its body falls, a part that
// strikes a standing character hard enough knocks that one over too.
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace engine {
class Rigidbody;
}

class CharacterChainHit : public engine::Component {
public:
    static constexpr float kLiveTime = 0.5f;

    engine::Ref<engine::Rigidbody> _rigidbody;

    const char* typeName() const override { return "CharacterChainHit"; }
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void SetEnabled(bool is_enable);

private:
    Kelvo::Routine _Timer();
    Kelvo::Routine _timer;
};
