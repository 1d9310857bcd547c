/*
 * Loads the real screen templates from the content directory and checks that components, tween
 * groups and object references come through. A path goes through Read and Load into
 * Template::Parse, and the resulting prototype is instantiated in a simulated world where the
 * checks run. Renaming an object, a group or a field in those templates can therefore fail these
 * tests without any code change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TweenWorld.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "framework/Fade.h"
#include "framework/PieFade.h"
#include "framework/TweenUtility.h"
#include "game/GameComponents.h"
#include "menus/Menu_AppReview.h"
#include "menus/Menu_Common.h"
#include "menus/Menu_Error.h"
#include "menus/Menu_License.h"
#include "menus/Menu_Logo.h"
#include "menus/Menu_Policy.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so a wrong path is left for
// Parse and the caller's assertion to notice.
std::string Read(const std::string& relative) {
    std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Component types are registered before parsing so that the template can name them. Doing it on
// every call lets each test run alone or in any order.
engine::TemplatePtr Load(const std::string& relative) {
    RegisterGameComponents();
    return engine::Template::Parse(Read(relative), relative);
}

struct Screen {
    const char* file;
    bool pooled;
};

}  // namespace

// Every system screen loads, has its pop-in and its exit, and starts hidden behind a clear input mask.
TEST(SystemTemplates, EveryScreenLoadsWithItsInAndOutGroups) {
    const Screen screens[] = {
        {"Part/Logo/Canvas_Common.template.json", false},
        {"Part/Logo/Canvas_Error.template.json", false},
        {"Part/Logo/Canvas_Policy.template.json", false},
        {"Resource/Menus/Canvas_License.template.json", true},
        {"Resource/Menus/Canvas_AppReview.template.json", true},
    };
    for (const Screen& s : screens) {
        // A new world per file keeps one screen's objects out of the next one's checks.
        TweenWorld w;
        engine::TemplatePtr prototype = Load(s.file);
        ASSERT_TRUE(prototype) << s.file;
        engine::SceneObject* root = prototype->Instantiate(w.world);
        ASSERT_TRUE(root) << s.file;
        auto* menu = root->GetComponent<Kelvo::MenuBase>();
        ASSERT_TRUE(menu) << s.file;
        Kelvo::Co::Run(menu->Initialize());
        // GetTweens leaves out tweens on hidden children, so a group whose tweens all sit on
        // inactive children would count as empty here.
        EXPECT_FALSE(Kelvo::TweenUtility::GetTweens(root, "in").empty()) << s.file;
        EXPECT_FALSE(Kelvo::TweenUtility::GetTweens(root, "out").empty()) << s.file;
        EXPECT_TRUE(menu->_input_mask) << s.file;
        EXPECT_FALSE(menu->IsBlockInput()) << s.file;
    }
}

TEST(SystemTemplates, DialogFieldsPointIntoTheirOwnCopy) {
    TweenWorld w;
    engine::TemplatePtr common = Load("Part/Logo/Canvas_Common.template.json");
    ASSERT_TRUE(common);
    auto* menu = common->Instantiate(w.world)->GetComponent<Menu_Common>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->_title_text && menu->_message_text && menu->_onlyok_text && menu->_yes_text &&
                menu->_back_text && menu->_onlyok_button && menu->_yes_button && menu->_back_button);
    EXPECT_EQ(menu->_yes_button->sceneObject().name(), "Button_Yes");

    engine::TemplatePtr policy = Load("Part/Logo/Canvas_Policy.template.json");
    ASSERT_TRUE(policy);
    engine::SceneObject* root = policy->Instantiate(w.world);
    auto* consent = root->GetComponent<Menu_Policy>();
    ASSERT_TRUE(consent && consent->_agree_button && consent->_policy_button && consent->_terms_button);
    // Compares addresses, not names: the button field must point at the object found under this
    // very instance. A pointer into the prototype or into another copy would have the same name
    // but fail.
    EXPECT_EQ(root->Find("Root/Panel/Button_Agree"), &consent->_agree_button->sceneObject());
}

TEST(SystemTemplates, LogoAndFadesLoad) {
    TweenWorld w;
    engine::TemplatePtr logo = Load("Part/Logo/Canvas_Logo.template.json");
    ASSERT_TRUE(logo);
    auto* menu = logo->Instantiate(w.world)->GetComponent<Menu_Logo>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->_logo_objects.size(), 1u);
    EXPECT_TRUE(menu->_star_object);

    engine::TemplatePtr fades = Load("Part/Logo/Canvas_Fade.template.json");
    ASSERT_TRUE(fades);
    engine::SceneObject* root = fades->Instantiate(w.world);
    auto* colour = root->Find("Fade")->GetComponent<Kelvo::Fade>();
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->_image);
    auto* pie = root->Find("PieFade")->GetComponent<Kelvo::PieFade>();
    ASSERT_TRUE(pie);
    // The pie fade names its groups "start" and "end" instead of the screens' "in" and "out", and
    // each needs two tweens.
    EXPECT_EQ(Kelvo::TweenUtility::GetTweens(&pie->sceneObject(), "start").size(), 2u);
    EXPECT_EQ(Kelvo::TweenUtility::GetTweens(&pie->sceneObject(), "end").size(), 2u);
}
