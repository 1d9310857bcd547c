#pragma once
#include <array>

#include "framework/MiniCoroutine.h"
#include "framework/SingletonComponent.h"

namespace Kelvo {

// Owns the three routine lists and ticks them: Frame during the per-frame
// hooks (before any other component), LateFrame after them, FixedStep at
// every physics step.
class CoroutineManager : public SingletonComponent<CoroutineManager> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.CoroutineManager";

    enum class eType : int32_t { Frame = 0, LateFrame = 1, FixedStep = 2, Max = 3 };

    CoroutineManager();
    ~CoroutineManager() override;

    bool isPause = false;

    Routine Run(const Routine& routine, eType type, engine::SceneObject* object = nullptr);
    bool End(Routine& routine, eType type);
    bool IsRun(const Routine& routine) const;
    bool IsRun(const Routine& routine, eType type) const;

    MiniCoroutine& list(eType type) { return _coroutines[static_cast<size_t>(type)]; }

    int executionOrder() const override { return -1000; }
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    // The world closes: every routine ends now, while every component still exists.
    void OnWorldTeardown() override { EndAll(); }
    void OnDestroy() override { EndAll(); }

private:
    // Drops every routine of every list; none starts after it.
    void EndAll();

    // Set once the manager goes away: routines dropped then may try to start
    // others from their destructors, which must not reach the lists.
    bool _closing = false;
    std::array<MiniCoroutine, 3> _coroutines;
};

}  // namespace Kelvo
