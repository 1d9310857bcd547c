#pragma once
// A burst of confetti for a cleared level or a prize. The pieces are images on a canvas of
// their own, sorted above the reward screens, so a burst is drawn over the screen that
// celebrates it, never under its dimmed backdrop.
#include <random>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/Routine.h"

class Item_Confetti : public engine::Component {
public:
    static constexpr const char* kPoolName = "Item_Confetti";
    // The burst, in reference pixels of the confetti's canvas (1080 x 1920) about its middle.
    static constexpr float kOriginY = 350.0f;
    static constexpr float kSpeedMin = 700.0f, kSpeedMax = 2300.0f, kLift = 700.0f;
    static constexpr float kGravity = 1400.0f;  // pixels per second per second
    static constexpr float kDrag = 2.2f;        // share of the speed lost per second: paper floats
    static constexpr float kLifeMin = 1.8f, kLifeMax = 2.6f, kFade = 0.5f;

    // A world particle system, when the template has one (none: the pieces are the burst).
    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::SceneObject> _gameobject;

    const char* typeName() const override { return "Item_Confetti"; }

    void Play();
    // Plays the pooled burst, when the pool has one.
    static void PlayPooled();
    // Play, then after a second stop emitting.
    Kelvo::Routine PlayWhileEnd();
    void Stop(bool is_clear);
    // Pieces still in the air (or world particles still alive).
    bool isPlaying() const;
    void Update() override;
    // Moves the pieces on by `dt` seconds of real time (Update does it each frame).
    void Simulate(float dt);

    struct Piece {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Graphic> image;
        float alpha = 1.0f;  // the authored opacity, faded out at the end of the piece's life
        engine::Vec2 position{0.0f};
        engine::Vec2 velocity{0.0f};
        float angle = 0.0f, spin = 0.0f;      // degrees, degrees per second
        float flutter = 0.0f, flutterSpeed = 0.0f;  // the paper turning over, radians
        float scale = 1.0f;
        float age = 0.0f, life = 0.0f;
        bool alive = false;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    void FindPieces();
    void Launch(Piece& piece);
    void Show(Piece& piece) const;

    std::vector<Piece> pieces_;
    bool found_ = false;
    std::mt19937 random_;
    bool seeded_ = false;
};
