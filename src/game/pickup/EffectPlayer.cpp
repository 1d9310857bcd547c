/*
 * Plays one pooled effect: an instance is rented by number, placed, shown while its particles,
 * animation or tweens run, then given back. Play starts a routine for each kind of content found,
 * and a follower keeps the instance on its target until the shared count of running routines falls
 * to zero. The player has to be owned by a shared_ptr, because Play and Stop hand a strong
 * reference to their coroutines. Stop only ends the content; the running Play is what returns the
 * instance.
 */
#include "game/pickup/EffectPlayer.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/KeyframePlayer.h"
#include "engine/animation/ParticleSystem.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"

using Kelvo::Co;
using Kelvo::eCoType;
using Kelvo::Routine;

const engine::Vec3 EffectPlayer::_LOCAL_SCALE_ONE{1.0f, 1.0f, 1.0f};
const engine::Vec3 EffectPlayer::_LOCAL_POSITION_ZERO{0.0f, 0.0f, 0.0f};

// Pads to at least three digits: 7 gives "Eff007" and 1234 gives "Eff1234". The longest int,
// -2147483648, takes 15 bytes with its terminator, so the buffer holds any id.
std::string EffectPlayer::TemplateName(int effect_id) {
    char name[16];
    std::snprintf(name, sizeof name, "Eff%03d", effect_id);
    return name;
}

std::shared_ptr<EffectPlayer> EffectPlayer::Create(int effect_id, engine::Transform* parent,
                                                   std::optional<engine::Vec3> position, bool is_child,
                                                   bool is_stay_world_scale) {
    auto player = std::make_shared<EffectPlayer>(effect_id, parent, position, is_child, is_stay_world_scale);
    if (player->isPlayable()) return player;
    player->_ReturnInstance();  // an instance with nothing to play stays in the pool
    return nullptr;
}

EffectPlayer::EffectPlayer(int effect_id, engine::Transform* parent, std::optional<engine::Vec3> position,
                           bool is_child, bool is_stay_world_scale)
    : _effect_id(effect_id) {
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    engine::SceneObject* instance = pack ? pack->Rent<engine::SceneObject>(TemplateName(effect_id)) : nullptr;
    if (!instance) {
        engine::Log::Warning("effect ", TemplateName(effect_id),
                             " is not in the resource pool; nothing plays");
        return;
    }
    _transform = instance;
    // Shown only while it plays.
    instance->SetActive(false);
    _particle = instance->GetComponentInChildren<engine::ParticleSystem>(true);
    _animation = instance->GetComponentInChildren<engine::KeyframePlayer>(true);
    // Tweens are a fallback: when the instance has particles or an animation, its tweens are not
    // gathered, and this player neither starts, waits for nor pauses them.
    if (!_particle && !_animation) {
        std::vector<Kelvo::Tween*> found;
        instance->GetComponentsInChildren<Kelvo::Tween>(found, true);
        for (Kelvo::Tween* tween : found) _tweens.emplace_back(tween);
    }
    _local_position = position.value_or(_LOCAL_POSITION_ZERO);

    engine::Transform& node = instance->transform();
    if (is_child) {
        node.SetParent(parent, is_stay_world_scale);
    } else {
        // Standing in the world, so the local position is a world position.
        node.SetParent(nullptr, true);
        if (parent) _follow_target = &parent->sceneObject();
    }
    // A follow target exists only for a non-child with a parent. The offset is added in world
    // space, without the target's rotation or scale: a target at (2,0,0) and an offset of (0,1,0)
    // give (2,1,0). A child takes the offset in its parent's space instead.
    if (engine::Transform* target = followTarget())
        node.setPosition(target->position() + _local_position);
    else
        node.setLocalPosition(_local_position);
    node.setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!is_stay_world_scale) node.setLocalScale(_LOCAL_SCALE_ONE);

    if (!isPlayable())
        engine::Log::Warning("effect ", TemplateName(effect_id), " has no particles, animation or tweens");
}

// Turns false for good once _ReturnInstance has dropped the instance, so a player serves for one
// run; playing the effect again takes a new Create.
bool EffectPlayer::isPlayable() const {
    return _transform && (_particle || _animation || !_tweens.empty());
}

bool EffectPlayer::isPlaying() const {
    return _is_playing;
}

// One repeating piece is enough, since a play lasts as long as its longest routine.
bool EffectPlayer::isLooping() const {
    if (engine::ParticleSystem* p = _particle.get(); p && p->looping) return true;
    if (engine::KeyframePlayer* a = _animation.get(); a && a->looping()) return true;
    for (const auto& ref : _tweens)
        if (Kelvo::Tween* t = ref.get(); t && t->_play_type != Kelvo::Tween::ePlayType::PlayOnce) return true;
    return false;
}

engine::Transform* EffectPlayer::transform() const {
    engine::SceneObject* object = _transform.get();
    return object ? &object->transform() : nullptr;
}

engine::Transform* EffectPlayer::followTarget() const {
    engine::SceneObject* object = _follow_target.get();
    return object ? &object->transform() : nullptr;
}

// The offset given at construction stays in force, so a new target is followed at the same
// distance. With null, or once the target is gone, the instance stays where it last was.
void EffectPlayer::followTarget(engine::Transform* target) {
    _follow_target = target ? &target->sceneObject() : nullptr;
}

Routine EffectPlayer::Play() {
    // The lock fails when no shared_ptr owns the player. The coroutine needs that ownership
    // because a caller may let go of its own pointer right after starting the play, as the coin's
    // pop does.
    std::shared_ptr<EffectPlayer> self = weak_from_this().lock();
    if (!self) {
        engine::Log::Warning("effect ", TemplateName(_effect_id),
                             " played without being held; nothing plays");
        return Kelvo::Done();
    }
    return _Play(std::move(self));
}

Routine EffectPlayer::Stop(bool is_immediately) {
    std::shared_ptr<EffectPlayer> self = weak_from_this().lock();
    if (!self) return Kelvo::Done();
    return _Stop(std::move(self), is_immediately);
}

bool EffectPlayer::_AnyRoutineRuns() const {
    return *_running > 0;
}

namespace {
// Counts a play routine as running from its start until its frame goes,
// whether it ran to its end or was dropped.
struct RunningGuard {
    std::shared_ptr<int> count;
    explicit RunningGuard(std::shared_ptr<int> c) : count(std::move(c)) {}
    ~RunningGuard() { --*count; }
    // A copy would lower the count a second time for one routine, and the follower could end while
    // another still plays.
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
};
}  // namespace

void EffectPlayer::_FollowNow() {
    engine::Transform* node = transform();
    engine::Transform* target = followTarget();
    if (node && target) node->setPosition(target->position() + _local_position);
}

Routine EffectPlayer::_Play(std::shared_ptr<EffectPlayer> self) {
    // A second Play while the first still drives the instance must leave it
    // alone: giving it back here would pull it from under the running one.
    if (!self->isPlayable() || self->_is_playing) co_return;
    self->_is_playing = true;
    engine::SceneObject* instance = self->_transform.get();
    // Has to come before the routines start: the particle and animation loops end as soon as they
    // find their object inactive in the hierarchy.
    instance->SetActive(true);
    if (engine::World* world = engine::World::current())
        world->events().Emit(self->isLooping() ? "effect_loop" : "effect", {{"id", self->_effect_id}});

    self->routineList.clear();
    if (self->_particle) self->_Start(_PlayParticle(self->_running, self->_particle));
    if (self->_animation) self->_Start(_PlayAnimation(self->_running, self->_animation));
    if (!self->_tweens.empty()) self->_Start(_PlayTweens(self->_running, self->_tweens));

    // Started after the content routines have been counted. With the count still at zero the
    // follower would end at its first check, and the instance would go back before anything had
    // played.
    Routine follower = Co::Run(_Follow(self), eCoType::LateFrame);
    // The wait looks at the follower through a plain pointer: g++ 12 destroys a
    // capturing lambda temporary of a co_yield expression twice, and a captured
    // routine handle was released one time too many (a use after free).
    co_yield Kelvo::WaitWhile([f = &follower] { return Co::IsRun(*f, eCoType::LateFrame); },
                              "effect follower");

    // The follower ends only at a count of zero, so no content routine still uses the instance
    // when the pool gets it.
    self->_ReturnInstance();
    self->routineList.clear();
    self->_is_playing = false;
}

// Falls back to hiding the instance when there is no pack or the pack does not take it. The
// references are cleared because the pool may rent the same instance out again, and a late Stop on
// this player must not touch it. A second call finds nothing and does no harm.
void EffectPlayer::_ReturnInstance() {
    if (engine::SceneObject* left = _transform.get()) {
        Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
        if (!pack || !pack->Return(left)) left->SetActive(false);
    }
    _transform = nullptr;
    _particle = nullptr;
    _animation = nullptr;
    _tweens.clear();
}

void EffectPlayer::_Start(Routine routine) {
    ++*_running;
    routineList.push_back(Co::Run(routine));
}

Routine EffectPlayer::_PlayParticle(std::shared_ptr<int> count,
                                    engine::Ref<engine::ParticleSystem> particle) {
    RunningGuard running(count);
    if (engine::ParticleSystem* p = particle.get()) p->Play(true);
    // The reference is read again each frame, as the object can go away during a yield. Hiding the
    // instance or one of its ancestors also ends the wait, even for a looping system.
    while (engine::ParticleSystem* p = particle.get()) {
        if (!p->IsPlaying(true) || !p->sceneObject().activeInHierarchy()) break;
        co_yield nullptr;
    }
}

Routine EffectPlayer::_PlayAnimation(std::shared_ptr<int> count,
                                     engine::Ref<engine::KeyframePlayer> animation) {
    RunningGuard running(count);
    if (engine::KeyframePlayer* a = animation.get()) a->Play();
    while (engine::KeyframePlayer* a = animation.get()) {
        if (!a->isPlaying() || !a->sceneObject().activeInHierarchy()) break;
        co_yield nullptr;
    }
}

Routine EffectPlayer::_PlayTweens(std::shared_ptr<int> count, Kelvo::TweenList tweens) {
    RunningGuard running(count);
    co_yield Kelvo::TweenUtility::PlayWhileEnd(std::move(tweens));
}

// Runs without a target too, since its end is what _Play waits for; _FollowNow then simply moves
// nothing.
Routine EffectPlayer::_Follow(std::shared_ptr<EffectPlayer> self) {
    while (self->_AnyRoutineRuns()) {
        self->_FollowNow();
        co_yield nullptr;
    }
}

Routine EffectPlayer::_Stop(std::shared_ptr<EffectPlayer> self, bool is_immediately) {
    // A gentle stop ends emission and waits for the living particles to run out; an immediate one
    // skips to the clearing below. An animation beside the particles goes on during that wait.
    if (engine::ParticleSystem* p = self->_particle.get(); p && !is_immediately) {
        p->Stop(true, engine::ParticleStopBehavior::StopEmitting);
        while (engine::ParticleSystem* alive = self->_particle.get()) {
            if (!alive->IsPlaying(true)) break;
            co_yield nullptr;
        }
    }
    // Fetched afresh, because _Play may have returned the instance during the wait and emptied the
    // reference.
    if (engine::ParticleSystem* p = self->_particle.get()) {
        p->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        p->Clear(true);
    }
    if (engine::KeyframePlayer* a = self->_animation.get()) a->Stop();
    Kelvo::TweenUtility::Pause(self->_tweens);
    while (self->_AnyRoutineRuns()) co_yield nullptr;
}
