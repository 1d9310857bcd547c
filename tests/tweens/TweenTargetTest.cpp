/*
 * Checks that the tween components write their value to the right place on a scene object: canvas
 * group or image, material, camera, rect transform. The first two tests skip the clock and call
 * Reset, where false puts the start value on the target and true the end value. The last two let
 * time run through TweenWorld, whose frames last 0.25 s by default, and look at the state left
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TweenWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/Fade.h"
#include "framework/Tweens.h"

using Kelvo::EasingCurve;

namespace {

// Adds a tween of type T with a linear curve, so the expected numbers do not hang on the curve the
// component would start with. The caller sets the range before Reset or Play.
template <typename T>
T* Linear(engine::SceneObject* object) {
    auto* t = object->AddComponent<T>();
    t->_curve = EasingCurve::Linear();
    return t;
}

}  // namespace

TEST(TweenTargets, AlphaPrefersTheCanvasGroupAndKeepsTheOtherChannels) {
    TweenWorld w;
    engine::SceneObject* panel = w.world.CreateObject("Panel");
    auto* image = panel->AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto* alpha = Linear<Kelvo::Tween_Alpha>(panel);
    // _from is not set here, so the expected alpha of 0 also pins down the default start value.
    alpha->Reset(false);
    EXPECT_EQ(image->color, engine::Vec4(0.2f, 0.4f, 0.6f, 0.0f));

    engine::SceneObject* group_object = w.world.CreateObject("Group");
    auto* group = w.world.CreateObject("Inner", group_object)->AddComponent<engine::CanvasGroup>();
    group_object->AddComponent<engine::Image>();
    auto* fade = Linear<Kelvo::Tween_Alpha>(group_object);
    fade->_from = 1.0f;
    fade->_to = 0.25f;
    fade->Reset(true);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);  // a group on a child comes before the image
}

TEST(TweenTargets, ColourMaterialCameraAndAnchoredPositionAreWritten) {
    TweenWorld w;
    engine::SceneObject* body = w.world.CreateObject("Body");
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    renderer->setMaterial(std::make_shared<engine::Material>());
    auto* tint = Linear<Kelvo::Tween_MaterialColor>(body);
    tint->_from = {1.0f, 0.0f, 0.0f, 1.0f};
    tint->_to = {0.0f, 0.0f, 1.0f, 1.0f};
    tint->Reset(true);
    EXPECT_EQ(renderer->material()->color(), engine::Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    auto* glow = Linear<Kelvo::Tween_MaterialFloat>(body);
    glow->_target_property_name = "_Threshold";
    glow->_to = 0.5f;
    glow->Reset(true);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_Threshold"), 0.5f);

    engine::SceneObject* eye = w.world.CreateObject("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    auto* zoom = Linear<Kelvo::Tween_CameraSize>(eye);
    zoom->_from = 3.0f;
    zoom->_to = 7.0f;
    zoom->Reset(false);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.0f);

    engine::SceneObject* button = w.world.CreateObject("Button");
    auto* rect = button->AddComponent<engine::RectTransform>();
    auto* slide = Linear<Kelvo::Tween_Position>(button);
    slide->_from = {0.0f, -400.0f, 0.0f};
    slide->Reset(false);
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(0.0f, -400.0f));
    // With a RectTransform the y of -400 goes to anchoredPosition; the local position must not
    // take the value as well.
    EXPECT_EQ(button->transform().localPosition(), engine::Vec3(0.0f));
}

TEST(TweenTargets, ATargetThatHasGoneIsLeftAlone) {
    TweenWorld w;
    engine::SceneObject* holder = w.world.CreateObject("Holder");
    engine::SceneObject* target = w.world.CreateObject("Target");
    auto* image = target->AddComponent<engine::Image>();
    auto* color = Linear<Kelvo::Tween_Color>(holder);
    color->_target_ui_renderer = image;
    color->Play(false);
    // Frame flushes destroyed objects at its end, so the later frames run the tween after that
    // flush. Six frames make 1.5 s.
    w.world.Destroy(target);
    w.Frames(6);  // no crash, the tween ends as usual
    EXPECT_FALSE(color->enabled());
}

TEST(TweenTargets, ColourFadeFindsTheImageOnItsObject) {
    TweenWorld w;
    engine::SceneObject* object = w.world.CreateObject("Fade");
    auto* image = object->AddComponent<engine::Image>();
    image->color = {0.0f, 0.0f, 0.0f, 0.0f};
    auto* fade = object->AddComponent<Kelvo::Fade>();
    fade->setDuration(0.5f);
    Kelvo::Co::Run(fade->FadeStart());
    // Four frames make 1 s, twice the fade's 0.5 s, so the image must have gone from alpha 0 to
    // full alpha.
    w.Frames(4);
    EXPECT_EQ(image->color, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(fade->nowColor(), image->color);
}
