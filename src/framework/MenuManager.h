#pragma once
// Loads the start-up menus from an asset package, keeps each copy registered
// under "MenuBase/" + its name in the ResourceManager and hands out their
// components by name.
//
//     co_yield MenuManager::instance()->Get<Menu_Common>("AssetBundles/InApp/Part/Logo", "Canvas_Common",
//                                                        nullptr, [&](Menu_Common* menu) { ... });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Font.h"
#include "framework/AssetBundleLoader.h"
#include "framework/ResourceManager.h"
#include "framework/Routine.h"
#include "framework/SingletonComponent.h"

namespace Kelvo {

class MenuManager : public SingletonComponent<MenuManager> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.MenuManager";
    static constexpr const char* kKeyPrefix = "MenuBase/";

    std::shared_ptr<engine::Font> _font;
    std::vector<engine::Ref<engine::SceneObject>> _menu_list;

    bool isLoading() const { return _loading_count > 0; }
    int loadingCount() const { return _loading_count; }
    // Holds while a load is in progress (a fresh wait each call).
    Routine waitLoading() const;

    Routine Load(std::string assetbundle_path, std::string file_name, engine::SceneObject* parent = nullptr);
    Routine Load(AssetBundleLoader::Ptr loader, std::string file_name, engine::SceneObject* parent = nullptr);

    // The component T of the registered menu, added when the menu has none; none when not registered.
    template <typename T>
    T* Get(const std::string& file_name) {
        engine::SceneObject* menu = ResourceManager::instance()->GetTemplate(kKeyPrefix + file_name);
        if (!menu) return nullptr;
        if (T* found = menu->GetComponent<T>()) return found;
        return menu->AddComponent<T>();
    }
    template <typename T>
    bool TryGet(const std::string& file_name, T*& menu) {
        menu = nullptr;
        if (!ResourceManager::instance()->ContainsTemplate(kKeyPrefix + file_name)) return false;
        menu = Get<T>(file_name);
        return true;
    }
    // Loads, waits while anything is loading, then calls action with Get<T>(file_name).
    template <typename T>
    Routine Get(std::string assetbundle_path, std::string file_name, engine::SceneObject* parent,
                std::function<void(T*)> action) {
        return _GetRoutine(Load(std::move(assetbundle_path), file_name, parent), file_name,
                           [this, action = std::move(action)](const std::string& name) {
                               if (action) action(Get<T>(name));
                           });
    }
    template <typename T>
    Routine Get(AssetBundleLoader::Ptr loader, std::string file_name, engine::SceneObject* parent,
                std::function<void(T*)> action) {
        return _GetRoutine(Load(std::move(loader), file_name, parent), file_name,
                           [this, action = std::move(action)](const std::string& name) {
                               if (action) action(Get<T>(name));
                           });
    }

    // Forgets the menu (its object stays in the scene and goes with its parent).
    void Release(const std::string& file_name);
    // Forgets every menu whose object has been destroyed.
    void ReleaseUnused();

private:
    Routine _GetRoutine(Routine load, std::string file_name, std::function<void(const std::string&)> action);
    void _AddMenu(const std::string& file_name, const std::shared_ptr<const engine::TemplateAsset>& asset,
                  const AssetBundleLoader::Ptr& loader, engine::SceneObject* parent);

    // Counts one load for as long as it lives, so a stopped load still comes back down.
    struct LoadingScope;

    int _loading_count = 0;
};

}  // namespace Kelvo
