#pragma once
// A burst of confetti for a cleared level.
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/animation/ParticleSystem.h"
#include "framework/Routine.h"

class Item_Confetti : public engine::Component {
public:
    static constexpr const char* kPoolName = "Item_Confetti";
    // Where the burst starts from the game camera: ahead of it and below its eye line.
    static constexpr float kDistance = 9.0f;
    static constexpr float kBelow = 1.0f;

    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::SceneObject> _gameobject;

    const char* typeName() const override { return "Item_Confetti"; }

    void Play();
    // Play, then after a second stop emitting.
    Kelvo::Routine PlayWhileEnd();
    void Stop(bool is_clear);
};
