/*
 * Starts, stops and polls routines through the CoroutineManager and builds larger routines out of
 * smaller ones. Single routines go straight to one of the manager's lists, while groups and lists
 * are wrapped in a coroutine that starts its members when first advanced and then yields until
 * none of them runs. The waits work the same way, checking a condition or a clock at each advance.
 * Without a manager nothing is started and the polls answer false.
 */
#include "framework/Co.h"

#include <array>

namespace Kelvo {
namespace {

using Members = std::array<Routine, 6>;

// The parameters are taken by value because the coroutine outlives the call that builds it. The
// object is held as a Ref, since it may be destroyed between the building and the first advance.
Routine GroupRoutine(eCoType type, engine::Ref<engine::SceneObject> object, bool bound, Members members) {
    Members kept;
    // Empty slots are skipped, so a group may have fewer than six members.
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i]) kept[i] = Co::Run(members[i], type, bound ? object.get() : nullptr);
    // The check comes before the yield, so a group with nothing running finishes at its first
    // advance.
    for (;;) {
        bool running = false;
        for (const Routine& r : kept)
            if (r && Co::IsRun(r)) running = true;
        if (!running) co_return;
        co_yield nullptr;
    }
}

Routine ListRoutine(std::vector<Routine> routines, eCoType type, engine::Ref<engine::SceneObject> object) {
    // Each entry is replaced by the routine that Run returned, as that is what IsRuns has to poll.
    for (Routine& r : routines) r = Co::Run(r, type, object.get());
    while (Co::IsRuns(routines)) co_yield nullptr;
}

double ScaledNow() {
    engine::World* world = engine::World::current();
    return world ? world->time().time() : 0.0;
}

double UnscaledNow() {
    engine::World* world = engine::World::current();
    return world ? world->time().unscaledTime() : 0.0;
}

}  // namespace

Routine Co::Run(const Routine& routine, eCoType type, engine::SceneObject* object) {
    if (!routine) return routine;
    CoroutineManager* m = manager();
    // Without a manager the routine comes back unstarted, so IsRun on it is false.
    return m ? m->Run(routine, type, object) : routine;  // none while the world shuts down
}

Routine Co::Run(eCoType type, const Routine& r0, const Routine& r1, const Routine& r2, const Routine& r3,
                const Routine& r4, const Routine& r5) {
    CoroutineManager* m = manager();
    if (!m) return Routine();
    // Only the group is bound to the manager; its members start unbound, so a member
    // bound to its own object stays under that object's liveness alone.
    engine::SceneObject* own = &m->sceneObject();
    // `type` applies to the members only: with FixedStep they advance at physics steps while the
    // group still polls them once per frame.
    return m->Run(GroupRoutine(type, nullptr, false, {r0, r1, r2, r3, r4, r5}), eCoType::Frame, own);
}

Routine Co::_Run(eCoType type, const Routine& r0, const Routine& r1, const Routine& r2, const Routine& r3,
                 const Routine& r4, const Routine& r5) {
    return GroupRoutine(type, nullptr, false, {r0, r1, r2, r3, r4, r5});
}

Routine Co::Run(engine::SceneObject* object, eCoType type, const Routine& r0, const Routine& r1, const Routine& r2,
                const Routine& r3, const Routine& r4, const Routine& r5) {
    return GroupRoutine(type, object, true, {r0, r1, r2, r3, r4, r5});
}

Routine Co::Run(std::vector<Routine> routines, eCoType type, engine::SceneObject* object) {
    return ListRoutine(std::move(routines), type, object);
}

bool Co::End(Routine& routine, eCoType type) {
    CoroutineManager* m = routine ? manager() : nullptr;
    // Only the list of `type` is asked, so a routine started on LateFrame must be ended with
    // LateFrame, not with the default.
    return m && m->End(routine, type);
}

// The type is ignored: the manager searches all its lists.
bool Co::IsRun(const Routine& routine, eCoType) {
    CoroutineManager* m = routine ? manager() : nullptr;
    return m && m->IsRun(routine);
}

bool Co::IsRuns(const std::vector<Routine>& routines) {
    for (const Routine& r : routines)
        if (r && Co::IsRun(r)) return true;
    return false;
}

Routine Co_Extension::Run(engine::Component& owner, const Routine& routine, eCoType type) {
    return Co::Run(routine, type, &owner.sceneObject());
}

Routine Co_Extension::Run(engine::SceneObject* object, const Routine& routine, eCoType type) {
    return Co::Run(routine, type, object);
}

Routine Co_Extension::Run(engine::Component& owner, eCoType type, const Routine& r0, const Routine& r1,
                          const Routine& r2, const Routine& r3, const Routine& r4, const Routine& r5) {
    return Co::Run(&owner.sceneObject(), type, r0, r1, r2, r3, r4, r5);
}

Routine Co_Extension::Run(engine::SceneObject* object, std::vector<Routine> routines) {
    return Co::Run(std::move(routines), eCoType::Frame, object);
}

Routine Co_Extension::Next(Routine routine, Routine next) {
    co_yield routine;
    co_yield next;
}

Routine Co_Extension::Exe(Routine routine, std::function<void()> action) {
    co_yield routine;
    if (action) action();
    co_yield routine;
}

Routine Co_Extension::Delay(Routine routine, float duration) {
    co_yield routine;
    // The clock is read after the yielded routine, so the delay counts from that point and not
    // from when this routine was built.
    const double start = ScaledNow();
    while (ScaledNow() - start < duration) co_yield nullptr;
}

// Only polls and does not start the routine; one that is not running lets the wait end at its
// first advance.
Routine Co_Extension::Wait(Routine routine, eCoType type) {
    while (Co::IsRun(routine, type)) co_yield nullptr;
}

Routine Co_Extension::Wait(std::vector<Routine> routines, eCoType) {
    while (Co::IsRuns(routines)) co_yield nullptr;
}

Routine Wait::Seconds(float duration) {
    // Read at the first advance, so a wait built early loses none of its duration. A duration of 0
    // or less ends without yielding.
    const double start = ScaledNow();
    while (ScaledNow() - start < duration) co_yield nullptr;
}

Routine Wait::SecondsUnscaledTime(float duration) {
    const double start = UnscaledNow();
    while (UnscaledNow() - start < duration) co_yield nullptr;
}

}  // namespace Kelvo
