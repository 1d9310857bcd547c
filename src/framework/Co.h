#pragma once
// The game's entry points for routines: Co starts, stops and polls them,
// Co_Extension composes them, Wait waits for time.
// Start at once: Run(routine, ...), Run(type, r0, r1, ...), Co_Extension::Run([owner or object,] routine).
// Only build (yield or Run it): _Run, Run(object, type, r0, ...), Run(list, ...) and their Co_Extension kin.
#include <functional>
#include <vector>

#include "framework/CoroutineManager.h"

namespace Kelvo {

using eCoType = CoroutineManager::eType;

class Co {
public:
    static CoroutineManager* manager() { return CoroutineManager::instance(); }

    static Routine Run(const Routine& routine, eCoType type = eCoType::Frame, engine::SceneObject* object = nullptr);
    // Starts a group of up to six routines on `type`, unbound; the group itself runs
    // on Frame, bound to the manager's object, and finishes when all members have.
    static Routine Run(eCoType type, const Routine& r0, const Routine& r1, const Routine& r2 = {},
                       const Routine& r3 = {}, const Routine& r4 = {}, const Routine& r5 = {});
    // The same group, unbound and not started.
    static Routine _Run(eCoType type, const Routine& r0, const Routine& r1 = {}, const Routine& r2 = {},
                        const Routine& r3 = {}, const Routine& r4 = {}, const Routine& r5 = {});
    // A group whose members are bound to the object; not started.
    static Routine Run(engine::SceneObject* object, eCoType type, const Routine& r0, const Routine& r1 = {},
                       const Routine& r2 = {}, const Routine& r3 = {}, const Routine& r4 = {},
                       const Routine& r5 = {});
    // A routine that starts every routine of the list at its first advance and
    // waits for them all; not started.
    static Routine Run(std::vector<Routine> routines, eCoType type, engine::SceneObject* object);

    static bool End(Routine& routine, eCoType type = eCoType::Frame);
    static bool IsRun(const Routine& routine, eCoType type = eCoType::Frame);
    static bool IsRuns(const std::vector<Routine>& routines);
};

class Co_Extension {
public:
    static Routine Run(const Routine& routine) { return Co::Run(routine, eCoType::Frame); }
    static Routine Run(engine::Component& owner, const Routine& routine, eCoType type = eCoType::Frame);
    static Routine Run(engine::SceneObject* object, const Routine& routine, eCoType type = eCoType::Frame);
    static Routine Run(engine::Component& owner, eCoType type, const Routine& r0, const Routine& r1 = {},
                       const Routine& r2 = {}, const Routine& r3 = {}, const Routine& r4 = {},
                       const Routine& r5 = {});
    static Routine Run(engine::SceneObject* object, std::vector<Routine> routines);

    static Routine Next(Routine routine, Routine next);
    static Routine Exe(Routine routine, std::function<void()> action);
    static Routine Delay(Routine routine, float duration);
    static Routine Wait(Routine routine, eCoType type = eCoType::Frame);
    static Routine Wait(std::vector<Routine> routines, eCoType type = eCoType::Frame);
    static bool IsRun(const Routine& routine, eCoType type = eCoType::Frame) { return Co::IsRun(routine, type); }
    static bool IsRun(const std::vector<Routine>& routines) { return Co::IsRuns(routines); }
};

class Wait {
public:
    // Scaled game time: slower in slow motion.
    static Routine Seconds(float duration);
    // Real time since start, whatever the time scale.
    static Routine SecondsUnscaledTime(float duration);
};

}  // namespace Kelvo
