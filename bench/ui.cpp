// UI of a busy screen: a canvas of 300 elements (a grid of 100 cards, each a
// rounded panel, an icon and a price text, under a masked strip). Measures the
// layout pass, a hit test at a point and one tap routed through the event
// system; budget 0.2 ms each.
#include <benchmark/benchmark.h>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

// Times four UI jobs on one crowded canvas: layout, hit testing, a tap, and building vertices.
// Each benchmark constructs its own BusyScreen, whose constructor makes the world current, sets
// the screen size and builds the whole object tree before timing starts. The canvas and event
// system pointers refer to components living in that world, so they are good only as long as the
// BusyScreen is. CollectCanvas produces the node list that Populate later turns into a mesh; no
// frame phases are run in between.
struct BusyScreen {
    engine::World world;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;

    BusyScreen() {
        world.MakeCurrent();
        world.input().SetScreenSize(1080, 1920);
        auto* root = world.CreateObject("Canvas_Skin");
        canvas = root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>();
        events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        auto* view = world.CreateObject("Scroll", root);
        auto* viewRect = view->AddComponent<engine::RectTransform>();
        viewRect->Stretch();
        view->AddComponent<engine::RectMask>();
        auto* content = world.CreateObject("Content", view);
        auto* contentRect = content->AddComponent<engine::RectTransform>();
        // Both anchors sit at y = 1 and span the full width, so the strip hangs from one edge of
        // the view. Its size starts at zero height and is left to the grid's fitContent.
        contentRect->anchorMin = {0, 1};
        contentRect->anchorMax = {1, 1};
        contentRect->pivot = {0.5f, 1};
        contentRect->sizeDelta = {0, 0};
        auto* grid = content->AddComponent<engine::LayoutGroup>();
        grid->axis = engine::LayoutGroup::Axis::Grid;
        // Four cells of 240 with three gaps of 20 take 1020 units across. A hundred cards then
        // make 25 rows, 25 x 300 + 24 x 20 = 7980 units, far longer than the 1920 screen, which
        // gives the mask something to cut.
        grid->cellSize = {240, 300};
        grid->spacing = 20;
        grid->constraintCount = 4;
        grid->fitContent = true;
        for (int i = 0; i < 100; ++i) {
            auto* card = world.CreateObject("Card" + std::to_string(i), content);
            card->AddComponent<engine::RectTransform>();
            auto* panel = card->AddComponent<engine::Image>();
            panel->cornerRadius = 30;
            panel->bottomEdge = 10;
            card->AddComponent<engine::Button>();
            auto* icon = world.CreateObject("Icon", card);
            auto* iconRect = icon->AddComponent<engine::RectTransform>();
            iconRect->sizeDelta = {160, 160};
            iconRect->anchoredPosition = {0, 30};
            // A radius of 80 is half the 160 side, which rounds the icon into a full circle.
            icon->AddComponent<engine::Image>()->cornerRadius = 80;
            auto* price = world.CreateObject("Price", card);
            auto* priceRect = price->AddComponent<engine::RectTransform>();
            priceRect->sizeDelta = {200, 60};
            priceRect->anchoredPosition = {0, -100};
            auto* text = price->AddComponent<engine::Text>();
            // Prices run from 100 to 10000, so the texts are three to five digits long.
            text->text = std::to_string(100 * (i + 1));
            text->fontSize = 44;
        }
    }
};

void BM_LayoutPass(benchmark::State& state) {
    BusyScreen screen;
    std::vector<engine::UiNode> nodes;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later passes measure layout and not regrowth of
        // the list.
        nodes.clear();
        engine::CollectCanvas(*screen.canvas, nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["elements"] = static_cast<double>(nodes.size());
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
    BusyScreen screen;
    std::vector<engine::RaycastResult> hits;
    for (auto _ : state) {
        // The same point is used for the tap below, so the two timings can be compared.
        engine::EventSystem::RaycastAll(screen.world, {400, 1500}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_TapThroughEventSystem(benchmark::State& state) {
    BusyScreen screen;
    for (auto _ : state) {
        // A press followed by a release at the same point makes one complete tap per iteration, so
        // no press is left pending for the next. The buttons have no handler attached here, which
        // keeps game code out of the figure.
        screen.events->Process(true, true, false, {400, 1500});
        screen.events->Process(false, false, true, {400, 1500});
    }
}
BENCHMARK(BM_TapThroughEventSystem)->Unit(benchmark::kMicrosecond);

void BM_BuildGeometry(benchmark::State& state) {
    BusyScreen screen;
    std::vector<engine::UiNode> nodes;
    engine::UiMesh mesh;
    for (auto _ : state) {
        nodes.clear();
        // Layout is repeated inside the loop, so this time includes what BM_LayoutPass measures;
        // subtract that to see the cost of the vertices alone.
        engine::CollectCanvas(*screen.canvas, nodes);
        // The mesh is emptied each pass because Populate is called for every node on the same
        // mesh; the vertex counter at the end therefore describes a single pass.
        mesh.Clear();
        for (const auto& n : nodes) n.graphic->Populate(mesh, n);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
}
BENCHMARK(BM_BuildGeometry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
