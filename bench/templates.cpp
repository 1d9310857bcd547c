// Cost of copying a parsed 200-object template into the world (a menu or a
// level): objects, components, fields and references remapped. The copy is
// destroyed outside the timed part.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace {

// Times two stages of the same template: parsing its JSON text, and copying the parsed result into
// a World. Register ties the type and field names used in the JSON to the members of Key, Mover
// and Label, and both benchmarks call it before parsing. MakeTree writes the text with those same
// names, so a renamed field must change in both places. The copy benchmark parses once up front
// and then instantiates that one prototype repeatedly.
struct Key {
    float time = 0.0f;
    float value = 0.0f;
};

class Mover : public engine::Component {
public:
    float speed = 0.0f;
    engine::Vec3 direction{0.0f};
    std::vector<Key> curve;
    engine::Ref<engine::SceneObject> target;
};

// Refers to a component, whereas Mover refers to an object; the JSON gives both as an object path,
// so the two kinds of reference are both exercised.
class Label : public engine::Component {
public:
    std::string text;
    engine::Vec4 colour{1.0f};
    engine::Ref<Mover> mover;
};

// Runs again each time a benchmark function is entered, so registering the same names repeatedly
// has to be harmless.
void Register() {
    engine::ComponentRegistry::RegisterStruct<Key>([](engine::Fields<Key>& f) {
        f.Field("time", &Key::time);
        f.Field("value", &Key::value);
    });
    engine::ComponentRegistry::Register<Mover>("BenchMover", [](engine::Fields<Mover>& f) {
        f.Field("speed", &Mover::speed);
        f.Field("direction", &Mover::direction);
        f.Field("curve", &Mover::curve);
        f.Field("target", &Mover::target);
    });
    engine::ComponentRegistry::Register<Label>("BenchLabel", [](engine::Fields<Label>& f) {
        f.Field("text", &Label::text);
        f.Field("colour", &Label::colour);
        f.Field("mover", &Label::mover);
    });
}

// A root, 9 groups of 21 objects with two components each, and a footer: 200 objects.
std::string MakeTree() {
    std::string groups;
    for (int g = 0; g < 9; ++g) {
        std::string children;
        for (int c = 0; c < 21; ++c) {
            const std::string name = "Item_" + std::to_string(c);
            // Item names repeat in every group, so the label's path needs the group as well: for g
            // = 3 and c = 5 the target is "Group_3" and the mover is "Group_3/Item_5", the item
            // itself. The 189 items carry 378 components with one reference each.
            children +=
                std::string(c ? "," : "") + R"({"name":")" + name +
                R"(","position":[1,2,3],"rotation":[0,45,0],"components":[)"
                R"({"type":"BenchMover","fields":{"speed":2.5,"direction":[0,1,0],)"
                R"("curve":[{"time":0,"value":0},{"time":0.5,"value":1},{"time":1,"value":0}],"target":"Group_)" +
                std::to_string(g) +
                R"("}},)"
                R"({"type":"BenchLabel","fields":{"text":"hello","colour":"#FFD34E","mover":"Group_)" +
                std::to_string(g) + "/" + name + R"("}}]})";
        }
        groups += std::string(g ? "," : "") + R"({"name":"Group_)" + std::to_string(g) + R"(","children":[)" +
                  children + "]}";
    }
    return R"({"name":"Bench","children":[)" + groups + R"(,{"name":"Footer"}]})";
}

void BM_InstantiateTemplate200(benchmark::State& state) {
    Register();
    auto prototype = engine::Template::Parse(MakeTree(), "bench");
    if (!prototype) {
        state.SkipWithError("the bench template does not parse");
        return;
    }
    engine::World world;
    for (auto _ : state) {
        engine::SceneObject* copy = prototype->Instantiate(world);
        benchmark::DoNotOptimize(copy);
        // Without the pause the teardown would count as copying; without the teardown the world
        // would grow by a whole tree per iteration.
        state.PauseTiming();
        world.DestroyImmediate(copy);
        world.RunStartPhase();  // lets the world drop the emptied component slots
        state.ResumeTiming();
    }
    // Counted from the parsed prototype, so a change to MakeTree shows up in the report.
    state.counters["objects"] = static_cast<double>(prototype->nodes().size());
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_ParseTemplate200(benchmark::State& state) {
    Register();
    const std::string text = MakeTree();
    // The parsed template is a temporary that dies at the end of this statement, so freeing it is
    // timed too; building the text is not.
    for (auto _ : state) benchmark::DoNotOptimize(engine::Template::Parse(text, "bench"));
}
BENCHMARK(BM_ParseTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
