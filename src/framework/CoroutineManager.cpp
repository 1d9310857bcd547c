/*
 * Keeps routines in one list per tick phase and advances each list from the matching engine hook
 * unless paused. Once EndAll has run, no routine can be started or stopped here again.
 */
#include "framework/CoroutineManager.h"

namespace Kelvo {

// The order must follow eType, whose values index this array.
CoroutineManager::CoroutineManager() : _coroutines{MiniCoroutine(512), MiniCoroutine(8), MiniCoroutine(8)} {}

CoroutineManager::~CoroutineManager() { EndAll(); }

void CoroutineManager::EndAll() {
    // Must be set before the lists are cleared, so that Run already refuses while routines are
    // being dropped.
    _closing = true;
    for (auto& l : _coroutines) l.Clear();
}

Routine CoroutineManager::Run(const Routine& routine, eType type, engine::SceneObject* object) {
    // Max is no list; it would index past the array.
    if (type == eType::Max || _closing) return routine;
    return list(type).Add(routine, object);
}

bool CoroutineManager::End(Routine& routine, eType type) {
    if (type == eType::Max || _closing) return false;
    return list(type).Stop(routine);
}

bool CoroutineManager::IsRun(const Routine& routine) const {
    for (const auto& l : _coroutines)
        if (l.IsExsits(routine)) return true;
    return false;
}

bool CoroutineManager::IsRun(const Routine& routine, eType type) const {
    if (type == eType::Max) return false;
    return _coroutines[static_cast<size_t>(type)].IsExsits(routine);
}

void CoroutineManager::Update() {
    if (!isPause) list(eType::Frame).Run();
}

void CoroutineManager::LateUpdate() {
    if (!isPause) list(eType::LateFrame).Run();
}

void CoroutineManager::FixedUpdate() {
    if (!isPause) list(eType::FixedStep).Run();
}

}  // namespace Kelvo
