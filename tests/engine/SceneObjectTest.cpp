/*
 * Checks how a World creates, wakes, updates, finds and destroys its objects. Recorder components
 * write tagged hook names into a list owned by the test, and the Frame helper runs the world's
 * phases in a fixed order without an Engine, so each list shows exactly which hooks a step caused.
 * Waking and disabling happen inside the call that causes them, while Start waits for the start
 * phase and destruction waits for FlushDestroyed. Several tests depend on that difference when
 * they check the log between calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

using namespace engine;

namespace {

// Records every hook it receives, in order.
struct Recorder : Component {
    // Not owned. The world's teardown can still call hooks, so the list has to live longer than
    // the world.
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Awake() override { log->push_back(tag + ":awake"); }
    void OnEnable() override { log->push_back(tag + ":enable"); }
    void OnDisable() override { log->push_back(tag + ":disable"); }
    void Start() override { log->push_back(tag + ":start"); }
    void Update() override { log->push_back(tag + ":update"); }
    void LateUpdate() override { log->push_back(tag + ":late"); }
    void OnDestroy() override { log->push_back(tag + ":destroy"); }
};

// One frame reduced to the phases these tests need. Start comes before Update so that a new
// component is started before its first update, and the flush comes last so that destroyed objects
// stay valid for the whole frame.
void Frame(World& world) {
    world.RunStartPhase();
    world.RunUpdatePhase();
    world.RunLateUpdatePhase();
    world.FlushDestroyed();
}

}  // namespace

TEST(SceneObject, HooksRunInLifecycleOrder) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject* object = world.CreateObject("a");
    object->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
    Frame(world);
    Frame(world);
    // The second frame adds an update and a late update but no second start: Start runs once per
    // component.
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late", "a:update",
                                             "a:late"}));
    log.clear();
    world.Destroy(object);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    Frame(world);
    // The frame after Destroy logs neither update nor late: a pending object is skipped by those
    // phases, then disabled and destroyed in the flush.
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
}

TEST(SceneObject, InactiveParentHoldsBackAwakeAndUpdates) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject* parent = world.CreateObject("parent");
    // Must precede the AddComponent below, since a component added under an active parent would
    // wake at once.
    parent->SetActive(false);
    SceneObject* child = world.CreateObject("child", parent);
    child->AddComponent<Recorder>(&log, "c");
    Frame(world);
    EXPECT_TRUE(log.empty());
    // activeSelf is the object's own flag and ignores its parents; activeInHierarchy needs every
    // ancestor active as well.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // The Awake held back so far runs inside SetActive, before OnEnable and without waiting for a
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable"}));
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c:disable");
}

TEST(SceneObject, RefReadsNoneAfterDestroy) {
    World world;
    SceneObject* parent = world.CreateObject("parent");
    SceneObject* child = world.CreateObject("child", parent);
    auto* component = child->AddComponent<Component>();
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    Ref<Component> componentRef(component);
    // Destroying the parent takes the child and its component along, which is why all three refs
    // must read none after the flush.
    world.Destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    world.FlushDestroyed();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(SceneObject, DestroyingOnlyAComponentKeepsItsObject) {
    World world;
    SceneObject* object = world.CreateObject("a");
    auto* component = object->AddComponent<Component>();
    Ref<Component> ref(component);
    world.Destroy(component);
    world.FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Component>(), nullptr);
    // The flush removed the component from its object but left the object in the world and
    // findable by name.
    EXPECT_EQ(world.Find("a"), object);
}

TEST(SceneObject, FindByNamePathAndType) {
    World world;
    SceneObject* canvas = world.CreateObject("Canvas_Title");
    SceneObject* root = world.CreateObject("Root", canvas);
    SceneObject* button = world.CreateObject("Button_Start", root);
    // An empty local type is enough, as the lookup goes by type and not by name.
    struct Marker : Component {};
    auto* marker = button->AddComponent<Marker>();
    EXPECT_EQ(world.Find("Button_Start"), button);
    EXPECT_EQ(world.Find("Canvas_Title/Root/Button_Start"), button);
    EXPECT_EQ(world.Find("Canvas_Title/Nope"), nullptr);
    EXPECT_EQ(button->path(), "Canvas_Title/Root/Button_Start");
    EXPECT_EQ(world.FindObjectOfType<Marker>(), marker);
    // Switching off the middle of the path hides the button below it from the default searches.
    // Passing true also searches inactive objects.
    root->SetActive(false);
    EXPECT_EQ(world.Find("Button_Start"), nullptr);
    EXPECT_EQ(world.Find("Button_Start", true), button);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Marker>(true), marker);
}

TEST(SceneObject, BatchWakesATreeOnlyWhenItIsWhole) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    world.BeginBatch();
    SceneObject* a = world.CreateObject("a");
    a->AddComponent<Recorder>(&log, "a");
    SceneObject* b = world.CreateObject("b", a);
    b->AddComponent<Recorder>(&log, "b");
    EXPECT_TRUE(log.empty());
    world.EndBatch();
    // On EndBatch the parent's component gets both awake and enable before the child's gets
    // either, and by then the child exists, so Awake can rely on the complete tree.
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
}

TEST(SceneObject, ComponentAddedDuringUpdateStartsNextFrame) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    struct Spawner : Component {
        std::vector<std::string>* log;
        explicit Spawner(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            // Adds to the same object whose Update is running, so the update phase has to cope
            // with its component list growing. The done flag keeps later frames from adding more
            // recorders.
            if (!done) sceneObject().AddComponent<Recorder>(log, "n");
            done = true;
        }
        bool done = false;
    };
    world.CreateObject("s")->AddComponent<Spawner>(&log);
    Frame(world);
    // The start phase of this frame was already over when the recorder was added. Not yet started,
    // it gets no late update either, and all three hooks follow in the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"n:awake", "n:enable"}));
    Frame(world);
    EXPECT_EQ(log, (std::vector<std::string>{"n:awake", "n:enable", "n:start", "n:update", "n:late"}));
}
