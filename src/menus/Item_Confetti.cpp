#include "menus/Item_Confetti.h"

#include "engine/World.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"

using Kelvo::Routine;

void Item_Confetti::Play() {
    if (!_gameobject) _gameobject = &sceneObject();
    engine::ParticleSystem* particle = _particle.get();
    if (!particle) return;
    _gameobject->SetActive(true);
    particle->Play();
    world().events().Emit("confetti");
}

void Item_Confetti::PlayPooled() {
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance())
        if (Item_Confetti* confetti = pack->Rent<Item_Confetti>(kPoolName)) confetti->Play();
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
