#pragma once
// Owns the two full-screen fades. A fade's object is shown from the moment
// its start runs until its end has finished, so "is a fade up" is simply
// "is its object active".
#include <cstdint>
#include <vector>

#include "framework/FadeBase.h"
#include "framework/SingletonComponent.h"

namespace Kelvo {

enum class eFadeType : int32_t { Color = 0, Pie = 1, Max = 2 };

class FadeManager : public SingletonComponent<FadeManager> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.FadeManager";

    std::vector<engine::Ref<FadeBase>> _fades;

    Routine FadeStart(eFadeType fade_type);
    Routine FadeEnd(eFadeType fade_type);
    bool IsFade() const;
    bool IsFade(eFadeType fade) const { return IsFade(static_cast<int>(fade)); }
    bool IsFade(int fade) const;
    // The first fade that is up, or Max.
    eFadeType GetFadeType() const;
    template <typename T = FadeBase>
    T* GetFade(eFadeType fade_type) const {
        return dynamic_cast<T*>(Registered(static_cast<int>(fade_type)));
    }
    void AddFade(eFadeType fade_type, FadeBase* fade);
    void RemoveFade(eFadeType fade_type);
    // Registers the first colour fade and the first pie wipe found under the object
    // (a fade canvas loaded at start-up); each fade starts hidden.
    void AddFades(engine::SceneObject& root);

    void Awake() override;

private:
    FadeBase* Registered(int index) const;
    void Fit();
};

}  // namespace Kelvo
