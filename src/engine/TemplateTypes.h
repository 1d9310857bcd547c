#pragma once
// The few template types that code outside the template reader names (a pool's
// template, a prototype's field values), without the JSON reader behind them.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Template;
struct ComponentType;

// A template named by another (a pool's template, a spawner's prefab). The name
// stays even when the template could not be found, so a pool still knows its name.
struct TemplateRef {
    std::string name;
    std::shared_ptr<const Template> ptr;

    const Template* get() const { return ptr.get(); }
    explicit operator bool() const { return ptr != nullptr; }
};

// The objects of one copy being made, by their index in the prototype.
struct InstanceContext {
    const std::vector<SceneObject*>* objects = nullptr;
    size_t base = 0;
    SceneObject* Object(size_t index) const { return (*objects)[base + index]; }
};

namespace detail {
// Applies one field's value to the owner object (the exact registered type).
using ErasedApply = std::function<void(void*, const InstanceContext&)>;
}  // namespace detail

}  // namespace engine
