/*
 * Checks how JSON text becomes a template and how a template becomes live objects in a world. The
 * tests register small component types, parse text with Template::Parse, instantiate the result
 * and compare the copies with what was written. References are written as object paths and must
 * end up pointing into the copy that holds them. The fixture gives each test a fresh world and
 * captures the log, so a failed parse is judged by its message as well as by its null result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/assets/Asset.h"
#include "engine/assets/PackageStore.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Template;

// Element type of Sample::keys. Its reference lets the tests check paths that sit inside a struct
// inside a list.
struct Key {
    float time = 0.0f;
    float value = 0.0f;
    Ref<SceneObject> marker;
};

enum class eShape { Box, Ball, Cone };

class Marker : public engine::Component {
public:
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

// A component with one field of every kind a template can set.
class Sample : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    // Eight bits wide, so 200 fits and 300 has to be refused instead of wrapping to 44.
    uint8_t small = 0;
    float speed = 0.0f;
    double exact = 0.0;
    std::string label;
    eShape shape = eShape::Box;
    engine::Vec2 size{0.0f};
    engine::Vec3 offset{0.0f};
    engine::Vec4 colour{0.0f};
    engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<Key> keys;
    Ref<SceneObject> target;
    Ref<Marker> marker;
    Ref<Sample> peer;
    std::vector<Ref<SceneObject>> list;
    engine::TemplateRef prefab;
    std::string viaSetter;

    // What the references read when the copy woke up.
    bool awakeSawTarget = false;
    bool awakeSawMarker = false;
    // Records whether the references were already set at this moment; waking components before
    // wiring them would leave both flags false.
    void Awake() override {
        awakeSawTarget = static_cast<bool>(target);
        awakeSawMarker = static_cast<bool>(marker);
    }
};

class SampleBase : public engine::Component {
public:
    int baseValue = 0;
};
class SampleDerived : public SampleBase {
public:
    int ownValue = 0;
};

// Tells the registry which types and fields JSON may name. It runs from SetUp, so a process with
// several tests registers the same types repeatedly. A field added to Sample can't be set from a
// template until it is listed here.
void RegisterTestComponents() {
    using engine::ComponentRegistry;
    using engine::Fields;
    ComponentRegistry::RegisterEnum<eShape>(
        {{"Box", eShape::Box}, {"Ball", eShape::Ball}, {"Cone", eShape::Cone}});
    ComponentRegistry::RegisterStruct<Key>([](Fields<Key>& f) {
        f.Field("time", &Key::time);
        f.Field("value", &Key::value);
        f.Field("marker", &Key::marker);
    });
    ComponentRegistry::Register<Marker>("Marker");
    ComponentRegistry::Register<Sample>("Sample", [](Fields<Sample>& f) {
        f.Field("flag", &Sample::flag);
        f.Field("count", &Sample::count);
        f.Field("small", &Sample::small);
        f.Field("speed", &Sample::speed);
        f.Field("exact", &Sample::exact);
        f.Field("label", &Sample::label);
        f.Field("shape", &Sample::shape);
        f.Field("size", &Sample::size);
        f.Field("offset", &Sample::offset);
        f.Field("colour", &Sample::colour);
        f.Field("turn", &Sample::turn);
        f.Field("numbers", &Sample::numbers);
        f.Field("switches", &Sample::switches);
        f.Field("keys", &Sample::keys);
        f.Field("target", &Sample::target);
        f.Field("marker", &Sample::marker);
        f.Field("peer", &Sample::peer);
        f.Field("list", &Sample::list);
        f.Field("prefab", &Sample::prefab);
        // Takes the value through a function instead of a member pointer. The prefix proves that
        // it ran: "x" in the JSON ends up as "set:x".
        f.Setter<std::string>("setter", [](Sample& s, const std::string& v) { s.viaSetter = "set:" + v; });
    });
    ComponentRegistry::Register<SampleBase>(
        "SampleBase", [](Fields<SampleBase>& f) { f.Field("baseValue", &SampleBase::baseValue); });
    ComponentRegistry::Register<SampleDerived>("SampleDerived", [](Fields<SampleDerived>& f) {
        // Brings in the fields registered for SampleBase, so that baseValue is accepted under the
        // type SampleDerived.
        f.Inherit<SampleBase>();
        f.Field("ownValue", &SampleDerived::ownValue);
    });
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        engine::Log::Capture(&log_);
        // With lower levels dropped, the tests that count lines in log_ count errors only.
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    }
    void TearDown() override {
        // The log was given a pointer to log_, so capture has to end before the fixture and its
        // string are destroyed.
        engine::Log::Capture(nullptr);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    std::string log_;
    engine::World world_;
};

// Tree shared by the first two tests. Paths are counted from Root, which also holds the Sample:
// "Body/Hand" goes down two levels and "." is Root itself. The references name children that are
// written further down, so they can't be resolved in one pass from top to bottom.
const char* kTree = R"({
  "name": "Root",
  "layer": 3,
  "components": [{"type": "Sample", "fields": {
      "flag": true, "count": -3, "small": 200, "speed": 1.5, "exact": 2, "label": "hi",
      "shape": "Cone", "size": [1, 2], "offset": [1, 2, 3], "colour": "#FF000080", "turn": [0, 90, 0],
      "numbers": [1, 2, 3], "switches": [true, false],
      "keys": [{"time": 1, "value": 2, "marker": "Body/Hand"}, {"time": 3}],
      "target": "Body", "marker": "Body/Hand", "peer": ".", "list": ["Body", "."], "setter": "x"}}],
  "children": [
    {"name": "Body", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "children": [{"name": "Hand", "components": [{"type": "Marker"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Marker"}]},
    {"name": "Off", "components": [{"type": "Marker", "enabled": false}]}
  ]
})";

TEST_F(TemplateTest, EveryFieldKindReachesTheCopy) {
    auto prototype = Template::Parse(kTree, "tree.template.json");
    ASSERT_TRUE(prototype) << log_;
    SceneObject* root = prototype->Instantiate(world_);
    ASSERT_TRUE(root);
    // Instantiate adds "(Clone)" to the name of a single copy, while InstantiateAll leaves scene
    // roots their own names.
    EXPECT_EQ(root->name(), "Root(Clone)");
    EXPECT_EQ(root->layer(), 3);
    auto* s = root->GetComponent<Sample>();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, -3);
    EXPECT_EQ(s->small, 200);
    EXPECT_FLOAT_EQ(s->speed, 1.5f);
    EXPECT_DOUBLE_EQ(s->exact, 2.0);
    EXPECT_EQ(s->label, "hi");
    EXPECT_EQ(s->shape, eShape::Cone);
    EXPECT_EQ(s->size, engine::Vec2(1, 2));
    EXPECT_EQ(s->offset, engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(s->colour.r, 1.0f);
    EXPECT_FLOAT_EQ(s->colour.g, 0.0f);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_FLOAT_EQ(s->colour.a, 128.0f / 255.0f);
    // Compared by angle, because q and -q are the same rotation and float rounding makes exact
    // equality unreliable.
    EXPECT_LT(engine::AngleBetween(s->turn, engine::EulerToQuat({0, 90, 0})), 0.01f);
    EXPECT_EQ(s->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(s->viaSetter, "set:x");

    SceneObject* body = root->Find("Body");
    SceneObject* hand = root->Find("Body/Hand");
    ASSERT_TRUE(body && hand);
    EXPECT_EQ(body->transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(body->transform().localScale(), engine::Vec3(2, 2, 2));
    EXPECT_LT(engine::AngleBetween(body->transform().localRotation(), engine::EulerToQuat({0, 90, 0})),
              0.01f);
    EXPECT_EQ(s->target.get(), body);
    EXPECT_EQ(s->marker.get(), hand->GetComponent<Marker>());
    // The field's type decides what a path yields. The same "." gives the Sample component here
    // and the root object in list[1], just as "Body/Hand" gives a Marker for the marker field.
    EXPECT_EQ(s->peer.get(), s);
    ASSERT_EQ(s->list.size(), 2u);
    EXPECT_EQ(s->list[0].get(), body);
    EXPECT_EQ(s->list[1].get(), root);
    ASSERT_EQ(s->keys.size(), 2u);
    EXPECT_EQ(s->keys[0].marker.get(), hand);
    EXPECT_FLOAT_EQ(s->keys[1].time, 3.0f);
    EXPECT_FALSE(s->keys[1].marker);

    // Wired before anything woke up.
    EXPECT_TRUE(s->awakeSawTarget);
    EXPECT_TRUE(s->awakeSawMarker);
    EXPECT_EQ(hand->GetComponent<Marker>()->awakeCount, 1);
    // Hidden objects and disabled components are made as written and stay asleep.
    SceneObject* hidden = root->Find("Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->GetComponent<Marker>()->awakeCount, 0);
    auto* off = root->Find("Off")->GetComponent<Marker>();
    EXPECT_FALSE(off->enabled());
    EXPECT_FALSE(off->isActiveAndEnabled());
}

// Changes the first copy before making the second. If copies and prototype shared storage, the
// second would show a count of 99, a fourth number or a key time of 50 instead of the parsed
// values.
TEST_F(TemplateTest, CopiesAreIndependentOfEachOtherAndOfThePrototype) {
    auto prototype = Template::Parse(kTree, "tree.template.json");
    ASSERT_TRUE(prototype);
    SceneObject* first = prototype->Instantiate(world_);
    auto* a = first->GetComponent<Sample>();
    a->count = 99;
    a->numbers.push_back(4);
    a->keys[0].time = 50.0f;
    first->Find("Body")->setName("Renamed");

    SceneObject* second = prototype->Instantiate(world_);
    auto* b = second->GetComponent<Sample>();
    EXPECT_EQ(b->count, -3);
    EXPECT_EQ(b->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(b->keys[0].time, 1.0f);
    // References point into their own copy.
    EXPECT_EQ(b->target.get(), second->Find("Body"));
    EXPECT_EQ(b->peer.get(), b);
    EXPECT_EQ(b->keys[0].marker.get(), second->Find("Body/Hand"));
    EXPECT_NE(b->target.get(), a->target.get());
    // The reference follows the object and not the path, so renaming Body leaves it intact.
    EXPECT_EQ(a->target.get(), first->Find("Renamed"));

    // Destroying a copy leaves the prototype whole.
    world_.Destroy(first);
    // Completes the destruction now, so the third copy is made after the first is gone. From here
    // on, first and a must not be used.
    world_.FlushDestroyed();
    SceneObject* third = prototype->Instantiate(world_, second);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->parent(), second);
    auto* c = third->GetComponent<Sample>();
    EXPECT_EQ(c->count, -3);
    EXPECT_EQ(c->target.get(), third->Find("Body"));
    EXPECT_TRUE(b->target);
}

TEST_F(TemplateTest, InheritedFieldsAreSetThroughTheDerivedType) {
    auto prototype = Template::Parse(
        R"({"name":"D","components":[{"type":"SampleDerived","fields":{"baseValue":4,"ownValue":5}}]})", "d");
    ASSERT_TRUE(prototype) << log_;
    auto* d = prototype->Instantiate(world_)->GetComponent<SampleDerived>();
    EXPECT_EQ(d->baseValue, 4);
    EXPECT_EQ(d->ownValue, 5);
}

struct BadCase {
    const char* label;
    const char* text;
    std::vector<const char*> expected;  // every one appears in the log line
};

// The one-line rule means that an error deep in the tree is reported once and not again by the
// levels above it.
TEST_F(TemplateTest, BadTemplatesYieldNoneWithOneLineNamingFileObjectAndField) {
    // Indexes in the messages count from zero: 'keys[1].marker' is in the second key. Object paths
    // in messages include the root's name, as in 'R/C', unlike the reference paths in kTree. No
    // resolver is passed, so "Nowhere" can't be found.
    const BadCase cases[] = {
        {"unknown component",
         R"({"name":"R","children":[{"name":"C","components":[{"type":"Nope"}]}]})",
         {"bad.json", "'R/C'", "'Nope'", "unknown component"}},
        {"wrong field type",
         R"({"name":"R","components":[{"type":"Sample","fields":{"speed":"fast"}}]})",
         {"bad.json", "'R'", "'Sample'", "'speed'", "expected a number"}},
        {"integer field given a fraction",
         R"({"name":"R","components":[{"type":"Sample","fields":{"count":1.5}}]})",
         {"'count'", "expected an integer"}},
        {"integer out of range",
         R"({"name":"R","components":[{"type":"Sample","fields":{"small":300}}]})",
         {"'small'", "out of range"}},
        {"broken reference",
         R"({"name":"R","children":[{"name":"A","components":[{"type":"Sample","fields":{"target":"Missing/Part"}}]}]})",
         {"bad.json", "'R/A'", "'target'", "broken reference 'Missing/Part'"}},
        {"broken reference inside a struct",
         R"({"name":"R","components":[{"type":"Sample","fields":{"keys":[{"time":1},{"marker":"X"}]}}]})",
         {"'keys[1].marker'", "broken reference 'X'"}},
        {"reference to an object without the component",
         R"({"name":"R","children":[{"name":"A"}],"components":[{"type":"Sample","fields":{"marker":"A"}}]})",
         {"'marker'", "has no Marker"}},
        {"unknown field",
         R"({"name":"R","components":[{"type":"Sample","fields":{"sped":1}}]})",
         {"'sped'", "unknown field"}},
        {"unknown enum name",
         R"({"name":"R","components":[{"type":"Sample","fields":{"shape":"Cube"}}]})",
         {"'shape'", "Cube"}},
        {"bad colour",
         R"({"name":"R","components":[{"type":"Sample","fields":{"colour":"#12"}}]})",
         {"'colour'"}},
        {"vector of the wrong length",
         R"({"name":"R","components":[{"type":"Sample","fields":{"offset":[1,2]}}]})",
         {"'offset'", "3 numbers"}},
        {"layer out of range", R"({"name":"R","layer":40})", {"'R'", "'layer'"}},
        {"object without a name", R"({"name":"R","children":[{"active":true}]})", {"needs a \"name\""}},
        {"unknown key", R"({"name":"R","colour":1})", {"unknown key 'colour'"}},
        {"not JSON", R"({"name":"R",)", {"bad.json", "not valid JSON"}},
        {"missing nested template",
         R"({"name":"R","children":[{"template":"Nowhere"}]})",
         {"'template'", "Nowhere"}},
    };
    for (const BadCase& c : cases) {
        // Each case is judged on its own message; text left from the case before would spoil the
        // line count.
        log_.clear();
        auto prototype = Template::Parse(c.text, "bad.json");
        EXPECT_FALSE(prototype) << c.label;
        EXPECT_EQ(std::count(log_.begin(), log_.end(), '\n'), 1) << c.label << "\n" << log_;
        for (const char* part : c.expected)
            EXPECT_NE(log_.find(part), std::string::npos) << c.label << ": " << log_;
    }
    EXPECT_EQ(world_.objectCount(), 0u);
}

TEST_F(TemplateTest, NestedTemplatesAreCopiedWithTheirOwnReferences) {
    std::map<std::string, engine::TemplatePtr> library;
    engine::TemplateResolver resolve = [&](std::string_view name) -> engine::TemplatePtr {
        auto it = library.find(std::string(name));
        return it == library.end() ? nullptr : it->second;
    };
    // Arm has to be in the library before Body is parsed, because nested templates are looked up
    // during the parse and a missing one makes it fail.
    library["Arm"] = Template::Parse(
        R"({"name":"Arm","children":[{"name":"Hand","components":[{"type":"Marker"}]}],
            "components":[{"type":"Sample","fields":{"marker":"Hand","count":7}}]})",
        "arm", resolve);
    ASSERT_TRUE(library["Arm"]);
    // Keys beside "template" replace those of the nested root: the arms come out as Left, which is
    // moved, and Right, which is inactive. The target "Right/Hand" uses the new name and reaches
    // inside the nested copy.
    auto body = Template::Parse(
        R"({"name":"Body","children":[
              {"name":"Spacer"},
              {"template":"Arm","name":"Left","position":[-1,0,0]},
              {"template":"Arm","name":"Right","active":false}],
            "components":[{"type":"Sample","fields":{"target":"Right/Hand","prefab":"Arm"}}]})",
        "body", resolve);
    ASSERT_TRUE(body) << log_;
    SceneObject* copy = body->Instantiate(world_);
    SceneObject* left = copy->Find("Left");
    SceneObject* right = copy->Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->transform().localPosition(), engine::Vec3(-1, 0, 0));
    EXPECT_FALSE(right->activeSelf());
    // "Hand" is written once in Arm but must lead to a different object in each arm, so it is
    // resolved within that arm.
    EXPECT_EQ(left->GetComponent<Sample>()->marker.get(), left->Find("Hand")->GetComponent<Marker>());
    EXPECT_EQ(right->GetComponent<Sample>()->marker.get(), right->Find("Hand")->GetComponent<Marker>());
    auto* top = copy->GetComponent<Sample>();
    EXPECT_EQ(top->target.get(), right->Find("Hand"));
    EXPECT_EQ(top->prefab.name, "Arm");
    EXPECT_EQ(top->prefab.get(), library["Arm"].get());
}

// Parsing asks the resolver for "Loop", which parses a text that asks for "Loop" again. A depth
// limit ends the chain with a null template, and the error is logged once although several parses
// unwind.
TEST_F(TemplateTest, TemplatesThatIncludeThemselvesFailInsteadOfRecursing) {
    // Declared before it is assigned, because the lambda captures it by reference and passes it on
    // to the inner parse.
    engine::TemplateResolver resolve;
    resolve = [&](std::string_view) { return Template::Parse(R"({"template":"Loop"})", "loop", resolve); };
    EXPECT_FALSE(Template::Parse(R"({"name":"R","children":[{"template":"Loop"}]})", "loop", resolve));
    EXPECT_NE(log_.find("nest too deeply"), std::string::npos) << log_;
    EXPECT_EQ(std::count(log_.begin(), log_.end(), '\n'), 1) << log_;
}

// A template field that can't be resolved is a soft failure: the component keeps the name and an
// empty reference. A child given by "template" is part of the tree itself, so the same miss there
// fails the whole parse.
TEST_F(TemplateTest, MissingTemplateRefKeepsItsNameAndTheLoadGoesOn) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    auto prototype = Template::Parse(
        R"({"name":"R","components":[{"type":"Sample","fields":{"prefab":"Gone"}}]})", "soft");
    ASSERT_TRUE(prototype);
    auto* s = prototype->Instantiate(world_)->GetComponent<Sample>();
    EXPECT_EQ(s->prefab.name, "Gone");
    EXPECT_FALSE(s->prefab);
}

// A top-level "objects" array makes a scene. Paths can start with the name of a root, so Pack can
// refer to "Pools/Menus" although Pools is its sibling and not its child.
TEST_F(TemplateTest, SceneFilesAddEveryRootUnderItsOwnName) {
    auto scene = Template::Parse(
        R"({"objects":[
              {"name":"Pools","children":[{"name":"Menus"}]},
              {"name":"Pack","components":[{"type":"Sample","fields":{"target":"Pools/Menus"}}]}]})",
        "scene");
    ASSERT_TRUE(scene) << log_;
    EXPECT_TRUE(scene->isScene());
    auto roots = scene->InstantiateAll(world_);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "Pools");
    EXPECT_EQ(roots[1]->name(), "Pack");
    EXPECT_EQ(roots[1]->GetComponent<Sample>()->target.get(), world_.Find("Pools/Menus"));
    // A scene of several roots is not one object.
    EXPECT_EQ(scene->Instantiate(world_), nullptr);
}

// The scene names its nested template just "Item", with neither folder nor extension; the match is
// Item.template.json in the scene's own folder.
TEST_F(TemplateTest, AssetsAreParsedOnceAndNamesResolveBesideThem) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(PIE_BINARY_DIR) / "templates-test-content";
    // Clears what an earlier run may have left, since a failed ASSERT returns before the clean-up
    // at the end.
    fs::remove_all(root);
    fs::create_directories(root / "Pack");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(root / "Pack" / "Item.template.json")
        << R"({"name":"Item","components":[{"type":"Marker"}]})";
    const std::string sceneText = R"({"objects":[{"name":"Holder","children":[{"template":"Item"}]}]})";
    std::ofstream(root / "Pack" / "main.scene.json") << sceneText;
    world_.paths().contentDir = root.string();

    auto asset = engine::MakeAsset("main", engine::AssetKind::Scene, sceneText,
                                   fs::weakly_canonical(root / "Pack" / "main.scene.json").string());
    auto first = engine::LoadTemplate(asset);
    ASSERT_TRUE(first) << log_;
    // The same pointer comes back, so the second load used the cache and did not parse again.
    EXPECT_EQ(engine::LoadTemplate(asset).get(), first.get());
    auto roots = engine::InstantiateScene(world_, asset);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(world_.Find("Holder/Item"));
    // The cache outlives this test, so entries made from the temporary folder are dropped along
    // with it.
    engine::ClearTemplateCache();
    fs::remove_all(root);
}

}  // namespace
