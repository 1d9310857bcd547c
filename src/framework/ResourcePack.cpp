/*
 * Keeps named pools of scene objects, plus sprite atlases looked up by name. Awake fills the pools
 * with hidden copies, RentObject takes one from a pool's list or builds a new one when the list is
 * empty, and Return finds the pool again from the object's name and hides the object. Renting does
 * not show the object, so the caller does that. The tables come from template data, through the
 * fields set up in RegisterComponent.
 */
#include "framework/ResourcePack.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/render/SpriteLibrary.h"

namespace Kelvo {

// An unresolved template still gives the pool a name: the last part of its path, so "UI/Star"
// becomes "Star", and a name without a slash is used whole.
std::string ObjectPool::name() const {
    if (const engine::Template* t = template_.get()) return t->name();
    const size_t slash = template_.name.rfind('/');
    return slash == std::string::npos ? template_.name : template_.name.substr(slash + 1);
}

void ResourcePack::Awake() {
    _instance = this;
    std::string missing;
    for (const ObjectPool& pool : _resource_table)
        if (!pool.template_) missing += (missing.empty() ? "" : ", ") + pool.name();
    if (!missing.empty()) engine::Log::Warning("resource pack: no template for the pools ", missing);
    for (ObjectPool& pool : _resource_table) {
        if (pool.prewarm <= 0 || !pool.template_) continue;
        engine::SceneObject* parent = pool.parent.get();
        // Hidden before anything wakes: like objects saved hidden in a scene, they wake when first shown.
        world().BeginBatch();
        for (int i = 0; i < pool.prewarm; ++i) {
            // The copy takes the pool's plain name, which is what Return later searches by.
            engine::SceneObject* copy = pool.template_.get()->InstantiateNamed(world(), parent, pool.name());
            // Leaves only this pool's loop, so EndBatch still pairs with BeginBatch.
            if (!copy) break;
            copy->SetActive(false);
            pool.list.emplace_back(copy);
        }
        world().EndBatch();
    }
}

void ResourcePack::OnDestroy() {
    // A newer pack may have taken over _instance in its Awake; an older one going away must not
    // unregister it.
    if (_instance.get() == this) _instance.reset();
}

ObjectPool* ResourcePack::FindPool(const std::string& name) {
    for (ObjectPool& pool : _resource_table)
        if (pool.name() == name) return &pool;
    return nullptr;
}

engine::SceneObject* ResourcePack::RentObject(const std::string& name) {
    ObjectPool* pool = FindPool(name);
    if (!pool) return nullptr;
    // A copy built here is not listed yet; with multi-instance on, it joins the list when it is
    // returned.
    if (pool->list.empty()) {
        if (!pool->template_) return nullptr;
        return pool->template_.get()->Instantiate(world(), pool->parent.get());
    }
    engine::Ref<engine::SceneObject> first = pool->list.front();
    // With A and B listed and multi-instance on, A is taken out and B is next; with it off, A
    // stays and the next rent gives A again. The handle was copied first because erase destroys
    // the list's own.
    if (pool->is_enable_multi_instance) pool->list.erase(pool->list.begin());
    return first.get();
}

bool ResourcePack::Return(engine::SceneObject* instance) {
    if (!instance) return false;
    std::string name = instance->name();
    constexpr std::string_view kClone = "(Clone)";
    // "Star(Clone)" loses seven characters and finds the pool "Star"; an object whose name matches
    // no pool is left untouched.
    if (name.ends_with(kClone)) name.resize(name.size() - kClone.size());
    ObjectPool* pool = FindPool(name);
    if (!pool) return false;
    // Returned twice, it would be handed out twice.
    if (pool->is_enable_multi_instance &&
        std::find(pool->list.begin(), pool->list.end(), instance) == pool->list.end())
        pool->list.emplace_back(instance);
    instance->SetParent(pool->parent.get(), true);
    instance->SetActive(false);
    return true;
}

std::shared_ptr<engine::SpriteAtlas> ResourcePack::GetAtlas(const std::string& atlas_name) const {
    for (const auto& atlas : _sprite_atlass)
        if (atlas && atlas->name == atlas_name) return atlas;
    return nullptr;
}

namespace {

// An atlas as a template writes it: a name and the library sprites it gathers.
struct AtlasEntry {
    std::string name;
    std::vector<std::string> sprites;
};

}  // namespace

void ResourcePack::RegisterComponent() {
    engine::ComponentRegistry::RegisterStruct<AtlasEntry>([](engine::Fields<AtlasEntry>& f) {
        f.Field("name", &AtlasEntry::name);
        f.Field("sprites", &AtlasEntry::sprites);
    });
    engine::ComponentRegistry::RegisterStruct<ObjectPool>([](engine::Fields<ObjectPool>& f) {
        f.Field("template", &ObjectPool::template_);
        f.Field("parent", &ObjectPool::parent);
        f.Field("is_enable_multi_instance", &ObjectPool::is_enable_multi_instance);
        f.Field("list", &ObjectPool::list);
        f.Field("prewarm", &ObjectPool::prewarm);
    });
    engine::ComponentRegistry::Register<ResourcePack>("ResourcePack", [](engine::Fields<ResourcePack>& f) {
        f.Field("_resource_table", &ResourcePack::_resource_table);
        // Sprites the library lacks are left out of their atlas, with a log line.
        f.Setter<std::vector<AtlasEntry>>(
            "_sprite_atlass", [](ResourcePack& pack, const std::vector<AtlasEntry>& entries) {
                // Setting the field again replaces the atlases instead of adding to them.
                pack._sprite_atlass.clear();
                for (const AtlasEntry& entry : entries) {
                    auto atlas = std::make_shared<engine::SpriteAtlas>();
                    atlas->name = entry.name;
                    for (const std::string& name : entry.sprites) {
                        // With three names and one unknown, the atlas is still made and holds the
                        // other two sprites in their written order.
                        if (auto sprite = engine::SpriteLibrary::Find(name))
                            atlas->sprites.push_back(std::move(sprite));
                        else
                            engine::Log::Warning("ResourcePack: atlas '", entry.name, "' has no sprite '",
                                                 name, "'");
                    }
                    pack._sprite_atlass.push_back(std::move(atlas));
                }
            });
    });
}

}  // namespace Kelvo
