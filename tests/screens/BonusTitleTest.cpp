// On a bonus level the title comes up over the play screen's "BONUS LEVEL!" banner: the
// banner stays in sight, nothing the title or the counters draw lies over it.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameSession.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "menus/DialogMenu.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"

namespace {

engine::Rect ScreenRect(const engine::UiNode& node) {
    const engine::Rect& r = node.layout.rect;
    engine::Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p(i & 1 ? r.x + r.width : r.x, i & 2 ? r.y + r.height : r.y);
        const engine::Vec2 s(node.layout.toScreen * engine::Vec4(p, 0.0f, 1.0f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
           std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

class BonusTitle : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BonusTitle, TheBannerOfTheBonusLevelStaysInSightUnderTheTitle) {
    GameSession game(GetParam().first, GetParam().second);
    ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
    game.record().level = 4;  // every third level from 4 is first played as a bonus level
    game.record().bonusPlayedLevel = 1;
    game.Seconds(1.0f);
    ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
    ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
    auto* title = RentMenu<Menu_Title>(Menu_Title::kMenuName);
    ASSERT_TRUE(game.RunUntil([&] { return title && title->isOpenWithoutClosing() && !title->IsBlockInput(); }, 20.0f));
    game.Seconds(1.5f);  // the logo's pop and the banner's fade have played out

    // Everything drawn, in drawing order; the banner and what is drawn after it.
    std::vector<engine::UiNode> drawn, nodes;
    for (engine::Canvas* canvas : engine::Canvas::Sorted(game.world())) {
        nodes.clear();
        engine::CollectCanvas(*canvas, nodes);
        drawn.insert(drawn.end(), nodes.begin(), nodes.end());
    }
    auto banner = std::find_if(drawn.begin(), drawn.end(), [](const engine::UiNode& n) {
        return n.object->path().ends_with("Canvas_Level/Root/BonusBanner");
    });
    ASSERT_NE(banner, drawn.end()) << "no bonus banner is drawn";
    ASSERT_GT(banner->alpha, 0.99f) << "the bonus banner is not shown";
    const engine::Rect seen = ScreenRect(*banner);
    for (auto n = banner + 1; n != drawn.end(); ++n) {
        if (n->object->transform().IsChildOf(banner->object->transform())) continue;
        if (dynamic_cast<const engine::BlockingGraphic*>(n->graphic)) continue;  // draws nothing
        if (n->alpha * n->graphic->color.a * 255.0f < 0.5f) continue;
        const engine::Rect r = ScreenRect(*n);
        if (r.width < 1.0f || r.height < 1.0f) continue;
        EXPECT_FALSE(Overlap(r, seen)) << n->object->path() << " lies over the bonus banner";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BonusTitle,
                         ::testing::Values(std::make_pair(720, 1280), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
