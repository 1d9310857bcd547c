#pragma once
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace Kelvo {

// One list of running routines, ticked at one point of the frame.
class MiniCoroutine {
public:
    explicit MiniCoroutine(int capacity);

    // Starts a routine: its first steps run now (algorithm "start").
    Routine Add(const Routine& routine, engine::SceneObject* object = nullptr);
    // One tick: advances every routine that was in a slot before the tick began.
    void Run();
    // Stops the routine found in a slot (itself, or its direct child) with every
    // routine waiting above it; clears the caller's reference on success.
    bool Stop(Routine& routine);
    bool IsExsits(const Routine& routine) const;
    // Drops every routine. Their frames unwind here; whatever they start or stop
    // while unwinding meets empty lists (and is dropped by the next round).
    void Clear();
    static Routine GetNestCoroutine(const Routine& routine);

    int runNum() const { return _run_num; }
    int capacity() const { return static_cast<int>(_coroutines.size()); }

private:
    void Start(Routine routine);
    void Append(const Routine& routine);
    bool IsAlive(const Routine& routine) const;
    Routine ParentOf(const Routine& routine) const;

    std::vector<Routine> _coroutines;
    int _run_num = 0;
    int _end_num = 0;
    std::unordered_map<Routine, Routine, RoutineHash> _nest_table;  // child -> parent
    std::unordered_set<Routine, RoutineHash> _add_coroutine_table;
    std::unordered_map<Routine, engine::Ref<engine::SceneObject>, RoutineHash> _link_object_table;
};

}  // namespace Kelvo
