#pragma once
// Plays one pooled visual effect ("Eff001", "Eff012", ...) by id: rents the
// instance, places it, plays its particles, key-frame animation or tweens,
// and gives it back to the pool when it has finished or been stopped.
//
//     auto effect = EffectPlayer::Create(eEffect::O_NormalHit, nullptr, hit_point);
//     if (effect) Kelvo::Co::Run(effect->Play());
//
// A player is held by shared pointer; its routines keep it alive while they run.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"
#include "framework/TweenUtility.h"

namespace engine {
class KeyframePlayer;
class ParticleSystem;
}  // namespace engine

enum class eEffect : int32_t {
    None = 0,
    L_Music = 1,
    L_Talk_Right = 2,
    O_Exclamation = 3,
    L_Heart = 4,
    L_Sweat_Right = 5,
    L_PhoneBell = 6,
    O_SpecialHit = 11,
    O_NormalHit = 12,
    O_SmallHit = 13,
    O_CoinGet = 21,  // the pop of a collected coin
    O_KeyGet = 22,   // the pop of a collected key
    L_Talk_Left = 102,
    L_Sweat_Left = 105,
};

class EffectPlayer : public std::enable_shared_from_this<EffectPlayer> {
public:
    static constexpr const char* _PREFIX = "Eff{0:000}";
    static const engine::Vec3 _LOCAL_SCALE_ONE;
    static const engine::Vec3 _LOCAL_POSITION_ZERO;

    // "Eff" and the id in three digits.
    static std::string TemplateName(int effect_id);

    // None when the pool has no such effect or the instance has nothing to play.
    // With `is_child` the effect hangs under `parent` (keeping its world pose when
    // `is_stay_world_scale`); otherwise it stands in the world and follows `parent`,
    // if given, at `position` from it.
    static std::shared_ptr<EffectPlayer> Create(int effect_id, engine::Transform* parent = nullptr,
                                                std::optional<engine::Vec3> position = std::nullopt,
                                                bool is_child = false, bool is_stay_world_scale = false);
    static std::shared_ptr<EffectPlayer> Create(eEffect effect_id, engine::Transform* parent = nullptr,
                                                std::optional<engine::Vec3> position = std::nullopt,
                                                bool is_child = false, bool is_stay_world_scale = false) {
        return Create(static_cast<int>(effect_id), parent, position, is_child, is_stay_world_scale);
    }

    EffectPlayer(int effect_id, engine::Transform* parent, std::optional<engine::Vec3> position,
                 bool is_child, bool is_stay_world_scale);
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    // Plays to the end (a looping effect until stopped), then returns the
    // instance to the pool. Playing an effect that is already playing does nothing.
    Kelvo::Routine Play();
    // Not immediately: particles stop emitting and those alive finish first.
    // Ends when the play routines have ended.
    Kelvo::Routine Stop(bool is_immediately);

    bool isPlayable() const;
    bool isPlaying() const;
    // Whether the instance plays on until stopped.
    bool isLooping() const;
    int effectId() const { return _effect_id; }

    engine::Transform* transform() const;
    engine::ParticleSystem* particle() const { return _particle.get(); }
    engine::KeyframePlayer* animation() const { return _animation.get(); }
    const Kelvo::TweenList& tweens() const { return _tweens; }
    engine::Transform* followTarget() const;
    void followTarget(engine::Transform* target);
    const engine::Vec3& localPosition() const { return _local_position; }
    void localPosition(const engine::Vec3& position) { _local_position = position; }

private:
    static Kelvo::Routine _Play(std::shared_ptr<EffectPlayer> self);
    static Kelvo::Routine _Stop(std::shared_ptr<EffectPlayer> self, bool is_immediately);
    static Kelvo::Routine _PlayParticle(std::shared_ptr<int> running,
                                        engine::Ref<engine::ParticleSystem> particle);
    static Kelvo::Routine _PlayAnimation(std::shared_ptr<int> running,
                                         engine::Ref<engine::KeyframePlayer> animation);
    static Kelvo::Routine _PlayTweens(std::shared_ptr<int> running, Kelvo::TweenList tweens);
    void _Start(Kelvo::Routine routine);
    static Kelvo::Routine _Follow(std::shared_ptr<EffectPlayer> self);
    void _FollowNow();
    void _ReturnInstance();
    bool _AnyRoutineRuns() const;

    int _effect_id = 0;
    engine::Ref<engine::SceneObject> _transform;
    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::KeyframePlayer> _animation;
    Kelvo::TweenList _tweens;
    engine::Ref<engine::SceneObject> _follow_target;
    engine::Vec3 _local_position{0.0f};
    std::vector<Kelvo::Routine> routineList;
    bool _is_playing = false;
    // Play routines not yet ended. Shared with them rather than the player
    // itself, so the player holding their handles makes no ownership cycle.
    std::shared_ptr<int> _running = std::make_shared<int>(0);
};
