/*
 * Tests the coroutine scheduler behind Co::Run, Co::End and Co::IsRun: when routines step, who
 * waits for whom, and what stops them. Co::Run takes the first step at once; a routine that
 * suspends gets a slot in the list of its phase and, if started between ticks, is passed over by
 * that list's next tick. When a routine yields another, the slot holds the innermost child and the
 * waiting ones resume as it ends. The expected traces spell out this order step by step. The last
 * tests cover destructors that run as routines are dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Log.h"

using Kelvo::Co;
using Kelvo::Co_Extension;
using Kelvo::eCoType;
using Kelvo::Routine;
using Kelvo::Wait;

namespace {

using Trace = std::vector<std::string>;

// Logs each of its steps; suspends `steps` times before finishing.
Routine Steps(Trace* trace, std::string name, int steps) {
    // With steps = 2 the trace gets name0, name1 and name:end, so finishing takes one step more
    // than the count.
    for (int i = 0; i < steps; ++i) {
        trace->push_back(name + std::to_string(i));
        co_yield nullptr;
    }
    trace->push_back(name + ":end");
}

// A Routine is a handle to shared state: the child passed in is the same one the caller can still
// end or query.
Routine Parent(Trace* trace, Routine child) {
    trace->push_back("parent:before");
    co_yield child;
    trace->push_back("parent:after");
}

// Never finishes, so it goes on until something stops it.
Routine Forever() {
    for (;;) co_yield nullptr;
}

class Scheduler : public ::testing::Test {
protected:
    TestWorld t;
    Trace trace;
};

}  // namespace

TEST_F(Scheduler, RoutineFinishingInItsFirstStepNeverTakesASlot) {
    Routine r = Steps(&trace, "a", 0);
    Routine returned = Co::Run(r);
    EXPECT_EQ(returned, r);
    EXPECT_EQ(trace, (Trace{"a:end"}));
    EXPECT_FALSE(Co::IsRun(r));
    // runNum counts occupied slots, and the routine was done before it needed one.
    EXPECT_EQ(t.frameList().runNum(), 0);
}

TEST_F(Scheduler, ParentGoesOnInTheSameTickWhenItsChildFinishesAtOnce) {
    // No frame is run in this test: child and parent both finish inside the call to Co::Run.
    Co::Run(Parent(&trace, Steps(&trace, "c", 0)));
    EXPECT_EQ(trace, (Trace{"parent:before", "c:end", "parent:after"}));
    EXPECT_EQ(t.frameList().runNum(), 0);
}

TEST_F(Scheduler, NestedChildRunsAndParentResumesInTheTickTheChildEnds) {
    Routine parent = Co::Run(Parent(&trace, Steps(&trace, "c", 2)));
    EXPECT_EQ(trace, (Trace{"parent:before", "c0"}));
    EXPECT_TRUE(Co::IsRun(parent)) << "a parent waiting for a child counts as running";
    t.Frame();  // added-set: nothing advances
    EXPECT_EQ(trace.size(), 2u);
    t.Frame();
    EXPECT_EQ(trace.back(), "c1");
    t.Frame();
    // The child's last step and the parent's next one share a tick. If the parent had to wait for
    // another tick, each level of nesting would add a frame of delay.
    EXPECT_EQ(trace, (Trace{"parent:before", "c0", "c1", "c:end", "parent:after"}));
    EXPECT_FALSE(Co::IsRun(parent));
}

TEST_F(Scheduler, RoutineStartedBetweenTicksSkipsTheNextTick) {
    Co::Run(Steps(&trace, "a", 3));
    EXPECT_EQ(trace, (Trace{"a0"}));
    t.Frame();
    EXPECT_EQ(trace, (Trace{"a0"})) << "in the added-set at the first tick";
    t.Frame();
    EXPECT_EQ(trace, (Trace{"a0", "a1"}));
}

TEST_F(Scheduler, RoutineStartedDuringItsListsTickStepsAtTheNextTick) {
    // The trace goes in as a parameter because parameters are copied into the coroutine frame,
    // while captures would die with this temporary lambda.
    Routine starter = [](Trace* trace) -> Routine {
        co_yield nullptr;
        Co::Run(Steps(trace, "late", 3));
    }(&trace);
    Co::Run(starter);
    t.Frame();  // starter skipped (added-set)
    t.Frame();  // starter's second step starts "late" during this tick
    EXPECT_EQ(trace, (Trace{"late0"}));
    // A start during the tick differs from one between ticks: the very next tick already steps the
    // routine, with none passed over.
    t.Frame();
    EXPECT_EQ(trace, (Trace{"late0", "late1"}));
}

TEST_F(Scheduler, WaitingOnARoutineSomeoneElseWaitsForDoesNotWait) {
    Routine shared = Steps(&trace, "s", 5);
    Co::Run(Parent(&trace, shared));
    int advances = 0;
    // The shared routine already has a waiter, so yielding it here acts like a plain yield.
    Co::Run([](Routine other, int* n) -> Routine {
        for (;;) {
            ++*n;
            co_yield other;
        }
    }(shared, &advances));
    EXPECT_EQ(advances, 1);
    t.Frame();
    t.Frame();
    t.Frame();
    // The count is 1 after the start, still 1 after the first tick, then 2 and 3. A real wait
    // would hold it at 1, since the shared routine needs six steps and has taken only three.
    EXPECT_EQ(advances, 3) << "advanced again at every tick after the added-set one";
}

TEST_F(Scheduler, EndStopsARoutineThroughItsDirectChildButNotTwoLevelsUp) {
    Routine leaf = Forever();
    Routine middle = Parent(&trace, leaf);
    Routine top = Parent(&trace, middle);
    Co::Run(top);
    // Co::End may clear the reference it is given, so copies are passed and the originals stay
    // usable for the IsRun checks.
    Routine topRef = top;
    EXPECT_FALSE(Co::End(topRef)) << "the slot holds the leaf, two levels below";
    EXPECT_TRUE(topRef) << "a failed End leaves the reference alone";
    EXPECT_TRUE(Co::IsRun(top));

    Routine middleRef = middle;
    // End finds a routine that sits in a slot or waits directly on the one that does. From the
    // middle it takes the leaf below and the top above with it.
    EXPECT_TRUE(Co::End(middleRef));
    EXPECT_FALSE(middleRef) << "a successful End clears the caller's reference";
    EXPECT_FALSE(Co::IsRun(leaf));
    EXPECT_FALSE(Co::IsRun(middle));
    EXPECT_FALSE(Co::IsRun(top)) << "every routine waiting above the slot is stopped";
    t.Frames(3);
    EXPECT_EQ(trace, (Trace{"parent:before", "parent:before"})) << "stopped routines never resume";
}

TEST_F(Scheduler, EndOfAnEmptyOrUnknownRoutineChangesNothing) {
    Routine running = Co::Run(Forever());
    Routine none;
    EXPECT_FALSE(Co::End(none));
    // Created but never run, so no slot holds it; the failed End must leave the handle as it is.
    Routine stranger = Forever();
    EXPECT_FALSE(Co::End(stranger));
    EXPECT_TRUE(stranger);
    EXPECT_TRUE(Co::IsRun(running));
    EXPECT_FALSE(Co::IsRun(none));
}

TEST_F(Scheduler, DeadBindingStopsTheChainAndTheSlotIsCountedOneTickLater) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (const Case c : {Case{"destroyed", true}, Case{"switched off", false}}) {
        SCOPED_TRACE(c.name);
        TestWorld local;
        Trace log;
        engine::SceneObject* owner = local.world.CreateObject("owner");
        Routine child = Steps(&log, "child", 100);
        Routine parent = Parent(&log, child);
        // These two calls fill slots that stay alive, so the bound routine's slot is the one that
        // makes the count drop.
        Co::Run(parent);
        Co::Run(child);  // already being waited for: takes its own slot; unbound
        Routine bound = Co::Run(Forever(), eCoType::Frame, owner);
        local.Frame();
        const int before = local.frameList().runNum();
        if (c.destroy)
            local.world.Destroy(owner);
        else
            owner->SetActive(false);
        // Destroy only marks the object; the flush makes it really go, so that the next tick meets
        // a dead binding in both cases.
        local.world.FlushDestroyed();
        local.Frame();
        EXPECT_FALSE(Co::IsRun(bound));
        EXPECT_EQ(local.frameList().runNum(), before) << "the emptied slot is not counted in the same tick";
        // The tick that finds the dead binding empties the slot, and the following tick takes it
        // out of the count: before, before, before - 1.
        local.Frame();
        EXPECT_EQ(local.frameList().runNum(), before - 1);
    }
}

TEST_F(Scheduler, DeadBindingAlsoStopsRoutinesWaitingOnIt) {
    engine::SceneObject* owner = t.world.CreateObject("owner");
    Routine child = Forever();
    Routine parent = Parent(&trace, child);
    // The parent is bound; the child sits in the slot on its behalf.
    Co::Run(parent, eCoType::Frame, owner);
    t.Frame();
    owner->SetActive(false);
    // The routine in the slot has no binding of its own, so the check must also look at the
    // routines waiting above it.
    t.Frame();
    EXPECT_FALSE(Co::IsRun(parent));
    EXPECT_FALSE(Co::IsRun(child));
}

TEST_F(Scheduler, ObjectInactiveOnlyThroughItsParentKeepsItsRoutinesAlive) {
    engine::SceneObject* parentObject = t.world.CreateObject("parent");
    engine::SceneObject* owner = t.world.CreateObject("owner", parentObject);
    Routine bound = Co::Run(Forever(), eCoType::Frame, owner);
    // The binding looks at the owner's own active flag, not at its state in the hierarchy.
    // Component enabling does follow the hierarchy, so the two can disagree.
    parentObject->SetActive(false);
    t.Frames(3);
    EXPECT_TRUE(Co::IsRun(bound));
}

TEST_F(Scheduler, BindingARoutineTwiceIsRefused) {
    engine::SceneObject* owner = t.world.CreateObject("owner");
    std::string log;
    engine::Log::Capture(&log);
    Routine r = Forever();
    Co::Run(r, eCoType::Frame, owner);
    Co::Run(r, eCoType::Frame, owner);
    engine::Log::Capture(nullptr);
    EXPECT_NE(log.find("already bound"), std::string::npos);
    // The refused second start takes no extra slot either.
    EXPECT_EQ(t.frameList().runNum(), 1);
}

TEST_F(Scheduler, WaitSecondsFollowsTheTimeScaleAndUnscaledDoesNot) {
    struct Case {
        float duration;
        float scale;
        bool unscaled;
        int framesToFinish;  // at 0.1 s real time per frame
    };
    // At 0.1 s a frame, 0.45 s is passed in frame five (0.5). At scale 0.5 a frame counts only
    // 0.05 s, so it takes nine, unless the wait is unscaled. Zero and negative durations finish in
    // the first step and take no frame.
    const Case cases[] = {
        {0.0f, 1.0f, false, 0}, {-1.0f, 1.0f, false, 0}, {0.0f, 1.0f, true, 0},
        {0.45f, 1.0f, false, 5}, {0.45f, 0.5f, false, 9}, {0.45f, 0.5f, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " scale " << c.scale
                                        << (c.unscaled ? " unscaled" : " scaled"));
        TestWorld local;
        local.world.time().setTimeScale(c.scale);
        Routine wait = Co::Run(c.unscaled ? Wait::SecondsUnscaledTime(c.duration) : Wait::Seconds(c.duration));
        int frames = 0;
        // The limit of 100 turns a wait that never ends into a failed comparison instead of a
        // hang.
        while (Co::IsRun(wait) && frames < 100) {
            local.Frame(0.1f);
            ++frames;
        }
        // The first tick after the start skips the routine (added-set); the rest count.
        EXPECT_EQ(frames, c.framesToFinish == 0 ? 0 : c.framesToFinish);
    }
}

TEST_F(Scheduler, GroupFinishesAtOnceWhenAllMembersDoAndOtherwiseWaitsForAll) {
    Routine instant = Co::Run(eCoType::Frame, Steps(&trace, "a", 0), Steps(&trace, "b", 0));
    EXPECT_FALSE(Co::IsRun(instant));
    EXPECT_EQ(trace, (Trace{"a:end", "b:end"}));

    trace.clear();
    // Members of unequal length: the group has to outlast a and end only after b.
    Routine group = Co::Run(eCoType::Frame, Steps(&trace, "a", 1), Steps(&trace, "b", 3));
    EXPECT_EQ(trace, (Trace{"a0", "b0"})) << "members take their first steps in order";
    int frames = 0;
    while (Co::IsRun(group) && frames < 20) {
        t.Frame();
        ++frames;
    }
    EXPECT_EQ(trace.back(), "b:end");
    EXPECT_FALSE(Co::IsRun(group));
}

// The group start binds only the group: a member already bound to its owner joins the
// group without a second binding, and its owner alone decides when it is dead.
TEST_F(Scheduler, GroupStartBindsTheGroupButNotItsMembers) {
    std::string log;
    engine::Log::Capture(&log);
    engine::SceneObject* owner = t.world.CreateObject("Owner");
    // Bound and running in its own slot before the group is made, so the group has to take in a
    // member that is already under way.
    Routine owned = Co::Run(Steps(&trace, "owned", 100), eCoType::Frame, owner);
    Routine group = Co::Run(eCoType::Frame, owned, Steps(&trace, "b", 1));
    engine::Log::Capture(nullptr);
    EXPECT_EQ(log.find("already bound"), std::string::npos) << log;
    EXPECT_EQ(trace, (Trace{"owned0", "b0"})) << "a member started this tick is not stepped twice";
    t.Frames(3);
    EXPECT_TRUE(Co::IsRun(group));
    // owned has 100 steps and would keep the group going for long; switching off its owner stops
    // it, and the group then sees no running member left.
    owner->SetActive(false);
    t.Frames(3);
    EXPECT_FALSE(Co::IsRun(owned));
    EXPECT_FALSE(Co::IsRun(group)) << "the group ends once its members have";
}

TEST_F(Scheduler, GroupBuiltWithoutStartingRunsOnlyWhenWaitedFor) {
    // _Run only builds the group. Its members take their first step when something yields or runs
    // it, here the parent.
    Routine group = Co::_Run(eCoType::Frame, Steps(&trace, "a", 0));
    EXPECT_TRUE(trace.empty());
    Co::Run(Parent(&trace, group));
    EXPECT_EQ(trace, (Trace{"parent:before", "a:end", "parent:after"}));
}

TEST_F(Scheduler, ExeWithAnEmptyActionStillWaitsForTheRoutine) {
    Routine r = Co::Run(Co_Extension::Exe(Steps(&trace, "a", 2), nullptr));
    // The start logs a0, the first frame is passed over and the second logs a1. The end comes in
    // the third, so the routine is still running here.
    t.Frames(2);
    EXPECT_TRUE(Co::IsRun(r));
    t.Frames(3);
    EXPECT_FALSE(Co::IsRun(r));
    EXPECT_EQ(trace.back(), "a:end");
}

TEST_F(Scheduler, NextRunsBothInOrderAndExeCallsTheActionBetween) {
    // Neither routine suspends, so the whole chain with its action completes inside Co::Run.
    Co::Run(Co_Extension::Exe(Co_Extension::Next(Steps(&trace, "a", 0), Steps(&trace, "b", 0)),
                              [this] { trace.push_back("action"); }));
    EXPECT_EQ(trace, (Trace{"a:end", "b:end", "action"}));
}

TEST_F(Scheduler, PauseStopsTicksButStartStillRunsTheFirstStep) {
    Co::manager()->isPause = true;
    Co::Run(Steps(&trace, "a", 2));
    EXPECT_EQ(trace, (Trace{"a0"}));
    t.Frames(5);
    EXPECT_EQ(trace, (Trace{"a0"}));
    Co::manager()->isPause = false;
    // The paused frames did not use up the tick that passes over a new routine, so it takes two
    // frames to reach a1.
    t.Frames(2);
    EXPECT_EQ(trace, (Trace{"a0", "a1"}));
}

TEST_F(Scheduler, ListsTickAtTheirOwnPhase) {
    Co::Run(Steps(&trace, "late", 3), eCoType::LateFrame);
    Co::Run(Steps(&trace, "fixed", 3), eCoType::FixedStep);
    // The late list passes over its routine in the first frame and needs three more to finish it.
    // The fixed routine still has its first step, taken by Co::Run itself, though its list never
    // ticks.
    t.Frames(4);  // no physics steps in this loop
    EXPECT_EQ(trace, (Trace{"late0", "fixed0", "late1", "late2", "late:end"}));
}

TEST_F(Scheduler, SlotArrayDoublesWhenFull) {
    std::vector<Routine> routines;
    for (int i = 0; i < 600; ++i) routines.push_back(Co::Run(Forever()));
    EXPECT_EQ(t.frameList().runNum(), 600);
    EXPECT_GE(t.frameList().capacity(), 600);
    t.Frame();
    // Asks for each routine after a tick, since one lost while the array grew would not show in
    // the count alone.
    for (const Routine& r : routines) EXPECT_TRUE(Co::IsRun(r));
}

TEST_F(Scheduler, ThrowingStepEndsOnlyThatRoutineAndNamesIt) {
    std::string log;
    engine::Log::Capture(&log);
    // The child suspends once before it throws, so the exception comes up inside a tick and not
    // inside the call to Co::Run. The parent does not see it and resumes as if the child had ended
    // normally.
    Routine parent = Co::Run(Parent(&trace, []() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("pie went missing");
    }()));
    Routine bystander = Co::Run(Forever());
    t.Frames(3);
    engine::Log::Capture(nullptr);
    EXPECT_NE(log.find("pie went missing"), std::string::npos);
    EXPECT_NE(log.find("routine '"), std::string::npos);
    EXPECT_EQ(trace, (Trace{"parent:before", "parent:after"})) << "whoever waited goes on";
    EXPECT_FALSE(Co::IsRun(parent));
    EXPECT_TRUE(Co::IsRun(bystander));
}

TEST_F(Scheduler, PredicateWaitReevaluatesAfterFinishing) {
    bool loading = true;
    Routine wait = Kelvo::WaitWhile([&] { return loading; });
    // MoveNext is called by hand, without the scheduler; true means still waiting. A finished
    // coroutine could not go back to true, but this wait can, so one object may be used again.
    EXPECT_TRUE(wait.MoveNext());
    loading = false;
    EXPECT_FALSE(wait.MoveNext());
    loading = true;
    EXPECT_TRUE(wait.MoveNext()) << "a predicate wait asks its predicate again";
}

TEST_F(Scheduler, SecondManagerRemovesItselfAndInstanceSurvives) {
    Kelvo::CoroutineManager* first = Co::manager();
    engine::SceneObject* other = t.world.CreateObject("other");
    other->AddComponent<Kelvo::CoroutineManager>();
    // The second manager gives way during this frame. Only the component goes; the object that
    // held it stays.
    t.Frame();
    EXPECT_EQ(Kelvo::CoroutineManager::instance(), first);
    EXPECT_EQ(other->GetComponent<Kelvo::CoroutineManager>(), nullptr);
    EXPECT_EQ(first->sceneObject().name(), "Kelvo.CoroutineManager");
}

namespace {

// Starts a routine from its destructor, as a loader's release guard does when
// the routine holding it is dropped.
struct StartsOnDrop {
    Trace* trace;
    ~StartsOnDrop() {
        // The trace is passed by parameter because the guard is already gone when this routine
        // takes its second step.
        Co::Run([](Trace* t) -> Routine {
            t->push_back("cleanup");
            co_yield nullptr;
            t->push_back("cleanup:end");
        }(trace));
    }
};

// The guard lives in the coroutine frame, so its destructor runs when the last handle is dropped,
// not when the routine is stopped. It exists only once the first step has been taken.
Routine HoldsAGuard(Trace* trace) {
    StartsOnDrop guard{trace};
    for (;;) co_yield nullptr;
}

}  // namespace

TEST_F(Scheduler, DroppingAStoppedRoutineMayStartOthersFromItsDestructors) {
    Routine r = Co::Run(HoldsAGuard(&trace));
    Routine waiter = Co::Run(Parent(&trace, r));  // someone else waits on it too
    // Gives up the test's own handle. A handle kept here would hold the frame alive and the guard
    // would not run.
    r = Routine();
    Routine byChild = std::move(waiter);  // the scheduler now holds the only references
    // Letting go of the last references destroys the frame, whose destructor calls Co::Run while
    // the scheduler is still at that work. Its lists must already be consistent by then.
    EXPECT_TRUE(Co::End(byChild));
    t.Frames(3);
    // No parent:after: the waiter was stopped along with the chain.
    EXPECT_EQ(trace, (Trace{"parent:before", "cleanup", "cleanup:end"}));
}

TEST_F(Scheduler, RoutineStoppedInTheTickItStartedIsDroppedSafely) {
    Routine starter = [](Trace* tr) -> Routine {
        co_yield nullptr;
        Routine inner = Co::Run(HoldsAGuard(tr));  // in the added-set now
        // The slot is free again, yet the added-set has still met this routine. The trace shows
        // one cleanup, run through to its end.
        Co::End(inner);                            // and out of its slot again
    }(&trace);
    Co::Run(starter);
    t.Frames(4);
    EXPECT_EQ(trace, (Trace{"cleanup", "cleanup:end"}));
}

TEST(SchedulerTeardown, WorldGoesAwayWhileRoutinesHoldGuards) {
    // Declared outside the inner scope because the guards hold a pointer to it and the world has
    // to die first.
    Trace trace;
    {
        TestWorld t;
        for (int i = 0; i < 4; ++i) Co::Run(HoldsAGuard(&trace));
        Co::Run(Parent(&trace, HoldsAGuard(&trace)));
        t.Frames(2);
    }
    // The guards ran; what they tried to start while the scheduler was closing never ran.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "cleanup"), 0);
}

namespace {

// A manager made after the scheduler, so its root goes first at teardown.
struct LateManager : engine::Component {
    Trace* trace = nullptr;
    // Number of guards alive at the moment; each adds one when made and takes one off when
    // destroyed.
    int loading = 0;
    void OnDisable() override { trace->push_back("manager:disabled"); }
    void OnDestroy() override { trace->push_back("manager:destroyed"); }
};

// Points at the manager with a raw pointer, like a loading count kept up for a step.
struct CountsOnManager {
    LateManager* manager;
    explicit CountsOnManager(LateManager* m) : manager(m) { ++manager->loading; }
    // Writes to the manager and reads its trace pointer, so the manager has to be alive whenever a
    // routine holding this guard is dropped.
    ~CountsOnManager() {
        --manager->loading;
        manager->trace->push_back("guard:" + std::to_string(manager->loading));
    }
};

Routine LoadsForever(LateManager* manager) {
    CountsOnManager counting(manager);
    for (;;) co_yield nullptr;
}

}  // namespace

TEST(SchedulerTeardown, RoutinesUnwindBeforeAnyComponentIsDisabledOrFreed) {
    Trace trace;
    {
        TestWorld t;
        // Creates the scheduler before the manager. Tearing the roots down in plain order would
        // then free the manager while routines still point at it.
        Co::manager();  // the scheduler's root is the oldest
        auto* manager = t.world.CreateObject("LateManager")->AddComponent<LateManager>();
        // Has to be set before any routine loads, as the guards and hooks write through it.
        manager->trace = &trace;
        Co::Run(LoadsForever(manager));
        Co::Run(Parent(&trace, LoadsForever(manager)));
        t.Frames(2);
        // Both routines have taken their first step and hold a guard; without that the trace below
        // would prove nothing.
        ASSERT_EQ(manager->loading, 2);
    }
    // Both frames unwound against a whole manager (under the sanitizer build a
    // freed one is a use-after-free), and before its hooks ran.
    EXPECT_EQ(trace, (Trace{"parent:before", "guard:1", "guard:0", "manager:disabled", "manager:destroyed"}));
}
