/*
 * Turns a template from an asset package into an inactive menu object and registers it under its
 * prefixed name. The path overload of Load opens the package and hands over to the loader
 * overload, which fetches the asset and calls _AddMenu. Each load raises a shared count while it
 * waits, and waitLoading and _GetRoutine watch that count. The manager or the parent may be
 * destroyed during a wait, so both are held as references and tested again afterwards.
 */
#include "framework/MenuManager.h"

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace Kelvo {

struct MenuManager::LoadingScope {
    engine::Ref<MenuManager> manager;
    explicit LoadingScope(MenuManager* m) : manager(m) { ++m->_loading_count; }
    ~LoadingScope() { End(); }
    // Can be called early and again by the destructor: the reset makes the second call do nothing,
    // so the count drops once per load. The reference covers a manager that is gone before the
    // routine is.
    void End() {
        if (MenuManager* m = manager.get()) --m->_loading_count;
        manager.reset();
    }
};

Routine MenuManager::waitLoading() const {
    engine::Ref<MenuManager> self(const_cast<MenuManager*>(this));
    // The predicate holds its own reference, so the wait also ends when the manager is destroyed.
    return WaitWhile([self] { return self && self->isLoading(); }, "MenuManager.waitLoading");
}

Routine MenuManager::Load(std::string assetbundle_path, std::string file_name, engine::SceneObject* parent) {
    // A menu that is already registered needs no load, so its package is not opened.
    if (ResourceManager::instance()->ContainsTemplate(kKeyPrefix + file_name)) co_return;
    engine::Ref<MenuManager> self(this);
    engine::Ref<engine::SceneObject> under(parent);
    // Remembered separately because a null reference later cannot tell a parent that was destroyed
    // from one that was never given.
    const bool hadParent = parent != nullptr;
    LoadingScope loading(this);
    auto loader = AssetBundleLoader::Create(assetbundle_path);
    AssetBundleLoader::Scope release{loader};  // also when this routine is stopped half-way
    co_yield loader->Wait();
    // Nothing of the manager may be touched after the wait until this test has passed.
    if (!self) co_return;
    // The inner Load keeps a count of its own, so this one is given back first.
    loading.End();
    // A parent that went away meanwhile must not make the menu a root of the scene.
    if (hadParent && !under) {
        engine::Log::Warning("menus: the parent of '", file_name, "' was destroyed while it loaded");
        co_return;
    }
    co_yield Load(loader, file_name, under.get());
}

Routine MenuManager::Load(AssetBundleLoader::Ptr loader, std::string file_name, engine::SceneObject* parent) {
    if (ResourceManager::instance()->ContainsTemplate(kKeyPrefix + file_name)) co_return;
    engine::Ref<MenuManager> self(this);
    engine::Ref<engine::SceneObject> under(parent);
    const bool hadParent = parent != nullptr;
    LoadingScope loading(this);
    // The callback below writes to this variable by reference; it lives in the routine's frame and
    // so stays valid while the routine is suspended.
    std::shared_ptr<const engine::TemplateAsset> asset;
    if (loader)
        co_yield loader->LoadAssetRoutine<engine::TemplateAsset>(
            file_name,
            [&asset](std::shared_ptr<const engine::TemplateAsset> loaded) { asset = std::move(loaded); });
    if (!self) co_return;
    loading.End();
    // The loader has said what is missing; the menu stays unregistered.
    if (!asset) co_return;
    if (hadParent && !under) co_return;
    _AddMenu(file_name, asset, loader, under.get());
}

void MenuManager::_AddMenu(const std::string& file_name,
                           const std::shared_ptr<const engine::TemplateAsset>& asset,
                           const AssetBundleLoader::Ptr&, engine::SceneObject* parent) {
    // Two loads of one menu may have been waiting side by side; the first one wins.
    if (ResourceManager::instance()->ContainsTemplate(kKeyPrefix + file_name)) return;
    engine::TemplatePtr prototype = engine::LoadTemplate(asset);
    if (!prototype) return;
    // Without a parent the menu goes under the manager's own object. Release searches for exactly
    // this "(Clone)" name, so the two must stay the same.
    engine::SceneObject* menu =
        prototype->InstantiateNamed(world(), parent ? parent : &sceneObject(), file_name + "(Clone)");
    if (!menu) return;
    // A font set on the manager replaces the one on the menu's texts; without it they keep their
    // own.
    if (_font) {
        std::vector<engine::Text*> texts;
        menu->GetComponentsInChildren<engine::Text>(texts, true);
        for (engine::Text* text : texts) text->font = _font;
    }
    menu->SetActive(false);
    _menu_list.emplace_back(menu);
    ResourceManager::instance()->AddTemplate(kKeyPrefix + file_name, menu);
}

// Waits for the given load and then for any others in progress. The action runs even when the load
// failed, so a caller of Get can receive a null menu.
Routine MenuManager::_GetRoutine(Routine load, std::string file_name,
                                 std::function<void(const std::string&)> action) {
    co_yield load;
    while (isLoading()) co_yield nullptr;
    action(file_name);
}

void MenuManager::Release(const std::string& file_name) {
    const std::string copyName = file_name + "(Clone)";
    for (auto it = _menu_list.begin(); it != _menu_list.end(); ++it) {
        if (*it && (*it)->name() == copyName) {
            // Erasing invalidates the iterator, so the loop has to stop here; only the first entry
            // of that name goes.
            _menu_list.erase(it);
            break;
        }
    }
    // Runs whether or not the list held an entry.
    ResourceManager::instance()->ReleaseTemplate(kKeyPrefix + file_name);
}

void MenuManager::ReleaseUnused() {
    for (auto it = _menu_list.begin(); it != _menu_list.end();) {
        if (*it && !(*it)->isDestroying()) {
            ++it;
            continue;
        }
        // erase returns the entry after the removed one, so the loop advances only when it keeps
        // something.
        it = _menu_list.erase(it);
    }
    // Registered menus whose object has gone.
    std::vector<std::string> gone;
    // Keys are gathered first because releasing a template here could change the collection being
    // walked. The prefix test leaves templates that are not menus alone.
    for (const auto& [key, object] : ResourceManager::instance()->templates())
        if (key.starts_with(kKeyPrefix) && (!object || object->isDestroying())) gone.push_back(key);
    for (const std::string& key : gone) ResourceManager::instance()->ReleaseTemplate(key);
}

}  // namespace Kelvo
