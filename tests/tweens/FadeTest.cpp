/*
 * Drives screen fades through FadeManager in a test world whose frames are stepped by hand.
 * FadeStart and FadeEnd are handed to Co::Run and advance as frames pass, so the tests read
 * colours, scales and running state between steps. Colour fades write through a getter and setter
 * pair, while the pie fade plays groups of scale tweens. The manager is a singleton, but each test
 * builds its own world and registers its own fade.
 */
#include <gtest/gtest.h>

#include "TweenWorld.h"
#include "framework/Fade.h"
#include "framework/FadeManager.h"
#include "framework/PieFade.h"
#include "framework/Tweens.h"

using Kelvo::Co;
using Kelvo::eFadeType;
using Kelvo::FadeManager;
using Kelvo::Routine;

namespace {

class Fades : public ::testing::Test {
protected:
    Fades() {
        fade_object = w.world.CreateObject("Fade");
        fade = fade_object->AddComponent<Kelvo::Fade>();
        // The fade reaches its image only through these two functions, so a test presets or reads
        // the image by using color directly.
        fade->SetImage({[this] { return color; }, [this](const engine::Vec4& c) { color = c; }});
        fade_object->SetActive(false);
        manager = FadeManager::instance();
        manager->AddFade(eFadeType::Color, fade);
        w.Frame(0.0f);
    }
    TweenWorld w;
    engine::Vec4 color{0.0f, 0.0f, 0.0f, 0.0f};
    engine::SceneObject* fade_object = nullptr;
    Kelvo::Fade* fade = nullptr;
    FadeManager* manager = nullptr;
};

}  // namespace

TEST_F(Fades, ColourFadeRunsInRealTimeAndLandsExactly) {
    w.world.time().setTimeScale(0.0f);  // a fade during a pause still runs
    Routine r = Co::Run(manager->FadeStart(eFadeType::Color));
    EXPECT_FLOAT_EQ(color.a, 0.0f);  // first frame: elapsed 0
    w.Frame(0.0f);                   // a routine started between frames joins at the next
    w.Frame(0.25f);
    EXPECT_FLOAT_EQ(color.a, 0.25f);
    // Elapsed time is now 0.25 + 3 * 0.25 = 1.0, the default duration, so alpha lands on its end
    // value.
    w.Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(color.a, 1.0f);
    EXPECT_TRUE(Co::IsRun(r));  // finishes on the frame after the time is up
    w.Frame(0.25f);
    EXPECT_FALSE(Co::IsRun(r));
    EXPECT_EQ(color, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(Fades, AFadeIsUpFromItsStartUntilItsEndHasFinished) {
    EXPECT_FALSE(manager->IsFade());
    // Max is what GetFadeType returns while no fade is up.
    EXPECT_EQ(manager->GetFadeType(), eFadeType::Max);
    Routine start = Co::Run(manager->FadeStart(eFadeType::Color));
    EXPECT_TRUE(manager->IsFade());
    w.Frames(6);
    EXPECT_FALSE(Co::IsRun(start));
    EXPECT_TRUE(manager->IsFade(eFadeType::Color));  // stays up covering the screen
    EXPECT_EQ(manager->GetFadeType(), eFadeType::Color);
    Routine end = Co::Run(manager->FadeEnd(eFadeType::Color));
    w.Frames(3);
    EXPECT_TRUE(manager->IsFade());
    w.Frames(3);
    EXPECT_FALSE(Co::IsRun(end));
    EXPECT_FALSE(manager->IsFade());
    EXPECT_FALSE(fade_object->activeSelf());
    EXPECT_FLOAT_EQ(color.a, 0.0f);
    EXPECT_FALSE(manager->IsFade(-1));
    EXPECT_FALSE(manager->IsFade(2));
}

// FadeEnd needs no earlier FadeStart. It first sets the image to the end colour, then runs back to
// the start colour and hides the object, whatever was shown before.
TEST_F(Fades, EndOfAFadeThatIsNotUpStillClearsAndHides) {
    color = {0.2f, 0.3f, 0.4f, 0.5f};
    fade_object->SetActive(true);
    Routine end = Co::Run(manager->FadeEnd(eFadeType::Color));
    EXPECT_EQ(color, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));  // starts from the end colour
    w.Frames(5);
    EXPECT_FALSE(Co::IsRun(end));
    EXPECT_EQ(color, engine::Vec4(0.0f));
    EXPECT_FALSE(fade_object->activeSelf());
}

// With the colour already at its target the routine completes inside Co::Run, yet the manager
// still counts the fade as up.
TEST_F(Fades, AnImageAlreadyAtTheTargetFinishesWithoutAFrame) {
    color = {0.0f, 0.0f, 0.0f, 1.0f};
    Routine start = Co::Run(manager->FadeStart(eFadeType::Color));
    EXPECT_FALSE(Co::IsRun(start));
    EXPECT_TRUE(manager->IsFade());
}

// A type with no registered fade gives a routine that ends at once, so a caller waiting for it
// isn't held up. Color behaves the same way after RemoveFade.
TEST_F(Fades, MissingFadeTypesFinishAtOnce) {
    Routine start = Co::Run(manager->FadeStart(eFadeType::Pie));
    EXPECT_FALSE(Co::IsRun(start));
    EXPECT_EQ(manager->GetFade<Kelvo::PieFade>(eFadeType::Pie), nullptr);
    EXPECT_EQ(manager->GetFade<Kelvo::Fade>(eFadeType::Color), fade);
    manager->RemoveFade(eFadeType::Color);
    EXPECT_FALSE(Co::IsRun(Co::Run(manager->FadeEnd(eFadeType::Color))));
}

// Only the first change saves the old values: duration goes from 1.0 to 0.5 to 0.25 and resets to
// 1.0, not to 0.5.
TEST_F(Fades, ResetParameterPutsBackWhatWasThereBeforeTheFirstChange) {
    fade->ResetParameter();  // nothing remembered yet: nothing changes
    EXPECT_FLOAT_EQ(fade->duration(), 1.0f);
    fade->setDuration(0.5f);
    fade->setEndColor({1.0f, 1.0f, 1.0f, 1.0f});
    fade->setDuration(0.25f);
    fade->ResetParameter();
    EXPECT_FLOAT_EQ(fade->duration(), 1.0f);
    EXPECT_EQ(fade->endColor(), engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(Fades, OnlyAlphaChangesWhenTheColoursShareTheirHue) {
    color = {0.0f, 0.0f, 0.0f, 0.0f};
    fade->setStartColor({1.0f, 0.5f, 0.0f, 0.0f});
    fade->setEndColor({1.0f, 0.5f, 0.0f, 1.0f});
    Co::Run(manager->FadeStart(eFadeType::Color));
    w.Frame(0.0f);
    w.Frame(0.5f);
    // Half of the 1.0 duration gives alpha 0.5. Red and green stay exact because the start and end
    // colours agree on them.
    EXPECT_EQ(color, engine::Vec4(1.0f, 0.5f, 0.0f, 0.5f));
}

TEST(PieFadeTest, StartAndEndPlayTheirGroups) {
    TweenWorld w;
    engine::SceneObject* object = w.world.CreateObject("PieFade");
    auto* grow = object->AddComponent<Kelvo::Tween_Scale>();
    grow->_group_name = "start";
    grow->_from = engine::Vec3(0.0f);
    grow->_to = engine::Vec3(4.0f);
    // Both tweens begin disabled, so neither touches the scale until the fade plays its group by
    // name.
    grow->setEnabled(false);
    auto* shrink = object->AddComponent<Kelvo::Tween_Scale>();
    shrink->_group_name = "end";
    shrink->_from = engine::Vec3(4.0f);
    shrink->_to = engine::Vec3(0.0f);
    shrink->setEnabled(false);
    auto* pie = object->AddComponent<Kelvo::PieFade>();
    object->SetActive(false);
    FadeManager::instance()->AddFade(eFadeType::Pie, pie);
    w.Frame(0.0f);

    Routine start = Co::Run(FadeManager::instance()->FadeStart(eFadeType::Pie));
    EXPECT_EQ(FadeManager::instance()->GetFadeType(), eFadeType::Pie);
    w.Frames(6);
    EXPECT_FALSE(Co::IsRun(start));
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 4.0f);
    Routine end = Co::Run(FadeManager::instance()->FadeEnd(eFadeType::Pie));
    w.Frames(6);
    EXPECT_FALSE(Co::IsRun(end));
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 0.0f);
    EXPECT_FALSE(object->activeSelf());
}
