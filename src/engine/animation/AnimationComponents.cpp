/*
 * Binds the authored names of the animation components to their C++ members. One call registers
 * Animator, KeyframePlayer and ParticleSystem, together with the enums and small structs their
 * fields are made of. Most fields are plain member pointers; two particle curves go through setter
 * functions instead. The strings are independent of the member names, so a member can be renamed
 * freely, while changing a string changes what authored data has to say.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/animation/KeyframePlayer.h"
#include "engine/animation/ParticleSystem.h"

namespace engine {

void RegisterAnimationComponents() {
    // Only the authored settings are listed. Layers, handlers and the loaded controller are
    // runtime state that Animator builds itself from controllerPath.
    ComponentRegistry::Register<Animator>("Animator", [](Fields<Animator>& f) {
        f.Field("controller", &Animator::controllerPath);
        f.Field("speed", &Animator::speed);
        f.Field("unscaledTime", &Animator::unscaledTime);
    });

    // These strings are the authored spellings for the wrapMode field below; a new enum value
    // needs an entry here to have one.
    ComponentRegistry::RegisterEnum<KeyframeWrap>(
        {{"Clip", KeyframeWrap::Clip}, {"Once", KeyframeWrap::Once}, {"Loop", KeyframeWrap::Loop}});
    ComponentRegistry::Register<KeyframePlayer>("KeyframePlayer", [](Fields<KeyframePlayer>& f) {
        f.Field("clip", &KeyframePlayer::clipPath);
        f.Field("playAutomatically", &KeyframePlayer::playAutomatically);
        f.Field("wrapMode", &KeyframePlayer::wrapMode);
        f.Field("speed", &KeyframePlayer::speed);
        f.Field("unscaledTime", &KeyframePlayer::unscaledTime);
    });

    // Element type of the `bursts` list. Registering the struct gives its members names of their
    // own inside each list entry.
    ComponentRegistry::RegisterStruct<ParticleBurst>([](Fields<ParticleBurst>& f) {
        f.Field("time", &ParticleBurst::time);
        f.Field("count", &ParticleBurst::count);
    });
    ComponentRegistry::RegisterStruct<FloatRange>([](Fields<FloatRange>& f) {
        f.Field("min", &FloatRange::min);
        f.Field("max", &FloatRange::max);
    });
    // Element type of the colorOverLife list, whose setter receives the keys as a vector.
    ComponentRegistry::RegisterStruct<ParticleColorKey>([](Fields<ParticleColorKey>& f) {
        f.Field("time", &ParticleColorKey::time);
        f.Field("color", &ParticleColorKey::color);
    });
    // Authored spellings for the `shape` field of ParticleSystem.
    ComponentRegistry::RegisterEnum<ParticleShape>({{"Point", ParticleShape::Point},
                                                    {"Sphere", ParticleShape::Sphere},
                                                    {"Hemisphere", ParticleShape::Hemisphere},
                                                    {"Cone", ParticleShape::Cone}});
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem", [](Fields<ParticleSystem>& f) {
        f.Field("duration", &ParticleSystem::duration);
        f.Field("looping", &ParticleSystem::looping);
        f.Field("playOnAwake", &ParticleSystem::playOnAwake);
        f.Field("startDelay", &ParticleSystem::startDelay);
        f.Field("maxParticles", &ParticleSystem::maxParticles);
        f.Field("rate", &ParticleSystem::rate);
        f.Field("bursts", &ParticleSystem::bursts);
        f.Field("lifetime", &ParticleSystem::lifetime);
        f.Field("speed", &ParticleSystem::speed);
        f.Field("size", &ParticleSystem::size);
        f.Field("startRotation", &ParticleSystem::startRotation);
        f.Field("spin", &ParticleSystem::spin);
        f.Field("colors", &ParticleSystem::colors);
        f.Field("gravity", &ParticleSystem::gravity);
        f.Field("drag", &ParticleSystem::drag);
        f.Field("shape", &ParticleSystem::shape);
        f.Field("radius", &ParticleSystem::radius);
        f.Field("angle", &ParticleSystem::angle);
        f.Field("worldSpace", &ParticleSystem::worldSpace);
        f.Field("unscaledTime", &ParticleSystem::unscaledTime);
        f.Field("randomSeed", &ParticleSystem::randomSeed);
        // Takes the whole key list at once and hands it to the component's own method, rather than
        // writing a member directly as the fields above do.
        f.Setter<std::vector<Vec2>>("sizeOverLife", [](ParticleSystem& p, const std::vector<Vec2>& keys) {
            p.SetSizeOverLife(keys);
        });
        f.Setter<std::vector<ParticleColorKey>>(
            "colorOverLife",
            [](ParticleSystem& p, const std::vector<ParticleColorKey>& keys) { p.SetColorOverLife(keys); });
    });
}

}  // namespace engine
