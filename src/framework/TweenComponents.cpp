/*
 * Makes the tweens, their controller and the fades known to the component registry, so that they
 * can be described by name in data. Each registration pairs a type name with a function that lists
 * its fields, either as a plain member or as a setter where the value needs converting or has to
 * go through a method. The derived tweens first take over the fields of Tween and then add their
 * own. RegisterTweenComponents does all of this once, and it has to run before data that names
 * these types is read.
 */
#include "framework/TweenComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/Fade.h"
#include "framework/FadeManager.h"
#include "framework/PieFade.h"
#include "framework/SimpleEasing.h"
#include "framework/TweenController.h"
#include "framework/Tweens.h"

namespace Kelvo {
namespace {

using engine::ComponentRegistry;
using engine::Fields;

// Curves that screens use again and again, so templates can name them
// instead of spelling out keys.
bool NamedCurve(const std::string& name, EasingCurve& out) {
    // `out` is written only when the name matches. On an unknown name the function returns false
    // and the curve stays as it was, which lets the "_ease" setter warn and carry on.
    if (name == "linear")
        out = EasingCurve::Linear();
    else if (name == "smooth")
        out = EasingCurve::EaseInOut();
    else if (name == "ease_out")
        out = EasingCurve::EaseOut();
    else if (name == "pop")
        out = EasingCurve::Overshoot(1.5f, 0.6f);  // 0.9 → 1.05 → 1 as from 0.9 to 1
    else
        return false;
    return true;
}

template <typename T>
void TweenFields(Fields<T>& f) {
    // The `template` keyword is required because the type of `f` depends on T; without it the
    // compiler would read the `<` as a comparison.
    f.template Inherit<Tween>();
}

}  // namespace

// Later calls return at once, so callers need not track whether it has run. The flag is a plain
// bool, so calls must not overlap on different threads.
void RegisterTweenComponents() {
    static bool done = false;
    if (done) return;
    done = true;

    // Data names the play type by these strings, so a new value in ePlayType needs its own entry
    // here.
    ComponentRegistry::RegisterEnum<Tween::ePlayType>({{"PlayOnce", Tween::ePlayType::PlayOnce},
                                                       {"Loop", Tween::ePlayType::Loop},
                                                       {"PingPong", Tween::ePlayType::PingPong}});
    // The keys in the "_curve" list of a tween are of this type, so each key can be given with a
    // time, a value and its two tangents.
    ComponentRegistry::RegisterStruct<EasingKey>([](Fields<EasingKey>& f) {
        f.Field("time", &EasingKey::time);
        f.Field("value", &EasingKey::value);
        f.Field("inTangent", &EasingKey::inTangent);
        f.Field("outTangent", &EasingKey::outTangent);
    });
    // In every field entry the string is the name used in data and the member pointer is where the
    // value goes. The two are independent: renaming a member leaves data working, while changing a
    // string breaks data that uses it. The registered name "Tween" is likewise separate from
    // typeName(), which returns "Kelvo.Tween".
    ComponentRegistry::Register<Tween>("Tween", [](Fields<Tween>& f) {
        f.Field("_play_type", &Tween::_play_type);
        f.Field("_duration", &Tween::_duration);
        // The keys go through SetKeys instead of being written into the curve's members.
        f.Setter<std::vector<EasingKey>>(
            "_curve", [](Tween& t, const std::vector<EasingKey>& keys) { t._curve.SetKeys(keys); });
        // Writes the same _curve as "_curve" does, so if data gives both, the setter that runs
        // last decides.
        f.Setter<std::string>("_ease", [](Tween& t, const std::string& name) {
            if (!NamedCurve(name, t._curve))
                engine::Log::Warning("tween curve '", name, "' is not one of linear, smooth, ease_out, pop;",
                                     " keeping the smooth one");
        });
        f.Field("_delay", &Tween::_delay);
        f.Field("_group_name", &Tween::_group_name);
        f.Field("_is_reverse", &Tween::_is_reverse);
        // These two set where a tween starts if nothing resets it before its first step. With
        // _delay and _current_delay both at 0.5 the wait is already over, since Step waits only
        // while the second is smaller. Reset overwrites both.
        f.Field("_current_time", &Tween::_current_time);
        f.Field("_current_delay", &Tween::_current_delay);
        f.Field("_is_ignore_timescale", &Tween::_is_ignore_timescale);
        f.Field("_is_play_on_awake", &Tween::_is_play_on_awake);
        f.Field("_is_random_play", &Tween::_is_random_play);
    });
    // Tween has no targets and no _from or _to, so this and the other kinds list their own after
    // the inherited fields.
    ComponentRegistry::Register<Tween_Alpha>("Tween_Alpha", [](Fields<Tween_Alpha>& f) {
        TweenFields(f);
        f.Field("_target_canvas_group", &Tween_Alpha::_target_canvas_group);
        f.Field("_target_ui_renderer", &Tween_Alpha::_target_ui_renderer);
        f.Field("_target_renderer", &Tween_Alpha::_target_renderer);
        f.Field("_from", &Tween_Alpha::_from);
        f.Field("_to", &Tween_Alpha::_to);
    });
    ComponentRegistry::Register<Tween_CameraSize>("Tween_CameraSize", [](Fields<Tween_CameraSize>& f) {
        TweenFields(f);
        f.Field("_target_camera", &Tween_CameraSize::_target_camera);
        f.Field("_from", &Tween_CameraSize::_from);
        f.Field("_to", &Tween_CameraSize::_to);
    });
    ComponentRegistry::Register<Tween_Color>("Tween_Color", [](Fields<Tween_Color>& f) {
        TweenFields(f);
        f.Field("_target_ui_renderer", &Tween_Color::_target_ui_renderer);
        f.Field("_target_renderer", &Tween_Color::_target_renderer);
        f.Field("_from", &Tween_Color::_from);
        f.Field("_to", &Tween_Color::_to);
    });
    ComponentRegistry::Register<Tween_MaterialColor>(
        "Tween_MaterialColor", [](Fields<Tween_MaterialColor>& f) {
            // The property to drive is given as a name in data, next to the range; no target field
            // is registered for the material tweens.
            TweenFields(f);
            f.Field("_target_property_name", &Tween_MaterialColor::_target_property_name);
            f.Field("_from", &Tween_MaterialColor::_from);
            f.Field("_to", &Tween_MaterialColor::_to);
        });
    ComponentRegistry::Register<Tween_MaterialFloat>(
        "Tween_MaterialFloat", [](Fields<Tween_MaterialFloat>& f) {
            TweenFields(f);
            f.Field("_target_property_name", &Tween_MaterialFloat::_target_property_name);
            f.Field("_from", &Tween_MaterialFloat::_from);
            f.Field("_to", &Tween_MaterialFloat::_to);
        });
    ComponentRegistry::Register<Tween_MaterialVector>(
        "Tween_MaterialVector", [](Fields<Tween_MaterialVector>& f) {
            TweenFields(f);
            f.Field("_target_property_name", &Tween_MaterialVector::_target_property_name);
            f.Field("_from", &Tween_MaterialVector::_from);
            f.Field("_to", &Tween_MaterialVector::_to);
        });
    // Adds nothing to the inherited fields, so data can set its timing, curve and group but no
    // target or range.
    ComponentRegistry::Register<Tween_NoAction>("Tween_NoAction",
                                                [](Fields<Tween_NoAction>& f) { TweenFields(f); });
    ComponentRegistry::Register<Tween_PhysicalPosition>(
        "Tween_PhysicalPosition", [](Fields<Tween_PhysicalPosition>& f) {
            TweenFields(f);
            f.Field("_rigidbody", &Tween_PhysicalPosition::_rigidbody);
            f.Field("_rigidbody2D", &Tween_PhysicalPosition::_rigidbody2D);
            f.Field("_from", &Tween_PhysicalPosition::_from);
            f.Field("_to", &Tween_PhysicalPosition::_to);
        });
    ComponentRegistry::Register<Tween_Position>("Tween_Position", [](Fields<Tween_Position>& f) {
        TweenFields(f);
        f.Field("_target_rect_transform", &Tween_Position::_target_rect_transform);
        f.Field("_target_transform", &Tween_Position::_target_transform);
        f.Field("_is_world", &Tween_Position::_is_world);
        f.Field("_is_freeze_x", &Tween_Position::_is_freeze_x);
        f.Field("_is_freeze_y", &Tween_Position::_is_freeze_y);
        f.Field("_is_freeze_z", &Tween_Position::_is_freeze_z);
        f.Field("_from", &Tween_Position::_from);
        f.Field("_to", &Tween_Position::_to);
    });
    ComponentRegistry::Register<Tween_Rotation>("Tween_Rotation", [](Fields<Tween_Rotation>& f) {
        TweenFields(f);
        f.Field("_target_rect_transform", &Tween_Rotation::_target_rect_transform);
        f.Field("_target_transform", &Tween_Rotation::_target_transform);
        f.Field("_from", &Tween_Rotation::_from);
        f.Field("_to", &Tween_Rotation::_to);
    });
    ComponentRegistry::Register<Tween_Scale>("Tween_Scale", [](Fields<Tween_Scale>& f) {
        TweenFields(f);
        f.Field("_target_rect_transform", &Tween_Scale::_target_rect_transform);
        f.Field("_target_transform", &Tween_Scale::_target_transform);
        f.Field("_from", &Tween_Scale::_from);
        f.Field("_to", &Tween_Scale::_to);
    });
    ComponentRegistry::Register<Tween_SpriteRendererColor>(
        "Tween_SpriteRendererColor", [](Fields<Tween_SpriteRendererColor>& f) {
            TweenFields(f);
            f.Field("_target_sprite_renderer", &Tween_SpriteRendererColor::_target_sprite_renderer);
            f.Field("_target_renderer", &Tween_SpriteRendererColor::_target_renderer);
            f.Field("_from", &Tween_SpriteRendererColor::_from);
            f.Field("_to", &Tween_SpriteRendererColor::_to);
        });
    ComponentRegistry::Register<Tween_Timescale>("Tween_Timescale", [](Fields<Tween_Timescale>& f) {
        // The inherited _is_ignore_timescale applies here too: it chooses which delta time
        // Tween::Update passes to Step.
        TweenFields(f);
        f.Field("_from", &Tween_Timescale::_from);
        f.Field("_to", &Tween_Timescale::_to);
    });

    // As with the play types, data uses these strings, and a new action has to be added here
    // before data can name it.
    ComponentRegistry::RegisterEnum<TweenController::eOnEnabledAction>(
        {{"NoAction", TweenController::eOnEnabledAction::NoAction},
         {"ResetAndPause", TweenController::eOnEnabledAction::ResetAndPause},
         {"PlayForward", TweenController::eOnEnabledAction::PlayForward}});
    ComponentRegistry::Register<TweenController>("TweenController", [](Fields<TweenController>& f) {
        // The whole list is replaced by the given one, not added to, so data must name every tween
        // the controller is to hold.
        f.Setter<std::vector<engine::Ref<Tween>>>(
            "_tweens",
            [](TweenController& c, const std::vector<engine::Ref<Tween>>& tweens) { c._tweens = tweens; });
        f.Field("_on_enabled_action", &TweenController::_on_enabled_action);
        f.Field("_on_enabled_action_group_name", &TweenController::_on_enabled_action_group_name);
    });

    // Registered without TweenFields: its _duration is a member of Fade itself, and the tween
    // fields such as _delay or _ease are not available on it.
    ComponentRegistry::Register<Fade>("Fade", [](Fields<Fade>& f) {
        f.Field("_image", &Fade::_image);
        f.Field("_duration", &Fade::_duration);
        f.Field("_start_color", &Fade::_start_color);
        f.Field("_end_color", &Fade::_end_color);
    });
    // Registered by name alone, so data can name the type but has no fields to set on it.
    ComponentRegistry::Register<PieFade>("PieFade");
    ComponentRegistry::Register<FadeManager>("FadeManager", [](Fields<FadeManager>& f) {
        // "color" and "pie" are not members but slots: each setter passes the referenced fade to
        // AddFade under its own eFadeType. A further fade type needs a setter of its own here to
        // be reachable from data.
        f.Setter<engine::Ref<Fade>>("color", [](FadeManager& m, const engine::Ref<Fade>& fade) {
            // AddFade gets the bare pointer taken out of the reference, so the reference itself is
            // not handed on.
            m.AddFade(eFadeType::Color, fade.get());
        });
        f.Setter<engine::Ref<PieFade>>("pie", [](FadeManager& m, const engine::Ref<PieFade>& fade) {
            m.AddFade(eFadeType::Pie, fade.get());
        });
    });
    // Not a tween either; the coefficient is the single value that data can set on it.
    ComponentRegistry::Register<SimpleEasing>("SimpleEasing", [](Fields<SimpleEasing>& f) {
        f.Field("_easing_coefficient", &SimpleEasing::_easing_coefficient);
    });
}

}  // namespace Kelvo
