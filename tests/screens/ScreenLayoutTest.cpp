// Every screen of the level loop laid out as a player reads it, on the default window, a
// full-size phone and a tall one: no two texts or buttons lie over each other (unless the
// table below lets them), nothing to read or tap lies off the screen or under the banner, and
// every text a player reads is big enough and stands out from what is behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "GameSession.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/CameraHolder.h"
#include "framework/Co.h"
#include "framework/MenuBase.h"
#include "framework/MessegeManagerUtility.h"
#include "framework/TweenUtility.h"
#include "game/character/PlayableCharacter.h"
#include "game/play/LoopServices.h"
#include "game/play/Menu_Level.h"
#include "game/play/Menu_LevelFailed.h"
#include "menus/Menu_Chest.h"
#include "menus/Menu_CoinResult.h"
#include "menus/Menu_ComeBack.h"
#include "menus/Menu_GiftBox.h"
#include "menus/Menu_ParameterUp.h"
#include "menus/Menu_SceneBase.h"
#include "menus/Menu_SkinList.h"
#include "menus/Menu_Spin.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Pairs that are drawn over each other on purpose, each named by the ends of the two paths.
const std::vector<std::pair<std::string, std::string>> kMayOverlap = {
};

// At the default window a text is at least this tall, and it stands out this much.
constexpr float kSmallestText = 24.0f;
constexpr float kContrast = 4.5f;

// One thing on the screen a player reads or taps.
struct Item {
    engine::SceneObject* object = nullptr;
    engine::SceneObject* button = nullptr;  // the button it belongs to (itself for a button)
    Rect rect;                              // screen pixels, bottom-left origin
    bool isText = false;
    float pixels = 0.0f;  // a text's size on the screen
    size_t drawn = 0;     // how many images were drawn before it
    engine::Color color{1.0f};
    float opacity = 1.0f;
    const engine::Outline* outline = nullptr;
    bool dimmed = false;  // the caption of a button that cannot be pressed now, greyed on purpose
};

Rect Bounds(const engine::UiNode& node, const Rect& r) {
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p(i & 1 ? r.x + r.width : r.x, i & 2 ? r.y + r.height : r.y);
        const Vec2 s(node.layout.toScreen * engine::Vec4(p, 0.0f, 1.0f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Overlap by more than a pixel each way: edges that touch are not an overlap.
bool Overlap(const Rect& a, const Rect& b) {
    const Rect i = Intersection(a, b);
    return i.width > 1.0f && i.height > 1.0f;
}

bool Seen(const engine::Canvas& canvas) {
    const engine::Canvas* root = canvas.rootCanvas();
    if (root->renderMode != engine::RenderMode::ScreenSpaceCamera || !root->worldCamera) return true;
    const engine::Camera* camera = root->worldCamera.get();
    return camera->isActiveAndEnabled() && camera->Sees(canvas.sceneObject().layer());
}

float Opacity(const engine::UiNode& node) { return node.graphic ? node.alpha * node.graphic->color.a : 0.0f; }

// The inked part of a text: its glyphs, not its box.
std::optional<Rect> Inked(const engine::UiNode& node, const engine::Text& text, float& size) {
    std::vector<engine::Text::PlacedGlyph> glyphs;
    size = text.Layout(node.layout.rect, glyphs);
    Vec2 lo(1e30f), hi(-1e30f);
    for (const auto& g : glyphs) {
        if (g.glyph->size.x <= 0.0f || g.glyph->size.y <= 0.0f) continue;
        lo = glm::min(lo, g.origin);
        hi = glm::max(hi, g.origin + g.glyph->size * g.scale);
    }
    if (lo.x > hi.x) return std::nullopt;
    return Bounds(node, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

// Relative luminance and contrast ratio of two colours, as the accessibility guidelines define them.
float Luminance(const engine::Color& c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
engine::Color Over(const engine::Color& top, float a, const engine::Color& under) {
    return engine::Color(top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1);
}

std::string Hex(const engine::Color& c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    return s;
}

std::string Name(const engine::SceneObject* o) { return o ? o->path() : "nothing"; }

// Where a screen draws an object's own image, in screen pixels.
std::optional<Rect> Drawn(GameSession& game, const engine::SceneObject& object) {
    std::vector<engine::UiNode> nodes;
    for (engine::Canvas* canvas : engine::Canvas::Sorted(game.world())) {
        if (!Seen(*canvas)) continue;
        nodes.clear();
        engine::CollectCanvas(*canvas, nodes);
        for (const engine::UiNode& node : nodes)
            if (node.object == &object && node.graphic) return Bounds(node, node.layout.rect);
    }
    return std::nullopt;
}

// Where a screen inks a text's glyphs, in screen pixels.
std::optional<Rect> Inked(GameSession& game, const engine::SceneObject& object) {
    std::vector<engine::UiNode> nodes;
    for (engine::Canvas* canvas : engine::Canvas::Sorted(game.world())) {
        if (!Seen(*canvas)) continue;
        nodes.clear();
        engine::CollectCanvas(*canvas, nodes);
        for (const engine::UiNode& node : nodes)
            if (const auto* text = node.object == &object ? dynamic_cast<const engine::Text*>(node.graphic) : nullptr) {
                float size = 0.0f;
                return Inked(node, *text, size);
            }
    }
    return std::nullopt;
}

// How opaque a screen draws an object's own image or text: 0 where it draws nothing of it.
float DrawnOpacity(GameSession& game, const std::string& path) {
    const engine::SceneObject* object = engine::FindTapTarget(game.world(), path);
    if (!object) return 0.0f;
    std::vector<engine::UiNode> nodes;
    float most = 0.0f;
    for (engine::Canvas* canvas : engine::Canvas::Sorted(game.world())) {
        if (!Seen(*canvas)) continue;
        nodes.clear();
        engine::CollectCanvas(*canvas, nodes);
        for (const engine::UiNode& node : nodes)
            if (node.object == object) most = std::max(most, Opacity(node));
    }
    return most;
}

// Where the game camera shows an object and everything under it, in screen pixels.
std::optional<Rect> OnScreen(const engine::SceneObject& object) {
    const engine::Camera* camera = Kelvo::CameraHolder::Find("MainCamera");
    if (!camera) return std::nullopt;
    std::vector<engine::MeshRenderer*> renderers;
    object.GetComponentsInChildren(renderers);
    Vec2 lo(1e30f), hi(-1e30f);
    for (const engine::MeshRenderer* r : renderers) {
        if (!r->isActiveAndEnabled() || !r->mesh) continue;
        const engine::Bounds b = r->worldBounds();
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 corner(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z);
            const Vec2 s(camera->WorldToScreenPoint(corner));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
    }
    if (lo.x > hi.x) return std::nullopt;
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class Screen {
public:
    Screen(GameSession& game, std::vector<std::string> roots) : game_(game) {
        std::vector<engine::SceneObject*> under;
        for (const std::string& path : roots)
            if (engine::SceneObject* o = engine::FindTapTarget(game.world(), path)) under.push_back(o);
        std::vector<engine::UiNode> nodes;
        for (engine::Canvas* canvas : engine::Canvas::Sorted(game.world())) {
            if (!Seen(*canvas)) continue;
            nodes.clear();
            engine::CollectCanvas(*canvas, nodes);
            for (const engine::UiNode& node : nodes) Take(node, under);
        }
    }

    // What is wrong with the screen, one line each.
    std::vector<std::string> Faults(bool checkTextSize) const {
        std::vector<std::string> faults;
        const Rect screen{-1.0f, -1.0f, game_.width() + 2.0f, game_.height() + 2.0f};
        for (const Item& item : items_) {
            const Rect in = Intersection(item.rect, screen);
            if (in.width < item.rect.width - 0.5f || in.height < item.rect.height - 0.5f)
                faults.push_back(Name(item.object) + " runs off the screen " + Describe(item.rect));
            for (const Rect& banner : banners_)
                if (Overlap(item.rect, banner)) faults.push_back(Name(item.object) + " lies under the banner");
            if (!item.isText) continue;
            if (checkTextSize && item.pixels < kSmallestText - 0.01f) {
                std::ostringstream s;
                s << Name(item.object) << " is " << item.pixels << " px tall, under " << kSmallestText;
                faults.push_back(s.str());
            }
            if (item.dimmed) continue;
            if (const std::string low = LowContrast(item); !low.empty()) faults.push_back(low);
        }
        for (size_t i = 0; i < items_.size(); ++i)
            for (size_t j = i + 1; j < items_.size(); ++j) {
                const Item &a = items_[i], &b = items_[j];
                if (a.button && a.button == b.button) continue;  // a button and its own caption
                if (!Overlap(a.rect, b.rect) || MayOverlap(a, b)) continue;
                faults.push_back(Name(a.object) + " and " + Name(b.object) + " overlap " +
                                 Describe(Intersection(a.rect, b.rect)));
            }
        return faults;
    }

    size_t count() const { return items_.size(); }

private:
    struct Backing {
        Rect rect;
        engine::Color color;
        float opacity;
    };

    void Take(const engine::UiNode& node, const std::vector<engine::SceneObject*>& under) {
        if (!node.graphic || node.object->path().empty()) return;
        const float opacity = Opacity(node);
        const Rect whole = Bounds(node, node.layout.rect);
        const std::string path = node.object->path();
        // The banner: the small strip along the bottom or the rectangle in the middle.
        if (opacity > 0.5f && (path.ends_with("AdBanner/Small") || path.ends_with("AdBanner/Large")))
            banners_.push_back(whole);
        if (dynamic_cast<const engine::BlockingGraphic*>(node.graphic)) return;
        const auto* image = dynamic_cast<const engine::Image*>(node.graphic);
        if (image && opacity > 0.02f) backings_.push_back({whole, node.graphic->color, opacity});
        const bool mine = std::any_of(under.begin(), under.end(), [&](engine::SceneObject* root) {
            return node.object == root || node.object->transform().IsChildOf(root->transform());
        });
        if (!mine || opacity < 0.5f) return;
        engine::SceneObject* owner = nullptr;
        engine::Button* button = engine::FindHandler<engine::Button>(node.object, &owner);
        if (button && !owner->activeInHierarchy()) button = nullptr;
        Item item;
        item.object = node.object;
        item.button = button ? owner : nullptr;
        item.rect = whole;
        item.drawn = backings_.size();
        item.dimmed = button && !button->isInteractable();
        if (const auto* text = dynamic_cast<const engine::Text*>(node.graphic)) {
            float size = 0.0f;
            const auto inked = Inked(node, *text, size);
            if (!inked) return;
            item.isText = true;
            item.rect = *inked;
            item.pixels = size * glm::length(Vec2(node.layout.toScreen[1]));
            item.color = node.graphic->color;
            item.opacity = opacity;
            item.outline = node.object->GetComponent<engine::Outline>();
        } else if (!button || (node.graphic != button->targetGraphic.get() &&
                               !(!button->targetGraphic && node.object == owner))) {
            return;  // only a button's own drawing stands for it
        }
        if (item.rect.width < 1.0f || item.rect.height < 1.0f) return;  // scaled away
        if (node.clipped) {
            if (!node.clip.Contains(item.rect.center())) return;
            item.rect = Intersection(item.rect, node.clip);
        }
        items_.push_back(item);
    }

    // A text's colour against its outline, or against what is drawn behind it where it has none.
    std::string LowContrast(const Item& item) const {
        const Item& e = item;
        std::ostringstream s;
        if (e.outline && std::max(std::abs(e.outline->effectDistance.x), std::abs(e.outline->effectDistance.y)) >= 3.0f) {
            const float c = Contrast(e.color, e.outline->effectColor);
            if (c >= kContrast) return "";
            s << Name(item.object) << ": its outline stands out " << c << ":1 only (" << Hex(e.color)
              << " on " << Hex(e.outline->effectColor) << ")";
            return s.str();
        }
        // Behind it: the images drawn before it over its middle, the last solid one and what lies over that.
        const Vec2 middle = item.rect.center();
        std::vector<const Backing*> behind;
        for (size_t k = 0; k < item.drawn; ++k)
            if (backings_[k].rect.Contains(middle)) behind.push_back(&backings_[k]);
        auto solid = std::find_if(behind.rbegin(), behind.rend(),
                                  [](const Backing* b) { return b->opacity * b->color.a > 0.95f; });
        if (solid == behind.rend())
            return Name(item.object) + " has no outline and nothing solid behind it";
        engine::Color under = (*solid)->color;
        for (auto b = solid.base(); b != behind.end(); ++b) under = Over((*b)->color, (*b)->opacity, under);
        const float c = Contrast(Over(e.color, e.opacity, under), under);
        if (c >= kContrast) return "";
        s << Name(item.object) << " stands out " << c << ":1 only from what is behind it (" << Hex(e.color)
          << " on " << Hex(under) << ")";
        return s.str();
    }

    bool MayOverlap(const Item& a, const Item& b) const {
        const std::string pa = Name(a.object), pb = Name(b.object);
        for (const auto& [x, y] : kMayOverlap)
            if ((pa.ends_with(x) && pb.ends_with(y)) || (pa.ends_with(y) && pb.ends_with(x))) return true;
        return false;
    }

public:
    static std::string Describe(const Rect& r) {
        std::ostringstream s;
        s << "(" << r.x << ", " << r.y << " " << r.width << "x" << r.height << ")";
        return s.str();
    }

private:
    GameSession& game_;
    std::vector<Item> items_;
    std::vector<Rect> banners_;
    std::vector<Backing> backings_;
};

bool Settle(GameSession& game, Kelvo::MenuBase* menu, float extra = 1.5f) {
    if (!menu) return false;
    const bool up =
        game.RunUntil([&] { return menu->isOpenWithoutClosing() && !menu->IsBlockInput(); }, 20.0f);
    game.Seconds(extra);
    return up;
}

void Leave(GameSession& game, Kelvo::MenuBase* menu) {
    if (auto* scene = dynamic_cast<Menu_SceneBase*>(menu)) scene->_is_next = false;
    Kelvo::Co::Run(menu->Close());
    game.RunUntil([&] { return !menu->isOpen(); }, 5.0f);
    Kelvo::Co::Run(LoopServices::CloseAds());
    game.Seconds(0.3f);
}

// The game on one of the windows, its advertisements played as `ads` says.
class LayoutOnWindow : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    explicit LayoutOnWindow(ads::eAdSimulatorMode ads) : game{GetParam().first, GetParam().second, ads} {}

    GameSession game;
    std::vector<std::string> faults;

    void TearDown() override {
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    }

    // The screen's roots: the screen and the counters drawn over it.
    void Check(const std::string& state, const std::vector<std::string>& roots) {
        const Screen screen(game, roots);
        EXPECT_GT(screen.count(), 0u) << state << ": nothing was seen";
        for (const std::string& fault : screen.Faults(defaultWindow())) faults.push_back(state + ": " + fault);
    }
    // Text sizes are held to the smallest readable size on the default window only.
    bool defaultWindow() const { return game.width() == 720 && game.height() == 1280; }
};

// Advertisements on their card, as a player watches them.
class ScreenLayout : public LayoutOnWindow {
protected:
    ScreenLayout() : LayoutOnWindow(ads::eAdSimulatorMode::Watch) {}
};

// The bonus wheel shows only after a rewarded advertisement pays out: here one that pays at once.
class SpinWheelLayout : public LayoutOnWindow {
protected:
    SpinWheelLayout() : LayoutOnWindow(ads::eAdSimulatorMode::Instant) {}
};

TEST_P(ScreenLayout, TextsAndButtonsStandApartOnTheScreenAndAreReadable) {
    ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
    game.Seconds(1.0f);
    SystemSaveData& record = game.record();
    record.level = 2;
    record.bonusPlayedLevel = 2;
    record.coin_num = 2000;
    record.rare_coin = 2;
    record.pie_count_level = 3;
    // Every level cleared: the play screen's gauge reads the word for the top in both circles.
    record.allCleardLevel = GameConstant::SettingsOrDefault().PlayerLevelMax;
    ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
    ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
    ASSERT_TRUE(Settle(game, RentMenu<Menu_Title>(Menu_Title::kMenuName)));
    Check("title", {"Canvas_Title", "Canvas_Coin", "Canvas_Key"});

    ASSERT_TRUE(game.Tap("Canvas_Title/Root/Options"));
    game.Seconds(1.0f);
    Check("options", {"Canvas_Title/Root/Option"});
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/Option/Panel/Close"));
    game.Seconds(1.0f);

    ASSERT_TRUE(game.Tap("Canvas_Title/Root/Skin"));
    ASSERT_TRUE(Settle(game, RentMenu<Menu_SkinList>(Menu_SkinList::kMenuName)));
    Check("skin list", {"Canvas_SkinList", "Canvas_Coin", "Canvas_Key"});
    // The pair standing in the scene is what the list dresses: the key icons keep off them.
    auto* list = RentMenu<Menu_SkinList>(Menu_SkinList::kMenuName);
    ASSERT_FALSE(list->_keyicon_list.empty());
    std::vector<std::pair<std::string, engine::SceneObject*>> pair;
    for (auto* c : game.world().FindObjectsOfType<PlayableCharacter>()) pair.emplace_back("thrower", &c->sceneObject());
    for (auto* c : game.world().FindObjectsOfType<SupportCharacter>()) pair.emplace_back("supporter", &c->sceneObject());
    ASSERT_EQ(pair.size(), 2u);
    for (const auto& [who, body] : pair) {
        const auto shown = OnScreen(*body);
        ASSERT_TRUE(shown) << who;
        for (const auto& key : list->_keyicon_list)
            if (const auto icon = Drawn(game, *key); !icon || Overlap(*icon, *shown))
                faults.push_back("skin list: " + Name(key.get()) + " is not drawn clear of the " + who + " " +
                                 Screen::Describe(*shown));
    }
    ASSERT_TRUE(game.Tap("Canvas_SkinList/Root/Top/Back"));
    ASSERT_TRUE(Settle(game, RentMenu<Menu_Title>(Menu_Title::kMenuName)));

    size_t mark = game.mark();
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/StartButton"));
    ASSERT_TRUE(game.WaitFor("level_start", 20.0f, "", "", mark));
    auto* level = RentMenu<Menu_Level>(Menu_Level::kMenuName);
    ASSERT_NE(level, nullptr);
    // The gauge comes in at the level's start: at no frame under the key icons.
    const std::string gauge = "Canvas_Level/Root/NormalOnly/Gauge/";
    bool crossed = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (const char* part : {"From", "To", "Bar"})
                for (int i = 0; i < 3; ++i) {
                    const auto* key = engine::FindTapTarget(game.world(), "Canvas_Key/BackGround/Top/KeyIcon" + std::to_string(i));
                    const auto* piece = engine::FindTapTarget(game.world(), gauge + part);
                    const auto a = key ? Drawn(game, *key) : std::nullopt;
                    const auto b = piece ? Drawn(game, *piece) : std::nullopt;
                    if (a && b && Overlap(*a, *b) && !crossed) {
                        crossed = true;
                        faults.push_back("play: key icon " + std::to_string(i) + " lies over the gauge's " + part +
                                         " as it comes in");
                    }
                }
            return level->dragEnabled() && level->_current_ball_controller;
        },
        10.0f));
    game.Seconds(1.0f);
    Check("play", {"Canvas_Level", "Canvas_Coin", "Canvas_Key"});
    for (const char* circle : {"From", "To"}) {
        const auto* ring = engine::FindTapTarget(game.world(), gauge + circle);
        const auto* label = engine::FindTapTarget(game.world(), gauge + circle + "/Text");
        ASSERT_TRUE(ring && label) << circle;
        const auto* text = label->GetComponent<engine::Text>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, Kelvo::MessegeManagerUtility::ToMessage(102));
        const auto inked = Inked(game, *label);
        const auto outer = Drawn(game, *ring);
        ASSERT_TRUE(inked && outer) << circle;
        // On one line, and across the glyphs' quads (a little wider than their ink) stay within the circle.
        if (inked->x < outer->x - 0.5f || inked->x + inked->width > outer->x + outer->width + 0.5f ||
            inked->height > outer->height)
            faults.push_back(std::string("play: the gauge's ") + circle + " label spills out of its circle " +
                             Screen::Describe(*inked) + " in " + Screen::Describe(*outer));
    }
    Kelvo::Co::Run(level->Close());
    ASSERT_TRUE(game.RunUntil([&] { return !level->isOpen(); }, 10.0f));

    auto* result = RentMenu<Menu_CoinResult>(Menu_CoinResult::kMenuName);
    ASSERT_NE(result, nullptr);
    Kelvo::Co::Run(result->Open(0, 120, 2));
    ASSERT_TRUE(game.RunUntil(
        [&] { return engine::FindTapTarget(game.world(), "Canvas_CoinResult/BackGround/Bottom/Next"); }, 15.0f));
    game.Seconds(1.5f);
    Check("result", {"Canvas_CoinResult", "Canvas_Coin"});
    Leave(game, result);

    for (int stage : {2, 1}) {
        record.stage = stage;
        auto* failed = RentMenu<Menu_LevelFailed>(Menu_LevelFailed::kMenuName);
        ASSERT_NE(failed, nullptr);
        Kelvo::Co::Run(failed->Open(3));
        ASSERT_TRUE(Settle(game, failed));
        if (stage > 1) game.Seconds(GameConstant::SettingsOrDefault().WaitForRetryButtonAt_LevelFailed + 1.0f);
        Check("failed on stage " + std::to_string(stage), {"Canvas_LevelFailed", "Canvas_Coin", "Canvas_Key"});
        Leave(game, failed);
    }

    Kelvo::Co::Run(LoopServices::OpenAds(Menu_Ads::eAdsType::InterstitialMovie));
    ASSERT_TRUE(game.RunUntil([&] { return engine::FindTapTarget(game.world(), "AdCard/Button_Close"); }, 10.0f));
    game.Seconds(1.0f);
    Check("advertisement", {"AdCard"});
}

// The reward screens after a cleared level, and the come-back bonus, as the chain shows them.
TEST_P(ScreenLayout, RewardScreensStandApartOnTheScreenAndAreReadable) {
    ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
    ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
    ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
    SystemSaveData& record = SaveDataHolder::instance()->system_data;
    record.level = 3;
    record.rare_coin = 3;
    record.coin_num = 80;
    record.pie_count_level = 1;
    record.bonusPlayedLevel = 1;

    auto* chest = RentMenu<Menu_Chest>(Menu_Chest::kMenuName);
    ASSERT_NE(chest, nullptr);
    Kelvo::Co::Run(chest->Open(false));
    ASSERT_TRUE(Settle(game, chest));
    Check("chest room", {"Canvas_Chest", "Canvas_Coin", "Canvas_Key"});
    for (int card : {0, 4, 8}) chest->_item_prizes[static_cast<size_t>(card)]->OnClick(), game.Seconds(0.5f);
    game.Seconds(4.0f);
    Check("chest room after a turn", {"Canvas_Chest", "Canvas_Coin", "Canvas_Key"});
    Leave(game, chest);

    auto* offer = RentMenu<Menu_ParameterUp>(Menu_ParameterUp::kMenuName);
    ASSERT_NE(offer, nullptr);
    Kelvo::Co::Run(offer->Open(false));
    ASSERT_TRUE(Settle(game, offer));
    Check("upgrade offer", {"Canvas_ParameterUp", "Canvas_Coin"});
    Leave(game, offer);

    record.level = 5;
    auto* gift = RentMenu<Menu_GiftBox>(Menu_GiftBox::kMenuName);
    ASSERT_NE(gift, nullptr);
    Kelvo::Co::Run(gift->Open(false));
    ASSERT_TRUE(Settle(game, gift, 3.0f));  // its Next comes after two seconds
    Check("gift box", {"Canvas_GiftBox", "Canvas_Coin"});
    Leave(game, gift);

    auto* back = RentMenu<Menu_ComeBack>(Menu_ComeBack::kMenuName);
    ASSERT_NE(back, nullptr);
    Kelvo::Co::Run(back->Open(false, false));
    ASSERT_TRUE(Settle(game, back));
    Check("come-back bonus", {"Canvas_ComeBack", "Canvas_Coin"});
    Leave(game, back);
}

// The bonus wheel, reached as a player reaches it: the result screen's bonus offer, the
// advertisement, then the wheel come in and still at rest, at every frame of the turn (the
// multipliers go round with the disc) and stopped with the won multiplier up.
TEST_P(SpinWheelLayout, WheelStandsApartOnTheScreenAndIsReadable) {
    ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
    ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
    ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
    ASSERT_TRUE(Settle(game, RentMenu<Menu_Title>(Menu_Title::kMenuName)));
    auto* result = RentMenu<Menu_CoinResult>(Menu_CoinResult::kMenuName);
    auto* wheel = RentMenu<Menu_Spin>(Menu_Spin::kMenuName);
    ASSERT_TRUE(result && wheel);
    Kelvo::Co::Run(result->Open(0, 120, 2));
    ASSERT_TRUE(Settle(game, result));

    const size_t mark = game.mark();
    ASSERT_TRUE(game.Tap("Canvas_CoinResult/BackGround/Bottom/Reward/RewardCoin/Bonus/Button"));
    // Come in, still at rest: the advertisement has paid and the disc has not moved yet.
    ASSERT_TRUE(game.RunUntil(
        [&] { return wheel->isOpenWithoutClosing() && !Kelvo::TweenUtility::IsPlaying(wheel->_tweens, "in"); }, 20.0f));
    ASSERT_FALSE(wheel->isSpinning());
    const std::vector<std::string> roots = {"Canvas_Spin", "Canvas_Coin"};
    Check("wheel before the spin", roots);
    ASSERT_TRUE(game.WaitFor("spin", 5.0f, "", "", mark));

    // Every frame of the turn, the first faulty one told (the next would repeat it a little further on).
    const float start = wheel->discAngle();
    int turned = 0;
    bool told = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (game.Saw("spin_stop", mark)) return true;
            if (wheel->discAngle() != start) ++turned;
            if (!told)
                for (const std::string& fault : Screen(game, roots).Faults(defaultWindow())) {
                    told = true;
                    faults.push_back("wheel turning at " + std::to_string(wheel->discAngle()) + " degrees: " + fault);
                }
            return false;
        },
        20.0f));
    EXPECT_GT(turned, 10) << "the wheel was not seen turning";

    // The won multiplier pops up over the disc when it stops: checked once it stands at its full size.
    const auto* win = engine::FindTapTarget(game.world(), "Canvas_Spin/Root/Wheel/Win");
    ASSERT_TRUE(win);
    ASSERT_TRUE(game.RunUntil([&] { return win->activeInHierarchy() && win->transform().localScale().x >= 0.999f; },
                              2.0f));
    ASSERT_TRUE(wheel->isOpenWithoutClosing()) << "the wheel closed before its multiplier was seen";
    const auto* label = win->Find("Text");
    const auto* line = label ? label->GetComponent<engine::Text>() : nullptr;
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, Kelvo::MessegeManagerUtility::ToMessage(24) + std::to_string(wheel->GetMagnification()) + "!");
    Check("wheel stopped on " + line->text, roots);
}

// The "final shot" band shows while the finale's pie flies. The winning hit's own words come up
// where it stands, so the band goes with the hit and does not come back when the finale ends;
// a miss takes it down as the floor's music returns, and the next finale shows it again.
TEST(FinaleTicker, GoesWithTheWinningHitAndStaysGone) {
    GameSession game{720, 1280, ads::eAdSimulatorMode::Watch};
    ASSERT_TRUE(game.WaitFor("menu_open", 60.0f, "menu", "Canvas_Policy"));
    ASSERT_TRUE(game.Tap("Canvas_Policy/Root/Panel/Button_Agree"));
    ASSERT_TRUE(game.WaitFor("title_ready", 30.0f));
    ASSERT_TRUE(Settle(game, RentMenu<Menu_Title>(Menu_Title::kMenuName)));
    const size_t mark = game.mark();
    ASSERT_TRUE(game.Tap("Canvas_Title/Root/StartButton"));
    ASSERT_TRUE(game.WaitFor("level_start", 20.0f, "", "", mark));
    auto* level = RentMenu<Menu_Level>(Menu_Level::kMenuName);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return level->dragEnabled() && level->_current_ball_controller; }, 10.0f));

    const std::string band = "Canvas_Level/Root/BgmTicker/Band";
    const std::string line = band + "/Text";
    // The most the band shows from `from` seconds on, over `seconds` of frames.
    auto most = [&](float from, float seconds) {
        float t = 0.0f, top = 0.0f;
        while (t < seconds) {
            game.Frame();
            t += game.world().time().unscaledDeltaTime();
            if (t >= from) top = std::max({top, DrawnOpacity(game, band), DrawnOpacity(game, line)});
        }
        return top;
    };

    for (bool missed : {false, true}) {
        SCOPED_TRACE(missed ? "a missed finale" : "a winning finale");
        level->PlaySlowMotion_BGM_Dramroll();
        game.Seconds(0.6f);
        EXPECT_GT(DrawnOpacity(game, line), 0.9f) << "the band is not up while the finale's pie flies";
        if (!missed) level->PlaySlowMotionBGM_Vetoven();
        Kelvo::Co::Run(level->EndSloMotionBGM(missed));
        EXPECT_LT(most(0.8f, 4.5f), 0.05f) << "the band is still up, or back, after the finale";
    }
}

const auto kWindows = ::testing::Values(std::make_pair(720, 1280), std::make_pair(1080, 1920),
                                        std::make_pair(1080, 2400));
std::string WindowName(const ::testing::TestParamInfo<std::pair<int, int>>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}
INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayout, kWindows, WindowName);
INSTANTIATE_TEST_SUITE_P(Windows, SpinWheelLayout, kWindows, WindowName);

}  // namespace
