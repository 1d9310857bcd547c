#pragma once
// CPU particles: bursts and a steady rate, each particle with its own
// lifetime, speed, size and colour over its life, pulled by gravity. The
// renderer draws them as camera-facing quads from particles().
//
// Random draws come from the system's own generator, seeded from the world's
// when it starts playing (or from `randomSeed`), so a run with the same seed
// shows the same splats.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/animation/KeyTrack.h"

namespace engine {

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 0;
};

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct ParticleColorKey {
    float time = 0.0f;  // 0 at birth, 1 at death
    Vec4 color{1.0f};
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vec3 position{0.0f};  // world space, or the system's local space when not worldSpace
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;      // current size (world units, quad edge)
    float rotation = 0.0f;  // degrees about the view axis
    float spin = 0.0f;      // degrees per second
    Vec4 startColor{1.0f};
    Vec4 color{1.0f};  // current colour, alpha included
};

class ParticleSystem : public Component {
public:
    // Authored.
    float duration = 1.0f;  // emission time of one cycle
    bool looping = false;
    bool playOnAwake = true;  // starts on its first frame after becoming active
    float startDelay = 0.0f;
    int maxParticles = 256;
    float rate = 0.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    FloatRange lifetime{1.0f, 1.0f};
    FloatRange speed{1.0f, 1.0f};
    FloatRange size{0.1f, 0.1f};
    FloatRange startRotation{0.0f, 0.0f};
    FloatRange spin{0.0f, 0.0f};
    std::vector<Vec4> colors{Vec4(1.0f)};  // each particle starts with one of these
    float gravity = 0.0f;                  // multiple of 9.81 downwards
    float drag = 0.0f;                     // fraction of speed lost per second
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.0f;  // particles start this far out along their direction
    float angle = 25.0f;  // cone half-angle in degrees, around the object's +y
    bool worldSpace = true;
    bool unscaledTime = false;
    uint32_t randomSeed = 0;  // 0: drawn from the world's generator on each Play
    // Multipliers over the particle's life (0 at birth, 1 at death); empty: constant.
    FloatTrack sizeOverLife;
    Vec4Track colorOverLife;

    const char* typeName() const override { return "ParticleSystem"; }
    int executionOrder() const override { return 110; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts a cycle from the beginning unless already emitting; with children,
    // the systems below it as well.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Still emitting or with particles alive (in a child, too, withChildren).
    bool isPlaying(bool withChildren = true) const;
    bool isEmitting() const { return emitting_; }
    // Emits now, whether playing or not.
    void Emit(int count);
    // Moves the particles on by `dt` seconds (Update does it with the frame time).
    void Simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }
    // Where to draw a particle.
    Vec3 WorldPosition(const Particle& particle) const;

    // Call after changing the curves by hand (the setters below do it).
    void FinishCurves();
    // Size multiplier keys (life, multiplier) and colour keys over life.
    void SetSizeOverLife(const std::vector<Vec2>& keys);
    void SetColorOverLife(const std::vector<ParticleColorKey>& keys);

private:
    template <typename F>
    void ForEach(bool withChildren, F&& f);
    float Draw(const FloatRange& range);
    Vec3 InsideUnitSphere();
    void Spawn();
    void UpdateLooks(Particle& p) const;

    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool emitting_ = false;
    bool awakePlay_ = false;  // playOnAwake is due on the next frame
    bool seeded_ = false;
    double cycleTime_ = 0.0;  // seconds into the current cycle (negative during the start delay)
    bool cycleStart_ = true;  // bursts at time 0 still to go
    double rateCarry_ = 0.0;
};

// One particle as the renderer draws it: the unit quad (facing -z) placed,
// turned to face the camera, rolled and sized, in the particle's colour.
struct ParticleQuad {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
};
// Appends the quads of the system's live particles for a camera with this world rotation.
void BuildParticleQuads(const ParticleSystem& system, const Quat& cameraRotation,
                        std::vector<ParticleQuad>& out);

}  // namespace engine
