#include "menus/Item_Confetti.h"

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "framework/Co.h"

using Kelvo::Routine;

void Item_Confetti::Play() {
    if (!_gameobject) _gameobject = &sceneObject();
    engine::ParticleSystem* particle = _particle.get();
    if (!particle) return;
    // The burst goes up a little in front of the game camera, wherever the stage is.
    if (engine::Camera* camera = Kelvo::CameraHolder::Find("MainCamera")) {
        const engine::Transform& eye = camera->transform();
        transform().setPosition(eye.position() + eye.forward() * kDistance + engine::Vec3(0.0f, -kBelow, 0.0f));
    }
    _gameobject->SetActive(true);
    particle->Play();
    world().events().Emit("confetti");
}

Routine Item_Confetti::PlayWhileEnd() {
    Play();
    engine::Ref<Item_Confetti> self(this);
    if (engine::ParticleSystem* particle = _particle.get(); particle && particle->IsPlaying())
        co_yield Kelvo::Wait::Seconds(1.0f);
    if (self) self->Stop(false);
}

void Item_Confetti::Stop(bool is_clear) {
    if (!_gameobject) _gameobject = &sceneObject();
    if (engine::ParticleSystem* particle = _particle.get()) particle->Stop();
    if (is_clear) _gameobject->SetActive(false);
}
