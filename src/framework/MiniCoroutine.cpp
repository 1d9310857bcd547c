/*
 * Ticks a list of coroutines in which only the innermost routine of a waiting chain holds a slot;
 * the routines above it are reached through the child-to-parent table. Add steps a new routine at
 * once through Start, which descends into yielded children and climbs back to parents as they
 * finish. Run then advances the slots in order, hands finished children back to their parents and
 * closes the gaps. Stop and Clear empty the shared tables before the frames are destroyed, because
 * a frame's destructors may call back in.
 */
#include "framework/MiniCoroutine.h"

#include "engine/Log.h"

namespace Kelvo {

MiniCoroutine::MiniCoroutine(int capacity) : _coroutines(static_cast<size_t>(capacity > 0 ? capacity : 1)) {}

Routine MiniCoroutine::GetNestCoroutine(const Routine& routine) { return routine ? routine.Current() : Routine(); }

Routine MiniCoroutine::ParentOf(const Routine& routine) const {
    auto it = _nest_table.find(routine);
    return it == _nest_table.end() ? Routine() : it->second;
}

void MiniCoroutine::Append(const Routine& routine) {
    // A full list doubles, say from 4 slots to 8. Growing can move the storage, so a reference to
    // a slot must not be kept across a call that may append.
    if (_run_num >= static_cast<int>(_coroutines.size()))
        _coroutines.resize(static_cast<size_t>(_run_num > 0 ? _run_num * 2 : 1));
    _coroutines[static_cast<size_t>(_run_num++)] = routine;
}

Routine MiniCoroutine::Add(const Routine& routine, engine::SceneObject* object) {
    if (!routine) return routine;
    if (object) {
        // While a link stands, a second Add with an object changes nothing and returns the same
        // handle.
        if (_link_object_table.count(routine)) {
            engine::Log::Error("routine '", routine.Name(), "' is already bound to a scene object; not started again");
            return routine;
        }
        _link_object_table.emplace(routine, engine::Ref<engine::SceneObject>(object));
    }
    Start(routine);
    return routine;
}

// Follows the chain without recursion until a routine needs a slot or nobody waits. If A yields B
// and B yields C, the table gets B to A and C to B, and only C is appended.
void MiniCoroutine::Start(Routine r) {
    for (;;) {
        if (_add_coroutine_table.count(r)) return;
        if (r.MoveNext()) {
            const Routine& child = r.Current();
            if (child && !_nest_table.count(child)) {
                // The child's first step runs now.
                Routine next = child;
                _nest_table.emplace(next, r);
                r = std::move(next);
                continue;
            }
            // Marks r as already stepped, so Run passes over it once: added between ticks 1 and 2,
            // it steps now, sits out tick 2 and moves again in tick 3.
            _add_coroutine_table.insert(r);
            Append(r);
            return;
        }
        // Finished: a waiting parent resumes at once.
        auto it = _nest_table.find(r);
        if (it == _nest_table.end()) return;
        Routine parent = it->second;
        _nest_table.erase(it);
        r = std::move(parent);
    }
}

void MiniCoroutine::Run() {
    _end_num = 0;
    for (int i = 0; i < _run_num; ++i) {
        const size_t slot = static_cast<size_t>(i);
        if (!_coroutines[slot]) {
            ++_end_num;
            continue;
        }
        if (_add_coroutine_table.count(_coroutines[slot])) continue;
        if (!IsAlive(_coroutines[slot])) {
            Routine dead = _coroutines[slot];
            Stop(dead);  // the emptied slot is counted at the next tick
            continue;
        }
        // A copy, not a reference: the step may start other routines, and the list may be
        // reallocated meanwhile.
        Routine r = _coroutines[slot];
        if (r.MoveNext()) {
            const Routine& child = r.Current();
            if (child && !_nest_table.count(child)) {
                Routine next = child;
                _nest_table.emplace(next, r);
                Start(next);
                _coroutines[slot] = Routine();
                ++_end_num;
            }
            continue;
        }
        auto it = _nest_table.find(r);
        if (it != _nest_table.end()) {
            Routine parent = it->second;
            Start(parent);
            _nest_table.erase(r);
        }
        _coroutines[slot] = Routine();
        ++_end_num;
    }
    // Compact in place, keeping the order.
    int write = 0;
    for (int read = 0; read < _run_num; ++read) {
        auto& from = _coroutines[static_cast<size_t>(read)];
        if (!from) continue;
        if (write != read) {
            _coroutines[static_cast<size_t>(write)] = std::move(from);
            from = Routine();
        }
        ++write;
    }
    // Slots counted in the loop come off here. One emptied by Stop behind the loop is not counted
    // yet; compaction leaves it at the tail, inside the range, for the next tick to count.
    _run_num -= _end_num;
    // A stopped routine may live on only in the added-set; let it go from a set
    // of its own, so whatever its destructors start lands in the fresh one.
    if (!_add_coroutine_table.empty()) {
        std::unordered_set<Routine, RoutineHash> done;
        done.swap(_add_coroutine_table);
    }
}

bool MiniCoroutine::Stop(Routine& routine) {
    if (!routine) return false;
    const Routine child = routine.Current();
    for (int i = 0; i < _run_num; ++i) {
        Routine& slot = _coroutines[static_cast<size_t>(i)];
        if (!slot || !(slot == routine || (child && slot == child))) continue;
        // Dropping a routine runs its frame's destructors, which may start or stop
        // routines here; the stopped ones stay alive until the tables are settled.
        std::vector<Routine> stopped;
        for (Routine r = slot; r;) {
            Routine parent = ParentOf(r);
            _nest_table.erase(r);
            _link_object_table.erase(r);
            stopped.push_back(std::move(r));
            r = std::move(parent);
        }
        slot = Routine();
        routine = Routine();
        return true;
    }
    return false;
}

void MiniCoroutine::Clear() {
    while (_run_num > 0 || !_nest_table.empty() || !_add_coroutine_table.empty() || !_link_object_table.empty()) {
        // Take everything out first: the destructors of the frames may call back in.
        std::vector<Routine> slots(_coroutines.size());
        slots.swap(_coroutines);
        auto nest = std::move(_nest_table);
        auto added = std::move(_add_coroutine_table);
        auto links = std::move(_link_object_table);
        _nest_table.clear();
        _add_coroutine_table.clear();
        _link_object_table.clear();
        _run_num = 0;
        _end_num = 0;
    }
}

// Climbs from each slot through its parents, so a routine waiting several levels above the running
// one is found here, though Stop compares only the slot itself.
bool MiniCoroutine::IsExsits(const Routine& routine) const {
    if (!routine) return false;
    const Routine& child = routine.Current();
    for (int i = 0; i < _run_num; ++i) {
        const Routine& slot = _coroutines[static_cast<size_t>(i)];
        if (!slot) continue;
        for (Routine r = slot; r; r = ParentOf(r))
            if (r == routine || (child && r == child)) return true;
    }
    return false;
}

bool MiniCoroutine::IsAlive(const Routine& routine) const {
    if (_link_object_table.empty()) return true;
    // An object bound anywhere up the chain counts: once it is destroyed or its own flag is off,
    // the inner routine is dead too, and Run stops the chain.
    for (Routine r = routine; r; r = ParentOf(r)) {
        auto it = _link_object_table.find(r);
        if (it == _link_object_table.end()) continue;
        engine::SceneObject* object = it->second.get();
        if (!object || !object->activeSelf()) return false;
    }
    return true;
}

}  // namespace Kelvo
