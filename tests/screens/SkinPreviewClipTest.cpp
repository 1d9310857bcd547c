// The skin list's models stand over their cards, drawn by a camera of the screen's own, so
// the mask that cuts the strip of pages does not cut them by itself. Whatever the window's
// shape, none of them is drawn beyond the list's visible rectangle: not the pages beside the
// current one at rest, not a card half out while a finger holds the strip between two pages,
// not while the page turns on after the release; and the current page's models still show.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "menus/Item_BaseSkinPage.h"
#include "menus/Item_SkinItem.h"
#include "menus/Item_SkinListTab.h"
#include "menus/Menu_SkinList.h"
#include "menus/ResourceAccess.h"
#include "menus/SkinIcon.h"

namespace {

using engine::Rect;
using engine::Vec2;

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Empty(const Rect& r) {
    return r.width < 1.0f || r.height < 1.0f;
}

// Inside, give or take a pixel of rounding at the edges.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1.0f && inner.y >= outer.y - 1.0f &&
           inner.x + inner.width <= outer.x + outer.width + 1.0f &&
           inner.y + inner.height <= outer.y + outer.height + 1.0f;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return s.str();
}

struct Shape {
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class SkinPreviewClip : public ::testing::TestWithParam<Shape> {
protected:
    GameSession game{GetParam().width, GetParam().height};
    Menu_SkinList* list = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<std::string> faults;

    void SetUp() override {
        ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
        game.Seconds(1.0f);
        ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
        ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
        game.Seconds(1.0f);
        ASSERT_TRUE(game.Tap("Canvas_Title/Root/Skin"));
        list = RentMenu<Menu_SkinList>(Menu_SkinList::kMenuName);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(
            game.RunUntil([&] { return list->isOpenWithoutClosing() && !list->IsBlockInput(); }, 20.0f));
        game.Seconds(1.0f);
        engine::SceneObject* o = list->sceneObject().Find(SkinIcon::kCameraName);
        camera = o ? o->GetComponent<engine::Camera>() : nullptr;
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    }

    // The part of the screen where the current tab's strip of pages shows: the rectangle of
    // the mask that holds the strip, on the screen.
    Rect Visible() const {
        const Rect screen{0.0f, 0.0f, static_cast<float>(game.width()), static_cast<float>(game.height())};
        Item_SkinListTab* tab = list->currentTab();
        engine::SceneObject* viewport = tab && tab->_strip ? tab->_strip->sceneObject().parent() : nullptr;
        const auto* rt = viewport && viewport->GetComponent<engine::RectMask>()
                             ? viewport->GetComponent<engine::RectTransform>()
                             : nullptr;
        EXPECT_NE(rt, nullptr) << "no mask holds the strip";
        return rt ? Intersection(rt->screenRect(), screen) : screen;
    }

    // Where the model camera draws a skin's model: the projected boxes of its meshes, each
    // cut to where the camera draws at all (a blob shadow far off the camera's view is not).
    Rect Drawn(const Item_SkinItem& item) const {
        engine::SceneObject* model = item._skin_icon.get();
        if (!model || !model->activeInHierarchy()) return {};
        Rect area = camera->pixelRect();
        if (camera->scissor) area = Intersection(area, *camera->scissor);
        std::vector<engine::MeshRenderer*> renderers;
        model->GetComponentsInChildren(renderers);
        Vec2 lo(1e30f), hi(-1e30f);
        for (const engine::MeshRenderer* r : renderers) {
            if (!r->isActiveAndEnabled() || !r->mesh || !camera->Sees(r->sceneObject().layer())) continue;
            const engine::Bounds b = r->worldBounds();
            Vec2 a(1e30f), z(-1e30f);
            for (int i = 0; i < 8; ++i) {
                const Vec2 s(camera->WorldToScreenPoint(engine::Vec3(
                    i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z)));
                a = glm::min(a, s);
                z = glm::max(z, s);
            }
            const Rect drawn = Intersection({a.x, a.y, z.x - a.x, z.y - a.y}, area);
            if (Empty(drawn)) continue;
            lo = glm::min(lo, drawn.min());
            hi = glm::max(hi, drawn.max());
        }
        if (lo.x > hi.x) return {};
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    // No model of the tab is drawn beyond the visible rectangle; with `current_shows`, every
    // model of the current page is drawn there.
    void Look(const std::string& moment, bool current_shows) {
        const Rect visible = Visible();
        Item_SkinListTab* tab = list->currentTab();
        ASSERT_NE(tab, nullptr);
        for (const auto& page : tab->_page_list) {
            if (!page) continue;
            const bool current = static_cast<int>(page->rewardIndex) == list->_pageindex;
            for (const auto& item : page->_item_list) {
                if (!item) continue;
                const Rect drawn = Drawn(*item);
                const std::string who = moment + ": the model of " + item->sceneObject().path();
                if (!Empty(drawn) && !Within(drawn, visible))
                    faults.push_back(who + " is drawn at " + Describe(drawn) + ", beyond the list's " +
                                     Describe(visible));
                if (current_shows && current && Empty(Intersection(drawn, visible)))
                    faults.push_back(who + " on the current page is not drawn");
            }
        }
    }

    // The screen drawn on the CPU with and without the model camera, at half its size: every
    // pixel the models change lies in the visible rectangle, and some do.
    void LookAtPixels(const std::string& moment) {
        const Rect v = Visible();
        const Rect visible{v.x / 2.0f, v.y / 2.0f, v.width / 2.0f, v.height / 2.0f};
        const int width = game.width() / 2, height = game.height() / 2;
        engine::Texture with(width, height), without(width, height);
        engine::DrawWorldOnCpu(game.world(), with);
        camera->setEnabled(false);
        engine::DrawWorldOnCpu(game.world(), without);
        camera->setEnabled(true);
        int inside = 0, outside = 0;
        Vec2 first(-1.0f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const engine::Color a = with.GetPixel(x, y), b = without.GetPixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.02f) continue;
                if (Within({x + 0.0f, y + 0.0f, 1.0f, 1.0f}, visible)) {
                    ++inside;
                } else if (outside++ == 0) {
                    first = Vec2(x, y) * 2.0f;
                }
            }
        if (outside > 0)
            faults.push_back(moment + ": the models change " + std::to_string(outside) +
                             " pixels (of a half-size drawing) beyond the list's " + Describe(v) +
                             ", the first at (" + std::to_string(int(first.x)) + ", " +
                             std::to_string(int(first.y)) + ")");
        if (inside == 0) faults.push_back(moment + ": no model is drawn in the list");
    }

    // A finger holds the strip past halfway to the next page, then lets go and the page turns
    // on by itself.
    void Turn(const std::string& tab) {
        const Rect visible = Visible();
        const Vec2 from = visible.center();
        const float reach = visible.width * 0.6f;
        game.PointerDown(from);
        for (int i = 1; i <= 8; ++i) game.PointerMove(from - Vec2(reach * i / 8.0f, 0.0f));
        game.Seconds(0.2f);
        Look(tab + ", held between two pages", false);
        LookAtPixels(tab + ", held between two pages");
        game.PointerUp(from - Vec2(reach, 0.0f));
        for (int frame = 0; frame < 6; ++frame) {
            Look(tab + ", turning on, frame " + std::to_string(frame), false);
            game.Frame();
        }
        game.Seconds(1.5f);
        EXPECT_EQ(list->_pageindex, 1) << tab << ": the page did not turn";
        Look(tab + ", at rest on the next page", true);
    }
};

TEST_P(SkinPreviewClip, OnlyTheModelsInTheListsVisibleAreaShow) {
    Look("thrower tab, at rest", true);
    Turn("thrower tab");
    ASSERT_TRUE(game.Tap("Canvas_SkinList/Root/TabRow/Tabs/PieTabButton"));
    game.Seconds(1.0f);
    Look("pie tab, at rest", true);
    Turn("pie tab");
}

// The default window, a full-size phone, and wider than tall, where the pages beside the
// current one would stand in the open beside the panel.
INSTANTIATE_TEST_SUITE_P(Windows, SkinPreviewClip,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 1920}, Shape{1440, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
