#pragma once
// Base of the framework's single-instance managers. `instance()` finds or
// creates the manager on first use; a second component of the same class
// removes itself as soon as it is created.
//
// A manager class declares its qualified name, which is also the name of the
// scene object made for it:
//     static constexpr const char* kQualifiedName = "Kelvo.SoundManager";
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace Kelvo {

template <typename T>
class SingletonComponent : public engine::Component {
public:
    static T* instance() {
        if (T* live = instance_.get()) return live;
        engine::World* world = engine::World::current();
        // Nothing new is made while the world is being taken down.
        if (!world || world->isTearingDown()) return nullptr;
        engine::SceneObject* holder = world->Find(T::kQualifiedName, true);
        if (!holder) holder = world->CreateObject(T::kQualifiedName);
        T* created = holder->AddComponent<T>();
        // An inactive holder (or an open batch) has not woken the component yet.
        if (!instance_.get()) instance_ = created;
        return created;
    }
    static bool IsAvailable() { return instance_.get() != nullptr; }

    const char* typeName() const override { return T::kQualifiedName; }
    void Awake() override { RegisterSingleton(); }

protected:
    // Call first from an overriding Awake; false means this one is a duplicate
    // and has already removed itself.
    bool RegisterSingleton() {
        T* live = instance_.get();
        if (live && live != this) {
            world().Destroy(this);
            return false;
        }
        instance_ = static_cast<T*>(this);
        return true;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Kelvo
