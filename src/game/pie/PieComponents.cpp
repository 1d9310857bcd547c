/*
 * Tells the component registry which names stand for which enum values, struct members and
 * component fields, so that templates can fill these types in. One public call registers the level
 * and camera sets, then the characters, then the curve, the flying pie, its skin and its cream
 * pieces. Most entries bind a name straight to a member; the curve keys and the decal colour go
 * through setters because the stored member has another type than the data. State that belongs to
 * a running throw is left out and starts from the member defaults.
 */
#include "game/pie/PieComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/animation/KeyframePlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/TweenController.h"
#include "game/camera/CameraComponents.h"
#include "game/character/CharacterChainHit.h"
#include "game/character/CharacterDropShadow.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/character/CharacterSkinedMeshSync.h"
#include "game/character/PlayableCharacter.h"
#include "game/character/SubCharacter.h"
#include "game/level/LevelComponents.h"
#include "game/pie/BallBullet.h"
#include "game/pie/BallController.h"
#include "game/pie/BallCurveLine.h"
#include "game/pie/BallSkin.h"

namespace {

void RegisterCharacterComponents() {
    using engine::ComponentRegistry;
    using engine::Fields;
    using eMotion = GameConstant::eCharacterMotion;
    // Templates refer to a motion by these strings, so changing one here leaves data written with
    // the old name without a match. A motion added to the enum needs its own entry before data can
    // name it.
    ComponentRegistry::RegisterEnum<eMotion>({{"ThrowWait", eMotion::ThrowWait},
                                              {"Throw", eMotion::Throw},
                                              {"Dance00", eMotion::Dance00},
                                              {"Dance01", eMotion::Dance01},
                                              {"Idle", eMotion::Idle},
                                              {"Talk00", eMotion::Talk00},
                                              {"LookRight", eMotion::LookRight},
                                              {"LookLeft", eMotion::LookLeft},
                                              {"Run00", eMotion::Run00},
                                              {"Walk00", eMotion::Walk00},
                                              {"Pass", eMotion::Pass},
                                              {"PassWait", eMotion::PassWait},
                                              {"Sorry", eMotion::Sorry},
                                              {"LookAround", eMotion::LookAround}});
    // The member pointers are checked by the compiler, but the quoted names are not: a misspelt
    // name still builds and simply fails to match the data.
    ComponentRegistry::Register<CharacterRagdollAnimatorController>(
        "CharacterRagdollAnimatorController", [](Fields<CharacterRagdollAnimatorController>& f) {
            f.Field("_animator", &CharacterRagdollAnimatorController::_animator);
            f.Field("_renderer", &CharacterRagdollAnimatorController::_renderer);
            f.Field("_main_rigidbody", &CharacterRagdollAnimatorController::_main_rigidbody);
            f.Field("_right_hand_transform", &CharacterRagdollAnimatorController::_right_hand_transform);
        });
    ComponentRegistry::Register<CharacterChainHit>("CharacterChainHit", [](Fields<CharacterChainHit>& f) {
        f.Field("_rigidbody", &CharacterChainHit::_rigidbody);
    });
    ComponentRegistry::Register<CharacterDropShadow>(
        "CharacterDropShadow", [](Fields<CharacterDropShadow>& f) {
            f.Field("_transform", &CharacterDropShadow::_transform);
            f.Field("_shadow_transform", &CharacterDropShadow::_shadow_transform);
        });
    // Registered by name alone, with no fields for a template to fill.
    ComponentRegistry::Register<CharacterSkinedMeshSync>("CharacterSkinedMeshSync");
    ComponentRegistry::Register<SubCharacter>("SubCharacter", [](Fields<SubCharacter>& f) {
        f.Field("_editor_object", &SubCharacter::_editor_object);
        f.Field("_transform", &SubCharacter::_transform);
        f.Field("_is_ignore", &SubCharacter::_is_ignore);
        f.Field("_constant_skin_id", &SubCharacter::_constant_skin_id);
        f.Field("_tween_controller", &SubCharacter::_tween_controller);
        f.Field("_animation", &SubCharacter::_animation);
        f.Field("_default_motion", &SubCharacter::_default_motion);
        f.Field("_friend_died_range", &SubCharacter::_friend_died_range);
        f.Field("_loop_effect_id", &SubCharacter::_loop_effect_id);
    });
    ComponentRegistry::Register<PlayableCharacter>("PlayableCharacter", [](Fields<PlayableCharacter>& f) {
        f.Field("_gameobject", &PlayableCharacter::_gameobject);
        f.Field("_transform", &PlayableCharacter::_transform);
    });
    ComponentRegistry::Register<SupportCharacter>("SupportCharacter", [](Fields<SupportCharacter>& f) {
        f.Field("_gameobject", &SupportCharacter::_gameobject);
        f.Field("_transform", &SupportCharacter::_transform);
        f.Field("_skin_parent", &SupportCharacter::_skin_parent);
    });
}

}  // namespace

// Entry point for the whole set. The character helper above is local to this source file, so this
// call is the way those types get registered.
void RegisterPieComponents() {
    using engine::ComponentRegistry;
    using engine::Fields;
    RegisterLevelComponents();
    RegisterCameraComponents();
    RegisterCharacterComponents();
    // Describes one key of an animation curve; the two curve setters below take lists of this
    // struct.
    ComponentRegistry::RegisterStruct<CurveKey>([](Fields<CurveKey>& f) {
        f.Field("time", &CurveKey::time);
        f.Field("value", &CurveKey::value);
        f.Field("inTangent", &CurveKey::inTangent);
        f.Field("outTangent", &CurveKey::outTangent);
    });
    ComponentRegistry::Register<BallCurveLine>("BallCurveLine", [](Fields<BallCurveLine>& f) {
        f.Field("_transform", &BallCurveLine::_transform);
        f.Field("_dot_content", &BallCurveLine::_dot_content);
        // The order of the dots matters: a dot's index sets its place along the path, and the
        // preview hides the dots that come after the first blocked one.
        f.Field("_dots", &BallCurveLine::_dots);
        // Left at its default of 0, this mask turns off the obstacle test and the preview shows
        // its full row of dots.
        f.Field("_target_layer", &BallCurveLine::_target_layer);
        f.Field("_length", &BallCurveLine::_length);
        // The data holds a plain list of keys while the member is a curve object, so the setter
        // replaces the curve's keys with the list. Key times are absolute drag amounts, and values
        // are the sideways offset at the vertex.
        f.Setter<std::vector<CurveKey>>(
            "_w_curve", [](BallCurveLine& c, const std::vector<CurveKey>& k) { c._w_curve.keys = k; });
        // Values here are the full distance at which the path comes back to the centre line.
        // Evaluate halves them, so a value of 16 puts the vertex at 8, and with a _length of 16
        // the path returns at its very end.
        f.Setter<std::vector<CurveKey>>(
            "_l_curve", [](BallCurveLine& c, const std::vector<CurveKey>& k) { c._l_curve.keys = k; });
    });
    // Covers the object links alone. The carried skin and the hit, lost and slow-motion flags are
    // private state of a throw and can't be set from a template.
    ComponentRegistry::Register<BallController>("BallController", [](Fields<BallController>& f) {
        f.Field("_transform", &BallController::_transform);
        f.Field("_rigidbody", &BallController::_rigidbody);
        f.Field("_collision_collider", &BallController::_collision_collider);
        f.Field("_trail_effect", &BallController::_trail_effect);
        f.Field("_decal_projector", &BallController::_decal_projector);
    });
    // The cream pieces and renderers have no entry here; BallSkin collects them from its children
    // when it first gathers.
    ComponentRegistry::Register<BallSkin>("BallSkin", [](Fields<BallSkin>& f) {
        f.Field("_transform", &BallSkin::_transform);
        f.Field("_ui_euler_angles", &BallSkin::_ui_euler_angles);
        // The plain hand pose serves both the thrower's hand and the skin selection, while the
        // supporter pose below is also where a passed pie ends up.
        f.Field("_hand_position", &BallSkin::_hand_position);
        f.Field("_hand_euler_angles", &BallSkin::_hand_euler_angles);
        f.Field("_supporter_hand_position", &BallSkin::_supporter_hand_position);
        f.Field("_supporter_hand_euler_angles", &BallSkin::_supporter_hand_euler_angles);
        // The paint this pie leaves: a cream colour.
        f.Setter<engine::Vec4>("_decal_color", [](BallSkin& s, const engine::Vec4& color) {
            // Each run of the setter makes a new material, so colouring one skin's paint leaves
            // the others alone. Without a colour the pointer stays null, and decalMaterial()
            // returns it that way.
            s._decal_material = std::make_shared<engine::Material>("pie_paint", engine::shaders::kUnlit);
            s._decal_material->setColor(color);
        });
    });
    // These strings are the template names of the cream piece kinds, under the same matching rule
    // as the motions above.
    ComponentRegistry::RegisterEnum<BallBullet::eBullet>({{"Bind", BallBullet::eBullet::Bind},
                                                          {"Counter", BallBullet::eBullet::Counter},
                                                          {"Disappear", BallBullet::eBullet::Disappear}});
    ComponentRegistry::Register<BallBullet>(
        "BallBullet", [](Fields<BallBullet>& f) { f.Field("_type", &BallBullet::_type); });
}
