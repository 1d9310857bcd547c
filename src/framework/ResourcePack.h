#pragma once
// The shared object pool of the resource scene: screens and pooled game
// objects are taken by name with Rent and given back with Return, never
// destroyed.
//
// A pool is written in the resource scene as
//     { "template": "Canvas_Title", "parent": "Menus", "is_enable_multi_instance": false,
//       "list": ["Menus/Canvas_Title"], "prewarm": 0 }
// "template" names a template (looked up beside the scene, then from the store's
// root); "list" holds objects of the scene ready to hand out; "prewarm" makes that
// many more copies under "parent" when the pack wakes, named like the template
// and hidden, so a template that is missing costs one log line instead of the
// whole scene.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/TemplateTypes.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/render/Texture.h"

namespace Kelvo {

struct ObjectPool {
    engine::TemplateRef template_;  // its name is the pool's name
    engine::Ref<engine::SceneObject> parent;
    bool is_enable_multi_instance = false;
    std::vector<engine::Ref<engine::SceneObject>> list;
    int prewarm = 0;

    // The template's own name; while it is missing, the last part of the name it was written with.
    std::string name() const;
};

class ResourcePack : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::SpriteAtlas>> _sprite_atlass;
    std::vector<ObjectPool> _resource_table;

    static ResourcePack* instance() { return _instance.get(); }

    const char* typeName() const override { return "Kelvo.ResourcePack"; }
    void Awake() override;
    void OnDestroy() override;

    // The pool's object (T = engine::SceneObject) or its component T; none for an
    // unknown pool, a pool without template and list, a destroyed object or a missing T.
    template <typename T>
    T* Rent(const std::string& name) {
        engine::SceneObject* object = RentObject(name);
        if (!object) return nullptr;
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return object;
        else
            return object->GetComponent<T>();
    }
    // Back under the pool's parent, hidden. False when no pool takes it.
    bool Return(engine::SceneObject* instance);
    bool Return(engine::Component* instance) { return instance && Return(&instance->sceneObject()); }
    ObjectPool* FindPool(const std::string& name);
    std::shared_ptr<engine::SpriteAtlas> GetAtlas(const std::string& atlas_name) const;

    static void RegisterComponent();

private:
    engine::SceneObject* RentObject(const std::string& name);

    static inline engine::Ref<ResourcePack> _instance;
};

}  // namespace Kelvo
