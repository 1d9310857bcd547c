#pragma once
// Objects registered by key: the menus loaded by the menu manager live here
// under "MenuBase/" + their name. The registered object is the copy in the
// scene, not the package's template.
#include <string>
#include <unordered_map>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/SingletonComponent.h"

namespace Kelvo {

class ResourceManager : public SingletonComponent<ResourceManager> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.ResourceManager";

    ResourceManager() { _templates.reserve(64); }

    bool IsInitialized() const { return true; }
    bool TryGetTemplate(const std::string& key, engine::SceneObject*& object) const;
    bool ContainsTemplate(const std::string& key) const { return _templates.count(key) != 0; }
    // None when absent (or when the object has been destroyed).
    engine::SceneObject* GetTemplate(const std::string& key) const;
    // Ignores none; replaces an existing entry.
    void AddTemplate(const std::string& key, engine::SceneObject* object);
    void ReleaseTemplate(const std::string& key) { _templates.erase(key); }
    void ReleaseAllTemplates() { _templates.clear(); }

    const std::unordered_map<std::string, engine::Ref<engine::SceneObject>>& templates() const {
        return _templates;
    }

private:
    std::unordered_map<std::string, engine::Ref<engine::SceneObject>> _templates;
};

}  // namespace Kelvo
