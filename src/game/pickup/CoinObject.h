#pragma once
// A coin floating on a stage, collected by a pie that flies through it (a
// collider on the pies' layer).
#include "engine/SceneObject.h"
#include "framework/TweenUtility.h"

class CoinObject : public engine::Component {
public:
    int _gain_coin_num = 2;
    Kelvo::TweenList _tweens;  // every tween under it (gathered from the tree when the template lists none)

    const char* typeName() const override { return "CoinObject"; }
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

// A key floating on a stage; three keys open the chest room.
class KeyObject : public engine::Component {
public:
    Kelvo::TweenList _tweens;

    const char* typeName() const override { return "KeyObject"; }
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
