#pragma once
// Templates: JSON trees of scene objects with components and their fields,
// parsed once into a prototype and copied into the world as often as needed.
//
// clang-format off
// A template file is one object tree:
//     {
//       "name": "Canvas_Title",          required (a nested template node defaults to its template's name)
//       "active": true,                  default true
//       "layer": 5,                      0..31, default 0
//       "position": [0, 0, 0],           local pose; rotation is Euler degrees
//       "rotation": [0, 0, 0],
//       "scale": [1, 1, 1],
//       "components": [ { "type": "TweenAlpha", "enabled": true, "fields": { "duration": 0.3 } } ],
//       "children": [ { "name": "Mask", ... },
//                     { "template": "Item_Confetti", "name": "Confetti" } ]   a copy of another template
//     }
// clang-format on
// A scene file holds several roots: { "objects": [ tree, tree, ... ] }; paths in a
// scene start with a root's name. Keys beginning with "//" are comments.
// Field values are described in ComponentRegistry.h. Any unknown component,
// unknown key, wrongly typed field or broken reference makes the whole load fail
// with one log line naming the file, the object path and the field.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/TemplateTypes.h"

namespace engine {

class Asset;
class PackageFile;
class PackageStore;
class World;

// Finds another template by name while one is being read (nested template
// nodes, TemplateRef fields). None when there is no such template.
using TemplateResolver = std::function<std::shared_ptr<const Template>(std::string_view name)>;

struct TemplateComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<detail::ErasedApply> fields;
    // Offset of this component's references in the copy (non-zero inside a nested template).
    size_t refBase = 0;
};

struct TemplateNode {
    std::string name;
    bool active = true;
    int layer = 0;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::optional<size_t> parent;  // index of the parent node; none for a root
    std::vector<size_t> children;
    std::vector<TemplateComponent> components;
};

class Template {
public:
    // None, with one log line, when the text is not a valid template. `source` names the
    // file in log lines.
    static std::shared_ptr<const Template> Parse(std::string_view text, const std::string& source,
                                                 const TemplateResolver& resolver = {});
    static std::shared_ptr<const Template> FromJson(const nlohmann::json& tree, const std::string& source,
                                                    const TemplateResolver& resolver = {});

    // The root's name (the first root's in a scene file).
    const std::string& name() const;
    const std::string& source() const { return source_; }
    // Written as { "objects": [...] }.
    bool isScene() const { return isScene_; }
    // Depth first; a parent always comes before its children.
    const std::vector<TemplateNode>& nodes() const { return nodes_; }
    const std::vector<size_t>& roots() const { return roots_; }

    // A copy of the (single-root) template: its root is named name() + "(Clone)" and
    // placed under parent keeping its local pose. The whole tree is wired before any
    // Awake or OnEnable runs. None for a scene file with several roots.
    SceneObject* Instantiate(World& world, SceneObject* parent = nullptr) const;
    // The same with the root named as given.
    SceneObject* InstantiateNamed(World& world, SceneObject* parent, std::string rootName) const;
    // Every root of the file, each keeping its name (a scene added to the running ones).
    std::vector<SceneObject*> InstantiateAll(World& world, SceneObject* parent = nullptr) const;

private:
    friend class TemplateParser;
    std::vector<SceneObject*> Build(World& world, SceneObject* parent, const std::string* rootName) const;

    std::string source_;
    bool isScene_ = false;
    std::vector<TemplateNode> nodes_;
    std::vector<size_t> roots_;
};

using TemplatePtr = std::shared_ptr<const Template>;

// The prototype of a template or scene asset, parsed on first use and kept as long
// as the asset lives. None (logged) when the asset is not a valid template.
TemplatePtr LoadTemplate(const std::shared_ptr<const Asset>& asset, const TemplateResolver& resolver = {});

// Resolvers: templates of a package folder of the built-in store
// ("<packagePath>/<name>.template.json"), and templates inside an open package file.
TemplateResolver BuiltinTemplateResolver(PackageStore& store, std::string packagePath);
TemplateResolver PackageTemplateResolver(std::shared_ptr<PackageFile> package);
// Tries each resolver in turn.
TemplateResolver ChainResolvers(std::vector<TemplateResolver> resolvers);
// What a template asset names is looked up first in its own package folder of the
// built-in store, then as a package path from the store's root
// ("AssetBundles/InApp/Part/Levels/Level_001"). LoadTemplate uses it when given no resolver.
TemplateResolver DefaultTemplateResolver(World& world, const Asset& asset);

// Adds a scene (or a single template) to the running world with its roots' own
// names. Returns the roots; empty (logged) when the asset is not a valid template.
std::vector<SceneObject*> InstantiateScene(World& world, const std::shared_ptr<const Asset>& scene,
                                           const TemplateResolver& resolver = {});

// Clears the prototypes kept for assets and resolved files (tests that rewrite content).
void ClearTemplateCache();

}  // namespace engine
