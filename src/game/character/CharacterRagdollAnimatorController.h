#pragma once
// A character body: a pooled jointed figure that plays named motions through
// its animation state machine until something knocks it over, then falls as
// a physical ragdoll. Every person on screen wears one, in one of three roles
// (thrower, supporter, stage character).
#include <functional>
#include <optional>
#include <vector>

#include "data/GameConstant.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class Ragdoll;
class Rigidbody;
}  // namespace engine
class CharacterChainHit;
class SubCharacter;

class CharacterRagdollAnimatorController : public engine::Component {
public:
    using eCharacterMotion = GameConstant::eCharacterMotion;
    // The tint material every body part carries.
    static constexpr const char* kTintMaterial = "characterskin_00";

    engine::Ref<engine::Animator> _animator;
    // The paint target: the face, where a pie lands.
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::Rigidbody> _main_rigidbody;
    engine::Ref<engine::SceneObject> _right_hand_transform;

    const char* typeName() const override { return "CharacterRagdollAnimatorController"; }
    void Awake() override;
    void OnDestroy() override;

    void SetRagdollEnable(bool is_ragdoll);
    void PlayMotion(eCharacterMotion motion, bool force_play_motion);
    void ChangeVelocity(const engine::Vec3& velocity);
    bool IsDied() const;

    void SetupPlayable(engine::SceneObject* parent, int layer);
    void SetupSub(engine::SceneObject* parent, int layer, std::function<void()> on_died_action,
                  SubCharacter* owner, bool is_tinted);
    void SetupUI(engine::SceneObject* parent, const engine::Vec3& local_position,
                 const engine::Vec3& local_euler, const engine::Vec3& local_scale, int layer);
    void SetColorDark(bool is_dark);
    int GetResourceId() const;
    engine::MeshRenderer* GetRenderer() const { return _renderer.get(); }
    engine::Transform* GetRightHandTransform() const;

    Kelvo::Routine PlayThrow();
    Kelvo::Routine PlayPassThrow();
    void OnThrowTiming() { _is_throwing = false; }

    // The stage character wearing this body, also after it has fallen off its node.
    SubCharacter* owner() const { return _owner.get(); }
    const std::vector<engine::Ref<engine::Rigidbody>>& ragdollBodies() const { return _ragdoll_bodies; }
    bool isThrowing() const { return _is_throwing; }
    // Still in the moment after a fall in which a part can knock over a standing character.
    bool IsChainHitting() const;
    // The resource id in a body name: "Skin_07(Clone)" gives 7; 1 when it does not read.
    static int ResourceIdFromName(const std::string& name);

private:
    void Gather();
    void SetTint(const engine::Vec4& color);
    void ResetPose();
    Kelvo::Routine _PlayThrowMotion(eCharacterMotion motion);
    Kelvo::Routine _LayerWeightSmoothUpDown(int layer, float weight, float duration);

    engine::Ref<engine::Ragdoll> _ragdoll;
    std::vector<engine::Ref<engine::Rigidbody>> _ragdoll_bodies;
    std::vector<engine::Ref<engine::Collider>> _ragdoll_collideres;
    std::vector<engine::Ref<CharacterChainHit>> _chain_hitters;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::optional<std::vector<engine::Vec4>> _default_material_color;
    // The standing pose of every node, to stand up in after a fall.
    struct Rest {
        engine::Ref<engine::SceneObject> node;
        engine::Vec3 position;
        engine::Quat rotation;
    };
    std::vector<Rest> _rest_pose;
    std::function<void()> _on_died;
    engine::Ref<SubCharacter> _owner;
    Kelvo::Routine _swell;
    int _throw_event = -1;
    bool _is_throwing = false;
    bool _gathered = false;
};
