/*
 * Drives the system menus the way a player would, through button clicks, the back key and touches,
 * and checks what they show, answer and save. The fixture gives each test an empty private
 * directory and loads the two default button messages. The menus are assembled by hand from bare
 * objects, opened as routines and given a few frames to settle before anything is checked. Save
 * data, haptics, the web page opener and the managers are reached through static access, so the
 * tests set the values they depend on and take their own callbacks out again at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TweenWorld.h"
#include "data/SaveDataHolder.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/WebPage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/Fade.h"
#include "framework/FadeManager.h"
#include "framework/MessageManager.h"
#include "framework/SoundManager.h"
#include "menus/Item_Option.h"
#include "menus/Menu_Common.h"
#include "menus/Menu_Logo.h"
#include "framework/MenuManager.h"
#include "game/GameComponents.h"
#include "menus/Menu_Policy.h"
#include "menus/Vibration.h"

using Kelvo::Co;
using Kelvo::Routine;

namespace {

// A world with a private directory of its own and the two button messages.
class SystemMenus : public ::testing::Test {
protected:
    SystemMenus() {
        // The seed and the test's name keep directories apart. Clearing it first removes leftovers
        // of an earlier run, which the later checks for a written record depend on.
        dir = std::filesystem::temp_directory_path() /
              ("pie-system-menus-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        w.world.paths().privateDir = dir.string();
        // A dialog opened without labels falls back on these: message 37 for the confirming button
        // and 28 for the back button.
        Kelvo::MessageManager::instance()->AddTable("28|Back\n37|OK\n");
    }
    ~SystemMenus() override { std::filesystem::remove_all(dir); }

    engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        return w.world.CreateObject(name, parent);
    }
    engine::Text* TextUnder(engine::SceneObject* parent, const char* name) {
        return Child(parent, name)->AddComponent<engine::Text>();
    }
    // The menu's object, closed, with an input mask, made inside a batch so the fields are set before Awake.
    template <typename T>
    T* MakeMenu(const char* name, const std::function<void(T&, engine::SceneObject&)>& wire) {
        w.world.BeginBatch();
        engine::SceneObject* root = w.world.CreateObject(name);
        Child(root, "Mask")->AddComponent<engine::BlockingGraphic>();
        T* menu = root->AddComponent<T>();
        // The fields are filled while the batch still holds back Awake, so the menu finds its
        // buttons and texts when it wakes at EndBatch. Initialize may run only after that.
        wire(*menu, *root);
        root->SetActive(false);
        w.world.EndBatch();
        Co::Run(menu->Initialize());
        w.Frame();
        return menu;
    }
    Menu_Common* MakeCommon() {
        return MakeMenu<Menu_Common>("Canvas_Common", [this](Menu_Common& m, engine::SceneObject& root) {
            engine::SceneObject* title = Child(&root, "Title");
            m._title_object = title;
            m._title_text = TextUnder(title, "Text");
            m._message_text = TextUnder(&root, "Message");
            // The single button and the pair of buttons live in separate groups, so that a dialog
            // can show one group and hide the other as a whole.
            engine::SceneObject* only = Child(&root, "OnlyOk");
            m._onlyok_object = only;
            engine::SceneObject* ok = Child(only, "Button_Ok");
            m._onlyok_button = ok->AddComponent<engine::Button>();
            m._onlyok_text = TextUnder(ok, "Text");
            engine::SceneObject* two = Child(&root, "YesBack");
            m._yes_back_object = two;
            engine::SceneObject* yes = Child(two, "Button_Yes");
            m._yes_button = yes->AddComponent<engine::Button>();
            m._yes_text = TextUnder(yes, "Text");
            engine::SceneObject* back = Child(two, "Button_Back");
            m._back_button = back->AddComponent<engine::Button>();
            m._back_text = TextUnder(back, "Text");
        });
    }
    // Three frames are 0.1 s by default, enough for these menus to finish opening or closing.
    void Settle(int frames = 3) { w.Frames(frames, 1.0f / 30.0f); }

    TweenWorld w;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(SystemMenus, TwoButtonDialogWithEmptyLabelsTakesTheMessagesAndHidesAnEmptyTitle) {
    Menu_Common* menu = MakeCommon();
    // The title is empty and both labels are left out, so one call covers the hidden title and the
    // two fallback labels.
    Routine open = Co::Run(menu->OpenYesBack("", "Watch a video for coins?"));
    Settle();
    EXPECT_FALSE(Co::IsRun(open));
    EXPECT_TRUE(menu->isOpen());
    EXPECT_FALSE(menu->_title_object->activeSelf());
    EXPECT_FALSE(menu->_onlyok_object->activeSelf());
    EXPECT_TRUE(menu->_yes_back_object->activeSelf());
    EXPECT_EQ(menu->_message_text->text, "Watch a video for coins?");
    EXPECT_EQ(menu->_yes_text->text, "OK");
    EXPECT_EQ(menu->_back_text->text, "Back");
    EXPECT_FALSE(menu->IsBlockInput());
    // The result stays Invalid until the player answers, so an open dialog cannot be taken for an
    // answered one.
    EXPECT_EQ(menu->result(), Menu_Common::eResult::Invalid);
}

TEST_F(SystemMenus, ButtonsAndTheBackKeyAnswerAndClose) {
    Menu_Common* menu = MakeCommon();
    struct Case {
        const char* name;
        std::function<void()> act;
        Menu_Common::eResult expected;
    };
    const std::vector<Case> cases = {
        {"yes button", [&] { menu->_yes_button->onClick.Invoke(); }, Menu_Common::eResult::Ok},
        {"back button", [&] { menu->_back_button->onClick.Invoke(); }, Menu_Common::eResult::Back},
        {"back key", [&] { w.PressKey(engine::Key::Escape); }, Menu_Common::eResult::Back},
    };
    // The cases share one menu on purpose: each round also shows that a closed dialog can be
    // opened again and gives a new answer.
    for (const Case& c : cases) {
        Co::Run(menu->OpenYesBack("Title", "Message", "Sure", "No"));
        Settle();
        ASSERT_TRUE(menu->isOpen()) << c.name;
        EXPECT_EQ(menu->_yes_text->text, "Sure");
        EXPECT_TRUE(menu->_title_object->activeSelf());
        c.act();
        Settle();
        EXPECT_FALSE(menu->isOpen()) << c.name;
        // The key press and the back button give the same result, so a caller need not tell them
        // apart.
        EXPECT_EQ(menu->result(), c.expected) << c.name;
    }
}

TEST_F(SystemMenus, BackKeyIsIgnoredWhileTheDialogBlocksInput) {
    Menu_Common* menu = MakeCommon();
    Co::Run(menu->OpenOnlyOk("Title", "Message"));
    Settle();
    EXPECT_EQ(menu->_onlyok_text->text, "OK");
    // While input is blocked the key press is dropped, not kept for later: after the block is
    // lifted the answer is Ok from the button, not Back.
    menu->SetBlockInput(true);
    w.PressKey(engine::Key::Escape);
    Settle();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->result(), Menu_Common::eResult::Invalid);
    menu->SetBlockInput(false);
    menu->_onlyok_button->onClick.Invoke();
    Settle();
    EXPECT_EQ(menu->result(), Menu_Common::eResult::Ok);
}

TEST_F(SystemMenus, PolicyIsSkippedOnceAgreedAndAgreeingSavesTheRecord) {
    std::vector<std::string> opened;
    // The opener stands in for the browser and notes each address; returning true reports that the
    // page was opened. It holds a reference to the local vector, so it has to be removed before
    // the test returns.
    engine::WebPage::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Menu_Policy* policy =
        MakeMenu<Menu_Policy>("Canvas_Policy", [this](Menu_Policy& m, engine::SceneObject& root) {
            m._agree_button = Child(&root, "Button_Agree")->AddComponent<engine::Button>();
            m._policy_button = Child(&root, "Button_Policy")->AddComponent<engine::Button>();
            m._terms_button = Child(&root, "Button_Terms")->AddComponent<engine::Button>();
        });
    SaveDataHolder* holder = SaveDataHolder::instance();
    // Set by hand, because this flag decides whether Open shows the screen at all.
    holder->system_data.isAgreePolicy = false;
    Co::Run(policy->Open());
    Settle();
    ASSERT_TRUE(policy->isOpen());
    policy->_policy_button->onClick.Invoke();
    policy->_terms_button->onClick.Invoke();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(policy->isOpen());  // the links leave the screen up
    w.PressKey(engine::Key::Escape);
    Settle();
    EXPECT_TRUE(policy->isOpen());  // no other way out than agreeing
    policy->_agree_button->onClick.Invoke();
    // Agreeing both writes the record and closes the screen, so it gets twice the usual frames.
    Settle(6);
    EXPECT_FALSE(policy->isOpen());
    EXPECT_TRUE(holder->system_data.isAgreePolicy);
    EXPECT_FALSE(std::filesystem::is_empty(dir));  // the record was written

    Routine again = Co::Run(policy->Open());
    // No frame has run since Co::Run, so the routine ended within the call itself: once the policy
    // is agreed, opening it costs no time and shows nothing.
    EXPECT_FALSE(Co::IsRun(again));
    EXPECT_FALSE(policy->isOpen());
    // Takes out the lambda, which would otherwise refer to a vector that no longer exists.
    engine::WebPage::SetOpener({});
}

// The consent that needs no package: it replaces the registered screen, holds until
// agreed like the packaged one, and saves the agreement.
TEST_F(SystemMenus, BuiltInConsentReplacesTheRegisteredOneAndTakesTheAgreement) {
    RegisterGameComponents();
    Kelvo::MenuManager* menus = Kelvo::MenuManager::instance();
    Menu_Policy* policy = Menu_Policy::CreateBuiltIn();
    ASSERT_TRUE(policy);
    EXPECT_TRUE(policy->isUsable());
    Menu_Policy* registered = nullptr;
    ASSERT_TRUE(menus->TryGet<Menu_Policy>(Menu_Policy::kMenuName, registered));
    // The lookup by menu name must lead to the built-in screen, so that callers asking the manager
    // get it without knowing where it came from.
    EXPECT_EQ(registered, policy);
    // The button has to sit at this path below the root, as in the layout that the lookup walks
    // through by name.
    EXPECT_EQ(policy->sceneObject().Find("Root/Panel/Button_Agree"), &policy->_agree_button->sceneObject());
    EXPECT_TRUE(policy->_policy_button && policy->_terms_button);
    EXPECT_FALSE(policy->isOpen());

    SaveDataHolder* holder = SaveDataHolder::instance();
    holder->system_data.isAgreePolicy = false;
    Co::Run(policy->Initialize());
    Co::Run(policy->Open());
    Settle();
    ASSERT_TRUE(policy->isOpenWithoutClosing());
    EXPECT_FALSE(policy->IsBlockInput());
    // The back key must not dismiss the consent, even though the screen accepts input at this
    // point.
    w.PressKey(engine::Key::Escape);
    Settle();
    EXPECT_TRUE(policy->isOpen());
    policy->_agree_button->onClick.Invoke();
    Settle(6);
    EXPECT_FALSE(policy->isOpen());
    EXPECT_TRUE(holder->system_data.isAgreePolicy);
    EXPECT_FALSE(std::filesystem::is_empty(dir));
}

TEST_F(SystemMenus, LogoIsCutShortByATouchButEveryLogoFadesInAndOut) {
    engine::Vec4 color(0.0f);
    engine::SceneObject* fade_object = w.world.CreateObject("Fade");
    auto* fade = fade_object->AddComponent<Kelvo::Fade>();
    // The fade reads and writes the colour through this pair of functions, so the test can follow
    // its alpha without a real image.
    fade->SetImage({[&] { return color; }, [&](const engine::Vec4& c) { color = c; }});
    // At 0.1 s a frame a fade takes two frames; the frame counts below are built on that.
    fade->setDuration(0.2f);
    fade_object->SetActive(false);
    Kelvo::FadeManager::instance()->AddFade(Kelvo::eFadeType::Color, fade);

    std::vector<engine::SceneObject*> logos;
    Menu_Logo* logo = MakeMenu<Menu_Logo>("Canvas_Logo", [&](Menu_Logo& m, engine::SceneObject& root) {
        for (const char* name : {"Logo_0", "Logo_1"}) {
            logos.push_back(Child(&root, name));
            m._logo_objects.emplace_back(logos.back());
        }
        // A wait of 3 s is 30 frames, so without a touch the first logo would stay for about 3.2 s
        // with its fade-in.
        m._wait_time = 3.0f;
    });
    Routine open = Co::Run(logo->Open());
    // One second in, the fade-in is over and the first logo is still well inside its wait.
    w.Frames(10, 0.1f);
    EXPECT_TRUE(logos[0]->activeSelf());
    EXPECT_FALSE(logos[1]->activeSelf());
    engine::InputEvent touch;
    touch.type = engine::InputEvent::Type::PointerDown;
    w.world.input().Queue(touch);
    w.Frames(4, 0.1f);  // the wait ends, the screen fades out
    EXPECT_FLOAT_EQ(color.a, 1.0f);
    // The finger is lifted before the second logo appears, so that its wait is not cut short as
    // well.
    touch.type = engine::InputEvent::Type::PointerUp;
    w.world.input().Queue(touch);
    w.Frames(5, 0.1f);  // the second logo fades in
    EXPECT_TRUE(logos[1]->activeSelf());
    EXPECT_FALSE(logos[0]->activeSelf());
    EXPECT_FLOAT_EQ(color.a, 0.0f);
    EXPECT_TRUE(Co::IsRun(open));
    // The 34 frames are 3.4 s: at most 3 s of waiting and 0.2 s for the fade-out, with a little to
    // spare.
    w.Frames(34, 0.1f);  // its full wait, then the last fade-out and the close
    EXPECT_FALSE(Co::IsRun(open));
    EXPECT_FALSE(logo->isOpen());
    EXPECT_FLOAT_EQ(color.a, 1.0f);  // the screen stays dark for whatever comes next
    EXPECT_TRUE(Kelvo::FadeManager::instance()->IsFade());
}

TEST(LogoStar, ShowsWhenTheLowFourBitsOfTheMillisecondAreZero) {
    EXPECT_TRUE(Menu_Logo::IsStarTime(0));
    EXPECT_TRUE(Menu_Logo::IsStarTime(16));
    // 992 is 62 * 16, so its low four bits are zero; 24 is 16 + 8 and leaves 8. Of the 1000
    // milliseconds in a second, 63 pass.
    EXPECT_TRUE(Menu_Logo::IsStarTime(992));
    EXPECT_FALSE(Menu_Logo::IsStarTime(1));
    EXPECT_FALSE(Menu_Logo::IsStarTime(24));
}

TEST_F(SystemMenus, OptionSwitchesFlipTheRecordAndTheMusicVolume) {
    engine::SceneObject* panel = w.world.CreateObject("Option");
    // The two images are children named ON and OFF, and the test later looks up ON by that name.
    auto make_switch = [&](const char* name) {
        engine::SceneObject* object = Child(panel, name);
        auto* button = object->AddComponent<engine::Button>();
        Child(object, "ON")->AddComponent<engine::Image>();
        Child(object, "OFF")->AddComponent<engine::Image>();
        return button;
    };
    // Both buttons must be assigned before the option panel wakes, hence the batch.
    w.world.BeginBatch();
    auto* option = panel->AddComponent<Item_Option>();
    option->_button_bgm = make_switch("Button_BGM");
    option->_button_vibration = make_switch("Button_Vibration");
    w.world.EndBatch();
    Kelvo::SoundManager* sound = Kelvo::SoundManager::instance();
    w.Frame();
    SaveDataHolder* holder = SaveDataHolder::instance();
    std::vector<int> pulses;
    // The device notes the length of each pulse instead of shaking anything. It refers to the
    // local vector, so it is removed at the end.
    engine::Haptics::SetDevice([&](int ms) {
        pulses.push_back(ms);
        return true;
    });

    Co::Run(option->Open());
    EXPECT_TRUE(option->isOpen());
    engine::SceneObject* bgm_on = option->_button_bgm->sceneObject().Find("ON");
    EXPECT_TRUE(bgm_on->activeSelf());
    // The button's target graphic has to be the image on show, or its press effect would go to the
    // hidden one.
    EXPECT_EQ(option->_button_bgm->targetGraphic.get(), bgm_on->GetComponent<engine::Graphic>());

    option->_button_bgm->onClick.Invoke();
    // The flags record what is switched off, so a set flag means silence and a cleared one means
    // the music plays.
    EXPECT_TRUE(holder->system_data.isOptionFlag(SystemSaveData::eOptionFlag::BGMOff));
    EXPECT_FLOAT_EQ(sound->GetVolume(Kelvo::eAudioClipType::BGM), 0.0f);
    EXPECT_FALSE(bgm_on->activeSelf());
    option->_button_bgm->onClick.Invoke();
    EXPECT_FALSE(holder->system_data.isOptionFlag(SystemSaveData::eOptionFlag::BGMOff));
    EXPECT_GT(sound->GetVolume(Kelvo::eAudioClipType::BGM), 0.0f);

    option->_button_vibration->onClick.Invoke();  // off: the peek is not felt
    EXPECT_TRUE(holder->system_data.isOptionFlag(SystemSaveData::eOptionFlag::VibrationOff));
    EXPECT_TRUE(pulses.empty());
    option->_button_vibration->onClick.Invoke();  // on again: felt
    // Two clicks leave a single pulse: the flag is flipped before the pulse is asked for, so only
    // the click that turns vibration on is felt.
    EXPECT_EQ(pulses, (std::vector<int>{Vibration::kPeekMs}));
    engine::Haptics::SetDevice({});
}
