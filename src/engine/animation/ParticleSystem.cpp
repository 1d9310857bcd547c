/*
 * Simulates particles on the CPU and builds the quads to draw them. Update starts a pending play
 * and hands the frame time to Simulate, which moves the living particles, drops the expired ones
 * and then emits what the bursts and the rate call for in that step. Emit applies the particle
 * limit and Spawn fills in each new particle. The random values come from one generator per
 * system, so the order and number of draws decide what a given seed shows.
 */
#include "engine/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"

namespace engine {

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    // Without children there is no lookup, so f runs on this system even while it is inactive.
    if (!withChildren) {
        f(*this);
        return;
    }
    // Inactive systems never update, so they are left out: they would play forever.
    std::vector<ParticleSystem*> systems;
    sceneObject().GetComponentsInChildren<ParticleSystem>(systems);
    for (ParticleSystem* system : systems) f(*system);
}

void ParticleSystem::OnEnable() {
    // Started on the first frame rather than here, so a system built in code
    // has its fields set before its first burst goes out.
    awakePlay_ = playOnAwake;
}

void ParticleSystem::OnDisable() {
    // A pooled effect that goes back to the pool must not come out with last time's particles.
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    if (awakePlay_) {
        awakePlay_ = false;
        // Only this system is started: those below it have their own playOnAwake and their own
        // first frame.
        if (playOnAwake) Play(false);
    }
    if (!emitting_ && particles_.empty()) return;
    const Time& time = world().time();
    Simulate(unscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        s.awakePlay_ = false;
        // A second Play while emitting changes nothing. After a Stop it starts a new cycle and
        // leaves the particles still alive where they are.
        if (s.emitting_) return;
        // Seeding again on each start makes a fixed randomSeed repeat the same draws every time.
        if (s.randomSeed != 0)
            s.random_.seed(s.randomSeed);
        else
            s.random_.seed(static_cast<std::mt19937::result_type>(s.world().random()()));
        s.seeded_ = true;
        s.emitting_ = true;
        // The delay runs on the same clock as the cycle: a startDelay of 0.5 starts it at -0.5,
        // and emission begins once it reaches 0.
        s.cycleTime_ = -std::max(0.0f, s.startDelay);
        s.cycleStart_ = true;
        s.rateCarry_ = 0.0;
        // Bursts at the start of the cycle go out at once, so a hit splats on the frame it lands.
        if (s.startDelay <= 0.0f) s.Simulate(0.0f);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        // Also cancels a start still waiting for the first frame, which would otherwise undo this
        // Stop.
        s.awakePlay_ = false;
        s.emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::isPlaying(bool withChildren) const {
    if (emitting_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    std::vector<ParticleSystem*> systems;
    sceneObject().GetComponentsInChildren<ParticleSystem>(systems);
    for (const ParticleSystem* system : systems)
        if (system->emitting_ || !system->particles_.empty()) return true;
    return false;
}

float ParticleSystem::Draw(const FloatRange& range) {
    // A range without width returns its minimum and uses up no random number, so widening one
    // range shifts the draws that follow it for the same seed.
    if (range.max <= range.min) return range.min;
    return std::uniform_real_distribution<float>(range.min, range.max)(random_);
}

// Draws points in the surrounding cube until one falls inside the sphere. About 52 in 100 do, so
// it takes two tries or fewer on average, but the number of draws varies.
Vec3 ParticleSystem::InsideUnitSphere() {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (;;) {
        const Vec3 p(unit(random_), unit(random_), unit(random_));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

void ParticleSystem::Emit(int count) {
    // Emit may be called before any Play, when the generator has no seed of its own yet.
    if (!seeded_) {
        random_.seed(randomSeed != 0 ? randomSeed
                                     : static_cast<std::mt19937::result_type>(world().random()()));
        seeded_ = true;
    }
    // Particles over the limit are dropped, not kept for later: with 250 alive and a limit of 256,
    // Emit(10) adds 6.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Vec3 direction;
    switch (shape) {
        case ParticleShape::Point:
            direction = kUp;
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            Vec3 p = InsideUnitSphere();
            const float length = glm::length(p);
            // Only the direction of the point is kept, so radius puts the particle on a shell and
            // not inside the volume. A point too near the centre has no usable direction and goes
            // up.
            direction = length > 1e-4f ? p / length : kUp;
            if (shape == ParticleShape::Hemisphere) direction.y = std::abs(direction.y);
            break;
        }
        case ParticleShape::Cone: {
            // Uniform over the cap of the cone around +y.
            const float cosMax = std::cos(glm::radians(std::clamp(angle, 0.0f, 180.0f)));
            // Equal steps of the cosine cover equal areas of a sphere, so the cosine is drawn and
            // not the angle, which would crowd particles at the axis. An angle of 60 draws from
            // 0.5 to 1.
            const float cosTheta = std::uniform_real_distribution<float>(cosMax, 1.0f)(random_);
            const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            const float phi = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(random_);
            direction = Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
            break;
        }
    }
    Particle p;
    // The lower bound matters because UpdateLooks divides by the lifetime.
    p.lifetime = std::max(1e-3f, Draw(lifetime));
    const Vec3 localPosition = direction * radius;
    const Vec3 localVelocity = direction * Draw(speed);
    // World-space particles are converted once, at birth, and stay behind when the object moves.
    // Local ones follow it, since WorldPosition converts them at drawing time.
    if (worldSpace) {
        p.position = transform().TransformPoint(localPosition);
        p.velocity = transform().TransformDirection(localVelocity);
    } else {
        p.position = localPosition;
        p.velocity = localVelocity;
    }
    p.startSize = Draw(size);
    p.rotation = Draw(startRotation);
    p.spin = Draw(spin);
    if (!colors.empty()) {
        const size_t pick =
            colors.size() == 1 ? 0 : std::uniform_int_distribution<size_t>(0, colors.size() - 1)(random_);
        p.startColor = colors[pick];
    }
    // A newborn particle may be drawn before its first step, so its size and colour have to be set
    // here.
    UpdateLooks(p);
    particles_.push_back(p);
}

void ParticleSystem::UpdateLooks(Particle& p) const {
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = p.startSize * (sizeOverLife.empty() ? 1.0f : sizeOverLife.Sample(life).x);
    p.color = colorOverLife.empty() ? p.startColor : p.startColor * colorOverLife.Sample(life);
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(0.0f, dt);
    // Particles alive before this step move first; the ones born in it start fresh.
    if (dt > 0.0f) {
        const Vec3 pull = Vec3(0.0f, -9.81f * gravity, 0.0f);
        // Local velocities need the pull in local axes, so that gravity still points down in the
        // world when the object is turned.
        const Vec3 localPull = worldSpace ? pull : transform().InverseTransformDirection(pull);
        // Drag 2 over a step of 0.1 keeps 0.8 of the velocity. The clamp makes a long step stop a
        // particle instead of reversing it.
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        for (Particle& p : particles_) {
            p.age += dt;
            p.velocity = (p.velocity + localPull * dt) * keep;
            p.position += p.velocity * dt;
            p.rotation += p.spin * dt;
            UpdateLooks(p);
        }
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    // After a stop the particles above still age and move; only the emission below ends.
    if (!emitting_) return;

    const double before = cycleTime_;
    cycleTime_ += dt;
    if (cycleTime_ < 0.0) return;  // still in the start delay
    const double cycle = std::max(1e-3f, duration);
    // Emission of this step, cycle by cycle (a long frame of a looping system can cross the end).
    double from = std::max(0.0, before);
    double to = cycleTime_;
    for (int guard = 0; guard < 8; ++guard) {
        const double end = std::min(to, cycle);
        // A burst counts when it lies after from and up to end, so one on the border of two steps
        // goes out once: at 0.5 it fires in the step 0.4 to 0.5, not in 0.5 to 0.6. At the cycle's
        // start from itself counts too, or bursts at 0 would be lost.
        for (const ParticleBurst& burst : bursts)
            if ((cycleStart_ ? burst.time >= from : burst.time > from) && burst.time <= end)
                Emit(burst.count);
        cycleStart_ = false;
        rateCarry_ += rate * (end - from);
        // The fraction is carried to the next step. At rate 30 and steps of 0.02 the first gives
        // 0.6 and emits none; the second reaches 1.2, emits one and keeps 0.2.
        const int count = static_cast<int>(rateCarry_);
        rateCarry_ -= count;
        Emit(count);
        if (to < cycle) break;
        if (!looping) {
            emitting_ = false;
            return;
        }
        // Next cycle.
        to -= cycle;
        from = 0.0;
        cycleStart_ = true;
        cycleTime_ = to;
        // The step ended exactly on the border. cycleStart_ stays set, so the bursts at 0 go out
        // with the next step.
        if (to <= 0.0) break;
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return worldSpace ? particle.position : transform().TransformPoint(particle.position);
}

void ParticleSystem::SetSizeOverLife(const std::vector<Vec2>& keys) {
    sizeOverLife = FloatTrack();
    for (const Vec2& key : keys) sizeOverLife.Add(std::clamp(key.x, 0.0f, 1.0f), glm::vec1(key.y));
    sizeOverLife.Finish(Interpolation::Smooth, false, 1.0f);
}

void ParticleSystem::SetColorOverLife(const std::vector<ParticleColorKey>& keys) {
    colorOverLife = Vec4Track();
    for (const ParticleColorKey& key : keys) colorOverLife.Add(std::clamp(key.time, 0.0f, 1.0f), key.color);
    colorOverLife.Finish(Interpolation::Smooth, false, 1.0f);
}

void ParticleSystem::FinishCurves() {
    sizeOverLife.Finish(Interpolation::Smooth, false, 1.0f);
    colorOverLife.Finish(Interpolation::Smooth, false, 1.0f);
}

void BuildParticleQuads(const ParticleSystem& system, const Quat& cameraRotation,
                        std::vector<ParticleQuad>& out) {
    // World-space particles ignore the object's scale, as their positions no longer depend on it.
    const Vec3 scale = system.worldSpace ? Vec3(1.0f) : system.transform().lossyScale();
    for (const Particle& p : system.particles()) {
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        // The roll is applied first, about the quad's own forward axis, and the camera's rotation
        // after it, so rolling never tilts the quad away from the view.
        const Quat facing = cameraRotation * glm::angleAxis(glm::radians(p.rotation), kForward);
        Mat4 model = glm::translate(Mat4(1.0f), system.WorldPosition(p)) * glm::mat4_cast(facing);
        // The largest axis is used for all three, so the quad stays square: a scale of (1, 2, 1)
        // doubles it.
        model = glm::scale(model, Vec3(p.size * std::max({scale.x, scale.y, scale.z})));
        out.push_back({model, p.color});
    }
}

}  // namespace engine
