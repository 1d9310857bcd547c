/*
 * Maps keys to scene objects through Refs, which read as none once the object is destroyed.
 */
#include "framework/ResourceManager.h"

namespace Kelvo {

// True means the key is registered; object may still be none if it was destroyed.
bool ResourceManager::TryGetTemplate(const std::string& key, engine::SceneObject*& object) const {
    auto it = _templates.find(key);
    object = it == _templates.end() ? nullptr : it->second.get();
    return it != _templates.end();
}

engine::SceneObject* ResourceManager::GetTemplate(const std::string& key) const {
    auto it = _templates.find(key);
    return it == _templates.end() ? nullptr : it->second.get();
}

void ResourceManager::AddTemplate(const std::string& key, engine::SceneObject* object) {
    if (!object) return;
    _templates[key] = object;
}

}  // namespace Kelvo
