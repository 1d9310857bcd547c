#pragma once

namespace engine {

// Registers Animator, KeyframePlayer and ParticleSystem with their template fields.
// Called by RegisterEngineComponents.
void RegisterAnimationComponents();

}  // namespace engine
