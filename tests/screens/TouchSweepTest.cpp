// Every button a player can see takes a tap at the middle of what is drawn for it, on
// every screen of the game, on the default window and on a full-size phone.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "GameSession.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/Co.h"
#include "framework/MenuBase.h"
#include "game/play/LoopServices.h"
#include "game/play/Menu_Level.h"
#include "game/play/Menu_LevelFailed.h"
#include "menus/DialogMenu.h"
#include "menus/Menu_AppReview.h"
#include "menus/Menu_Chest.h"
#include "menus/Menu_CoinResult.h"
#include "menus/Menu_ComeBack.h"
#include "menus/Menu_Common.h"
#include "menus/Menu_Error.h"
#include "menus/Menu_GiftBox.h"
#include "menus/Menu_NewSkin.h"
#include "menus/Menu_ParameterUp.h"
#include "menus/Menu_SceneBase.h"
#include "menus/Menu_SkinList.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"

using engine::Vec2;

namespace {

// A button as the player sees it: where the middle of its drawing is on the screen.
struct Spot {
    engine::Button* button = nullptr;
    Vec2 at{0.0f};
    bool fromItsOwnDrawing = false;
};

// A canvas is seen when it draws over everything or its camera shows its layer.
bool Seen(const engine::Canvas& canvas) {
    const engine::Canvas* root = canvas.rootCanvas();
    if (root->renderMode != engine::RenderMode::ScreenSpaceCamera || !root->worldCamera) return true;
    const engine::Camera* camera = root->worldCamera.get();
    return camera->isActiveAndEnabled() && camera->Sees(canvas.sceneObject().layer());
}

Vec2 Middle(const engine::UiNode& node) {
    return Vec2(node.layout.toScreen * engine::Vec4(node.layout.rect.center(), 0.0f, 1.0f));
}

float ScreenArea(const engine::UiNode& node) {
    const engine::Rect& r = node.layout.rect;
    const Vec2 x(node.layout.toScreen[0]), y(node.layout.toScreen[1]);
    return std::abs(x.x * y.y - x.y * y.x) * r.width * r.height;
}

// The buttons under `root` that something visible is drawn for, each at the middle of its
// own drawing (its target graphic or its own image; else its rectangle), on the screen and
// inside whatever clips it.
std::vector<Spot> VisibleButtons(GameSession& game, engine::SceneObject& root) {
    std::map<engine::Button*, Spot> found;
    std::map<engine::Button*, engine::UiNode> anyNode;
    std::vector<engine::UiNode> nodes;
    for (engine::Canvas* canvas : engine::Canvas::Sorted(game.world())) {
        if (!Seen(*canvas)) continue;
        nodes.clear();
        engine::CollectCanvas(*canvas, nodes);
        for (const engine::UiNode& node : nodes) {
            if (node.alpha * 255.0f < 0.5f || ScreenArea(node) < 1.0f) continue;
            engine::SceneObject* owner = nullptr;
            engine::Button* button = engine::FindHandler<engine::Button>(node.object, &owner);
            if (!button || !owner->transform().IsChildOf(root.transform())) continue;
            const bool own = node.graphic == button->targetGraphic.get() ||
                             (!button->targetGraphic && node.object == owner);
            anyNode.emplace(button, node);
            if (own) found[button] = {button, Middle(node), true};
        }
    }
    std::vector<Spot> spots;
    for (auto& [button, node] : anyNode) {
        Spot spot = found.count(button) ? found[button] : Spot{button, Vec2(0.0f), false};
        if (!spot.fromItsOwnDrawing)
            if (auto* rt = button->sceneObject().GetComponent<engine::RectTransform>())
                spot.at = rt->screenCenter();
        if (node.clipped && !node.clip.Contains(spot.at)) continue;
        if (spot.at.x < 0 || spot.at.y < 0 || spot.at.x >= game.width() || spot.at.y >= game.height())
            continue;
        spots.push_back(spot);
    }
    return spots;
}

std::string Describe(const engine::SceneObject* object) {
    return object ? object->path() : "nothing";
}

// Taps every visible button under the screen's root at its middle: the press goes to that
// button, and an interactable one is clicked. The button's own listeners are set aside for
// the tap, so the sweep changes nothing in the game. Returns what went wrong, one line each.
std::vector<std::string> SweepButtons(GameSession& game, const std::string& screen, int& swept) {
    std::vector<std::string> faults;
    engine::SceneObject* root = engine::FindTapTarget(game.world(), screen);
    if (!root) return {screen + ": not found"};
    for (const Spot& spot : VisibleButtons(game, *root)) {
        engine::Button* button = spot.button;
        std::ostringstream where;
        where << Describe(&button->sceneObject()) << " at (" << spot.at.x << ", " << spot.at.y << ")";
        engine::Signal own = std::move(button->onClick);
        button->onClick = engine::Signal();
        int clicks = 0;
        button->onClick.AddListener([&clicks] { ++clicks; });
        const bool interactable = button->isInteractable();
        game.PointerDown(spot.at);
        const bool pressed = game.eventSystem().pointer().pointerPress.get() == &button->sceneObject();
        const std::string hit = Describe(game.eventSystem().pointer().hovered.get());
        game.PointerUp(spot.at);
        button->onClick = std::move(own);
        ++swept;
        if (!pressed)
            faults.push_back(where.str() + ": the tap went to " + hit);
        else if (interactable && clicks != 1)
            faults.push_back(where.str() + ": pressed but not clicked");
    }
    return faults;
}

// Waits until a screen is open, takes touches, and its entrance has played out.
bool Settle(GameSession& game, Kelvo::MenuBase* menu, float extra = 1.2f) {
    if (!menu) return false;
    const bool up =
        game.RunUntil([&] { return menu->isOpenWithoutClosing() && !menu->IsBlockInput(); }, 20.0f);
    game.Seconds(extra);
    return up;
}

// Closes a screen without going on to the next one, and takes down the banner it asked for.
void Leave(GameSession& game, Kelvo::MenuBase* menu) {
    if (!menu) return;
    if (auto* scene = dynamic_cast<Menu_SceneBase*>(menu)) scene->_is_next = false;
    Kelvo::Co::Run(menu->Close());
    game.RunUntil([&] { return !menu->isOpen(); }, 5.0f);
    Kelvo::Co::Run(LoopServices::CloseAds());
    game.Seconds(0.3f);
}

// Opens a screen with a routine of its own (not waited for: most end only when the screen closes).
template <typename T>
T* OpenScreen(GameSession& game, const char* name, const std::function<Kelvo::Routine(T&)>& open) {
    T* menu = RentMenu<T>(name);
    if (!menu) return nullptr;
    Kelvo::Co::Run(open(*menu));
    return Settle(game, menu) ? menu : nullptr;
}

class TouchSweep : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // Advertisements play on their card, as in a window, so the card's close button is swept too.
    GameSession game{GetParam().first, GetParam().second, ads::eAdSimulatorMode::Watch};
    std::vector<std::string> faults;
    std::map<std::string, int> swept;  // screen state -> buttons tapped

    // What the sweep found is reported also when a step of the way fails.
    void TearDown() override {
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        for (const auto& [state, n] : swept) EXPECT_GT(n, 0) << state << ": no button was seen";
    }

    void Sweep(const std::string& state, const std::string& screen) {
        int n = 0;
        for (const std::string& fault : SweepButtons(game, screen, n)) faults.push_back(state + ": " + fault);
        swept[state] += n;
    }

    // From a fresh start to the title: the consent screen is swept and agreed to. The record
    // is set up on the way for a player with coins and keys on level 2 who failed it last and
    // has not bought an upgrade yet.
    void ToTitle() {
        ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
        ASSERT_TRUE(Settle(game, FindStartupMenu<Kelvo::MenuBase>("Canvas_Policy")));
        Sweep("consent", "Canvas_Policy");
        SystemSaveData& record = game.record();
        record.level = 2;
        record.bonusPlayedLevel = 2;
        record.isLosed = true;
        record.coin_num = 2000;
        record.rare_coin = 3;
        record.pie_count_level = 1;  // the upgrade tutorial's finger shows over the title
        ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
        ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
        ASSERT_TRUE(Settle(game, RentMenu<Menu_Title>(Menu_Title::kMenuName)));
    }
};

TEST_P(TouchSweep, EveryVisibleButtonOfEveryScreenTakesATapAtItsMiddle) {
    ToTitle();
    ASSERT_TRUE(engine::FindTapTarget(game.world(), "Canvas_Title/Root/Tutorial/Finger"));
    Sweep("title with the upgrade tutorial", "Canvas_Title");
    game.record().pie_count_level = 3;  // from here on one more pie is offered for the last one

    // The options panel over the title, and the licence notices it opens.
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/Options"));
    game.Seconds(1.0f);
    Sweep("options", "Canvas_Title/Root/Option");
    size_t mark = game.mark();
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/Option/Panel/License"));
    ASSERT_TRUE(game.WaitFor("menu_open", 10.0f, "menu", "Canvas_License", mark));
    ASSERT_TRUE(Settle(game, RentMenu<Kelvo::MenuBase>("Canvas_License")));
    Sweep("licence", "Canvas_License");
    ASSERT_TRUE(game.Tap("Canvas_License/Root/Panel/Button_Close"));
    game.Seconds(1.0f);
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/Option/Panel/Close"));
    game.Seconds(1.0f);

    // The more-games link: a one-button dialog, then a yes/back one.
    mark = game.mark();
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/MoreGames"));
    auto* common = FindStartupMenu<Menu_Common>("Canvas_Common");
    ASSERT_TRUE(Settle(game, common));
    Sweep("dialog with one button", "Canvas_Common");
    ASSERT_TRUE(game.Tap("Canvas_Common/Root/Panel/OnlyOk/Button_Ok"));
    game.Seconds(0.5f);
    ASSERT_TRUE(Settle(game, common));
    Sweep("dialog with two buttons", "Canvas_Common");
    ASSERT_TRUE(game.Tap("Canvas_Common/Root/Panel/YesBack/Button_Back"));
    game.Seconds(1.0f);

    // The skin list: both tabs, each on its three pages.
    mark = game.mark();
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/Skin"));
    auto* list = RentMenu<Menu_SkinList>(Menu_SkinList::kMenuName);
    ASSERT_TRUE(Settle(game, list));
    for (int tab = 0; tab < 2; ++tab) {
        if (tab == 1) {
            mark = game.mark();
            ASSERT_TRUE(game.Tap("Canvas_SkinList/Root/TabRow/Tabs/PieTabButton"));
            EXPECT_TRUE(game.WaitFor("skin_page", 5.0f, "tab", "1", mark)) << "the pie tab did not open";
            game.Seconds(1.0f);
        }
        for (int page = 0; page < 3; ++page) {
            if (page > 0) {
                mark = game.mark();
                ASSERT_TRUE(game.Tap("Canvas_SkinList/Root/Panel/Right"));
                ASSERT_TRUE(game.WaitFor("skin_page", 5.0f, "page", std::to_string(page), mark));
                game.Seconds(1.5f);
            }
            Sweep("skin list, tab " + std::to_string(tab) + " page " + std::to_string(page),
                  "Canvas_SkinList");
        }
    }
    ASSERT_TRUE(game.Tap("Canvas_SkinList/Root/Top/Back"));
    ASSERT_TRUE(Settle(game, RentMenu<Menu_Title>(Menu_Title::kMenuName)));

    // Play: level 2 after a failure offers the skip at once; one pie left offers one more.
    mark = game.mark();
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/StartButton"));
    ASSERT_TRUE(game.WaitFor("level_start", 20.0f, "", "", mark));
    auto* level = RentMenu<Menu_Level>(Menu_Level::kMenuName);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(
        game.RunUntil([&] { return level->dragEnabled() && level->_current_ball_controller; }, 10.0f));
    game.Seconds(1.0f);
    Sweep("play", "Canvas_Level");
    level->_pie_count = 2;
    mark = game.mark();
    const Vec2 lane(game.width() * 0.5f, game.height() * 0.3f);
    game.PointerDown(lane);
    for (int i = 1; i <= 6; ++i) game.PointerMove(lane + Vec2(game.width() * 0.06f * i, 0.0f));
    game.PointerUp(lane + Vec2(game.width() * 0.36f, 0.0f));
    ASSERT_TRUE(game.WaitFor("throw_release", 10.0f, "pies_left", "1", mark));
    game.Seconds(0.6f);
    ASSERT_TRUE(level->_add_pie_button && level->_add_pie_button->interactable) << "no pie was offered";
    Sweep("play, last pie", "Canvas_Level");
    Kelvo::Co::Run(level->Close());
    ASSERT_TRUE(game.RunUntil([&] { return !level->isOpen(); }, 10.0f));

    // The reward screens, each opened as the chain would open it.
    auto* result = OpenScreen<Menu_CoinResult>(game, Menu_CoinResult::kMenuName,
                                               [&](Menu_CoinResult& m) { return m.Open(0, 120, 2); });
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(game.RunUntil(
        [&] { return engine::FindTapTarget(game.world(), "Canvas_CoinResult/BackGround/Bottom/Next"); },
        15.0f));
    game.Seconds(1.5f);
    Sweep("result", "Canvas_CoinResult");
    Leave(game, result);

    auto* chest =
        OpenScreen<Menu_Chest>(game, Menu_Chest::kMenuName, [](Menu_Chest& m) { return m.Open(false); });
    ASSERT_NE(chest, nullptr) << "the chest room did not open with three keys";
    Sweep("chest room", "Canvas_Chest");
    Leave(game, chest);

    game.record().level = 5;  // a gift box level
    auto* gift = OpenScreen<Menu_GiftBox>(game, Menu_GiftBox::kMenuName,
                                          [](Menu_GiftBox& m) { return m.Open(false); });
    ASSERT_NE(gift, nullptr);
    game.Seconds(2.5f);  // the "no thanks" comes after a while
    Sweep("gift box", "Canvas_GiftBox");
    Leave(game, gift);

    game.record().level = 54;  // an upgrade offer level, past the next pie level's restriction
    auto* offer = OpenScreen<Menu_ParameterUp>(game, Menu_ParameterUp::kMenuName,
                                               [](Menu_ParameterUp& m) { return m.Open(false); });
    ASSERT_NE(offer, nullptr);
    Sweep("upgrade offer", "Canvas_ParameterUp");
    Leave(game, offer);
    game.record().level = 2;

    auto* skin = OpenScreen<Menu_NewSkin>(game, Menu_NewSkin::kMenuName,
                                          [](Menu_NewSkin& m) { return m.Open(false); });
    ASSERT_NE(skin, nullptr) << "no skin was offered with 2000 coins";
    game.Seconds(1.0f);
    Sweep("new-skin offer", "Canvas_NewSkin");
    Leave(game, skin);

    auto* comeback = OpenScreen<Menu_ComeBack>(game, Menu_ComeBack::kMenuName,
                                               [](Menu_ComeBack& m) { return m.Open(false, false); });
    ASSERT_NE(comeback, nullptr);
    Sweep("come-back bonus", "Canvas_ComeBack");
    Leave(game, comeback);

    // The level-failed screen on a later stage (continue, then retry beside it) and on the first.
    game.record().stage = 2;
    auto* failed = OpenScreen<Menu_LevelFailed>(game, Menu_LevelFailed::kMenuName,
                                                [](Menu_LevelFailed& m) { return m.Open(3); });
    ASSERT_NE(failed, nullptr);
    Sweep("failed on stage 2", "Canvas_LevelFailed");
    game.Seconds(GameConstant::SettingsOrDefault().WaitForRetryButtonAt_LevelFailed + 1.0f);
    Sweep("failed on stage 2, retry offered", "Canvas_LevelFailed");
    Leave(game, failed);
    game.record().stage = 1;
    failed = OpenScreen<Menu_LevelFailed>(game, Menu_LevelFailed::kMenuName,
                                          [](Menu_LevelFailed& m) { return m.Open(3); });
    ASSERT_NE(failed, nullptr);
    Sweep("failed on stage 1", "Canvas_LevelFailed");
    Leave(game, failed);

    // The network error and the review prompt.
    Kelvo::Co::Run(Menu_Error::OpenWhile());
    ASSERT_TRUE(Settle(game, FindStartupMenu<Menu_Error>(Menu_Error::kMenuName)));
    Sweep("network error", "Canvas_Error");
    ASSERT_TRUE(game.Tap("Canvas_Error/Root/Panel/Button_Ok"));
    game.Seconds(1.0f);
    auto* review = OpenScreen<Menu_AppReview>(game, Menu_AppReview::kMenuName,
                                              [](Menu_AppReview& m) { return m.Open(); });
    ASSERT_NE(review, nullptr);
    Sweep("review prompt", "Canvas_AppReview");
    ASSERT_TRUE(game.Tap("Canvas_AppReview/Root/Panel/Button_Close"));
    game.Seconds(1.0f);

    // An advertisement's card, once it may be closed.
    mark = game.mark();
    Kelvo::Co::Run(LoopServices::OpenAds(Menu_Ads::eAdsType::InterstitialMovie));
    ASSERT_TRUE(
        game.RunUntil([&] { return engine::FindTapTarget(game.world(), "AdCard/Button_Close"); }, 10.0f));
    game.Seconds(1.0f);
    Sweep("advertisement", "AdCard");
    ASSERT_TRUE(game.Tap("AdCard/Button_Close"));
    ASSERT_TRUE(
        game.RunUntil([&] { return !engine::FindTapTarget(game.world(), "AdCard/Button_Close"); }, 5.0f));
}

INSTANTIATE_TEST_SUITE_P(Windows, TouchSweep,
                         ::testing::Values(std::make_pair(720, 1280), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
