/*
 * Turns JSON text into immutable prototypes and builds live scene objects from them. Text passes
 * through Parse and FromJson into TemplateParser, which fills a flat node list with parents ahead
 * of their children; Build later walks that list once for objects, once for components, and then
 * applies the fields. When a tree names another template, a resolver finds it and the parser
 * copies its nodes in, so a finished object tree no longer depends on the source it was copied
 * from. The loader and the resolvers share one process-wide cache behind a mutex, which they
 * release before parsing because parsing can call back into them.
 */
#include "engine/Template.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/Asset.h"
#include "engine/assets/PackageStore.h"

namespace engine {
namespace {

using nlohmann::json;

// Bounds the recursion of Layout within one tree: the root has depth 0, so an object at depth 64
// is accepted and one at 65 is refused. Nodes copied in from another template were measured in
// their own tree, so a composed tree may be deeper.
constexpr int kMaxTreeDepth = 64;
// Ends include cycles. A template enters the cache only after its parse succeeds, so A including B
// including A keeps parsing until the 17th nested level is refused.
constexpr int kMaxNesting = 16;
// Templates being read on this thread (nested templates that include each other).
thread_local int tNesting = 0;
// Failures logged on this thread, so a template that includes a broken one fails
// quietly: the broken one has already said what is wrong.
thread_local unsigned tFailures = 0;

// JSON has no comment syntax, so a key such as "//note" carries one, and the unknown-key checks in
// this parser let it pass.
bool IsComment(const std::string& key) {
    return key.starts_with("//");
}

}  // namespace

// Reads one file's tree into a Template. Two passes: the first lays out every
// object and its component types, so references may point at objects and
// components anywhere in the file; the second reads the fields.
class TemplateParser final : public TemplateReadContext {
public:
    TemplateParser(Template& out, const TemplateResolver& resolver) : out_(out), resolver_(resolver) {}

    // On failure the Template is left half filled, so the caller must drop it, as FromJson does.
    bool Read(const json& tree) {
        if (!tree.is_object()) {
            Fail("the file is not a JSON object");
            return false;
        }
        // An "objects" key makes a scene with one or more roots; without it the whole tree is a
        // single object. The two differ later: a scene cannot be named by a "template" key, and
        // reference paths start at a different place.
        if (tree.contains("objects")) {
            out_.isScene_ = true;
            for (auto it = tree.begin(); it != tree.end(); ++it)
                if (it.key() != "objects" && !IsComment(it.key()))
                    return Fail("unknown key '" + it.key() + "'"), false;
            const json& objects = tree["objects"];
            if (!objects.is_array() || objects.empty())
                return Fail("\"objects\" must be a non-empty array"), false;
            for (const json& node : objects)
                if (!Layout(node, std::nullopt, 0)) return false;
        } else if (!Layout(tree, std::nullopt, 0)) {
            return false;
        }
        // No nodes are added from here on, so node indices are final and the component reference
        // taken below stays valid. Copied components are not in the list, because their fields
        // were read when their own template was parsed.
        for (const Pending& pending : pending_) {
            currentNode_ = pending.node;
            currentComponent_.clear();
            TemplateComponent& component = out_.nodes_[pending.node].components[pending.component];
            currentComponent_ = component.type->name;
            // A component without "fields" gets no appliers, so Build leaves it as its type
            // created it.
            if (pending.fields) {
                component.fields = detail::ReadFieldObject(*pending.fields, component.type->fields, *this);
                if (failed_) return false;
            }
        }
        return true;
    }

    // TemplateReadContext.
    void Fail(std::string_view what) override {
        // Only the first failure is counted and logged; callers may report again while they
        // unwind. The message is put together from the current node, component and field path, so
        // these must be set before a check can fail, giving for example: template 'menu.json':
        // object 'Menu/Title', field 'layer': expected a layer number 0..31.
        if (failed_) return;
        failed_ = true;
        ++tFailures;
        std::string line = "template '" + out_.source_ + "'";
        if (currentNode_) line += ": object '" + NodePath(*currentNode_) + "'";
        if (!currentComponent_.empty()) line += ", component '" + currentComponent_ + "'";
        if (!fieldPath_.empty()) line += ", field '" + fieldPathText() + "'";
        line += ": ";
        line += what;
        Log::Error(line);
    }
    bool failed() const override { return failed_; }
    void PushField(std::string_view name) override { fieldPath_.emplace_back(name); }
    void PushIndex(size_t index) override { fieldPath_.push_back("[" + std::to_string(index) + "]"); }
    void PopField() override {
        if (!fieldPath_.empty()) fieldPath_.pop_back();
    }

    std::optional<size_t> FindObject(std::string_view path) override {
        // The index counts from this template's own first node. It is usable only once the layout
        // pass has placed every object, which is why fields are read second.
        if (auto found = Lookup(path)) return found;
        Fail("broken reference '" + std::string(path) + "'");
        return std::nullopt;
    }

    bool ObjectHasComponent(size_t index, bool (*isA)(const Component*)) override {
        // No real components exist while parsing, so isA is asked about the sample that each
        // type's probe() gives; a type with a null probe never matches. The index must be a valid
        // node, as returned by FindObject.
        for (const TemplateComponent& c : out_.nodes_[index].components)
            if (const Component* probe = c.type->probe(); probe && isA(probe)) return true;
        return false;
    }

    TemplateRef ResolveTemplate(std::string_view name) override {
        TemplateRef ref;
        ref.name = std::string(name);
        // A miss is left to the user of the field, which knows whether it can do without.
        ref.ptr = Resolve(name);
        return ref;
    }

    std::shared_ptr<const Template> ReadInlineTemplate(const json& tree) override {
        // An inline template is a Template of its own with its own node numbering, so reference
        // paths inside it cannot reach objects of the enclosing tree. Its source text includes the
        // current field path, so this must run while that field is still pushed.
        auto inlined = std::make_shared<Template>();
        inlined->source_ = out_.source_ + " (inline " + fieldPathText() + ")";
        TemplateParser nested(*inlined, resolver_);
        // The counter belongs to the thread and outlives this parser, so each way out has to undo
        // the increment.
        if (++tNesting > kMaxNesting) {
            --tNesting;
            Fail("templates nest too deeply");
            return nullptr;
        }
        const bool ok = nested.Read(tree);
        --tNesting;
        if (!ok) {
            Fail("the inline template is not valid");
            return nullptr;
        }
        return inlined;
    }

private:
    // A component whose fields wait for the second pass. Indices are used because nodes and
    // component lists still grow during layout; `fields` points into the JSON tree, which must
    // therefore outlive Read.
    struct Pending {
        size_t node;
        size_t component;
        const json* fields;
    };

    std::shared_ptr<const Template> Resolve(std::string_view name) {
        // With no resolver, each named template counts as missing.
        if (!resolver_) return nullptr;
        if (++tNesting > kMaxNesting) {
            --tNesting;
            Fail("templates nest too deeply (do two templates include each other?)");
            return nullptr;
        }
        const unsigned failuresBefore = tFailures;
        auto found = resolver_(name);
        --tNesting;
        // Tells a broken template from a missing one. If the counter was 3 and is still 3, nothing
        // was found and the caller reports it; if it is now 4, a parser inside the call has
        // already logged the reason. A later resolver in a chain that does find the name clears
        // the flag.
        nestedFailed_ = !found && tFailures != failuresBefore;
        return found;
    }

    // In an object template the path starts below the root, so "Panel/Title" is a grandchild of
    // the root, while in a scene the first part names a root, as in "Menu/Panel/Title". Among
    // siblings of the same name the first in file order wins.
    std::optional<size_t> Lookup(std::string_view path) const {
        // An empty path or "." means the single root; a scene has no such object, so there it is a
        // miss.
        if (path.empty() || path == ".") {
            if (out_.isScene_ || out_.roots_.empty()) return std::nullopt;
            return out_.roots_.front();
        }
        std::optional<size_t> at;
        size_t start = 0;
        bool first = true;
        // The "<=" gives "Panel/" a last, empty part, which matches only a child with an empty
        // name, so a trailing slash normally makes the reference a miss. Without one, start ends
        // at size + 1 and the loop stops.
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            if (slash == std::string_view::npos) slash = path.size();
            const std::string_view part = path.substr(start, slash - start);
            if (first && out_.isScene_) {
                for (size_t root : out_.roots_)
                    if (out_.nodes_[root].name == part) {
                        at = root;
                        break;
                    }
            } else {
                const size_t from = first ? out_.roots_.front() : *at;
                std::optional<size_t> next;
                for (size_t child : out_.nodes_[from].children)
                    if (out_.nodes_[child].name == part) {
                        next = child;
                        break;
                    }
                at = next;
            }
            if (!at) return std::nullopt;
            first = false;
            start = slash + 1;
        }
        return at;
    }

    // Climbs from the node to its root and puts each parent's name in front. Unlike the paths
    // Lookup takes in an object template, the result includes the root's name.
    std::string NodePath(size_t index) const {
        std::string path = out_.nodes_[index].name;
        for (auto p = out_.nodes_[index].parent; p; p = out_.nodes_[*p].parent)
            path = out_.nodes_[*p].name + "/" + path;
        return path;
    }

    std::string fieldPathText() const {
        std::string text;
        for (const std::string& part : fieldPath_) {
            // Index parts attach without a dot: "items", "[2]", "name" become "items[2].name".
            if (!text.empty() && part[0] != '[') text += '.';
            text += part;
        }
        return text;
    }

    // Links the node to its parent, or to the roots, and returns its index. A parent must be added
    // before its children and a subtree finished before the next sibling starts: Build relies on
    // the first, Graft on both.
    size_t AddNode(std::optional<size_t> parent) {
        const size_t index = out_.nodes_.size();
        out_.nodes_.emplace_back();
        out_.nodes_[index].parent = parent;
        if (parent)
            out_.nodes_[*parent].children.push_back(index);
        else
            out_.roots_.push_back(index);
        return index;
    }

    // Copies a whole prototype below `parent`; returns its root's index.
    size_t Graft(const Template& source, size_t sourceRoot, std::optional<size_t> parent) {
        const size_t offset = out_.nodes_.size();
        // The source's nodes are depth first, so its subtree is a contiguous run from its root.
        size_t end = sourceRoot + 1;
        // Climbs from each following node and stops at the first one that does not have sourceRoot
        // above it.
        while (end < source.nodes_.size()) {
            auto p = source.nodes_[end].parent;
            bool inside = false;
            for (; p; p = source.nodes_[*p].parent)
                if (*p == sourceRoot) {
                    inside = true;
                    break;
                }
            if (!inside) break;
            ++end;
        }
        // Source node i lands at i - sourceRoot + offset. Child lists are not copied, since
        // AddNode rebuilds them from the shifted parents. With offset 5 and sourceRoot 0, node 2
        // becomes node 7 and refBase goes from 0 to 5; copying that result to offset 10 puts the
        // node at 17 and refBase at 15, so the reference still means base + 2.
        for (size_t i = sourceRoot; i < end; ++i) {
            const TemplateNode& from = source.nodes_[i];
            const size_t index =
                AddNode(i == sourceRoot ? parent : std::optional<size_t>(*from.parent - sourceRoot + offset));
            TemplateNode& to = out_.nodes_[index];
            to.name = from.name;
            to.active = from.active;
            to.layer = from.layer;
            to.position = from.position;
            to.rotation = from.rotation;
            to.scale = from.scale;
            to.components = from.components;
            // Its references were numbered from the source's first node.
            for (TemplateComponent& c : to.components) c.refBase = c.refBase + offset - sourceRoot;
        }
        // The root is copied first, so its index is the old node count.
        return offset;
    }

    // A key that is absent leaves the target alone, so a template copy keeps the prototype's pose,
    // active state and layer unless the node overrides them.
    bool ReadPose(const json& node, TemplateNode& target) {
        for (const char* key : {"position", "rotation", "scale"}) {
            if (!node.contains(key)) continue;
            PushField(key);
            Vec3 v{0.0f};
            const bool ok = detail::ReadFloats(node[key], &v[0], 3, *this);
            // Popped before the result is looked at, so the path is balanced on both outcomes; a
            // failure inside ReadFloats was reported with the key still pushed.
            PopField();
            if (!ok) return false;
            if (key[0] == 'p')
                target.position = v;
            else if (key[0] == 'r')
                target.rotation = EulerToQuat(v);
            else
                target.scale = v;
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) return Field("active", "expected true or false");
            target.active = node["active"].get<bool>();
        }
        if (node.contains("layer")) {
            const json& layer = node["layer"];
            // The type check comes first because get would throw on a non-number. The range is
            // tested as long long, since 4294967296 narrowed to a 32-bit int would become 0 and
            // pass.
            if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > 31)
                return Field("layer", "expected a layer number 0..31");
            target.layer = layer.get<int>();
        }
        return true;
    }

    // Reports a failure against one key of the current object. Returns false so that callers can
    // return the call itself.
    bool Field(const char* name, std::string_view what) {
        PushField(name);
        Fail(what);
        PopField();
        return false;
    }

    // Adds one object and then, recursively, its children, which yields the depth-first order that
    // copying needs. Field values are only queued here.
    bool Layout(const json& node, std::optional<size_t> parent, int depth) {
        currentComponent_.clear();
        if (depth > kMaxTreeDepth) return Fail("objects nest too deeply"), false;
        if (!node.is_object()) return Fail("an object must be a JSON object"), false;
        static const char* const kKeys[] = {"name",  "active",     "layer",    "position", "rotation",
                                            "scale", "components", "children", "template"};
        // Unknown keys are errors, so a misspelt "postion" stops the load and does not silently
        // leave the default.
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (IsComment(it.key())) continue;
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
                return Fail("unknown key '" + it.key() + "'"), false;
        }
        if (node.contains("name") && !node["name"].is_string()) return Field("name", "expected a string");

        size_t index;
        if (node.contains("template")) {
            const json& name = node["template"];
            if (!name.is_string()) return Field("template", "expected a template name");
            if (node.contains("components") || node.contains("children"))
                return Fail("a template copy takes no components or children of its own"), false;
            auto nested = Resolve(name.get_ref<const std::string&>());
            // Set directly and not through Fail, so nothing is logged twice. The including levels
            // still notice, because the inner failure has already raised the thread's counter.
            if (nestedFailed_) failed_ = true;
            if (failed_) return false;
            // A missing template and a scene get the same message: a copy needs exactly one root
            // to stand in for this node.
            if (!nested || nested->isScene_ || nested->roots_.size() != 1)
                return Field("template", "no template named '" + name.get<std::string>() + "'");
            index = Graft(*nested, nested->roots_.front(), parent);
        } else {
            if (!node.contains("name")) return Fail("an object needs a \"name\""), false;
            index = AddNode(parent);
        }
        currentNode_ = index;
        TemplateNode& target = out_.nodes_[index];
        // Replaces the prototype's root name on a copy; paths in this tree must then use the new
        // name. References inside the copy are held as indices, so renaming does not disturb them.
        if (node.contains("name")) target.name = node["name"].get<std::string>();
        if (!ReadPose(node, out_.nodes_[index])) return false;

        if (node.contains("components")) {
            const json& components = node["components"];
            if (!components.is_array()) return Field("components", "expected an array");
            for (size_t i = 0; i < components.size(); ++i) {
                currentNode_ = index;
                currentComponent_.clear();
                const json& entry = components[i];
                PushIndex(i);
                // Until the type is known, the entry is reported by position, such as
                // 'components[2]'; after that currentComponent_ names it.
                fieldPath_.back() = "components" + fieldPath_.back();
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    Fail("a component needs a \"type\"");
                    return false;
                }
                PopField();
                const std::string& typeName = entry["type"].get_ref<const std::string&>();
                currentComponent_ = typeName;
                // The template keeps this pointer for Build, so the registry entry must outlive
                // every template that uses it.
                const ComponentType* type = ComponentRegistry::Find(typeName);
                if (!type) return Fail("unknown component type"), false;
                // Build calls create without a check, so such types have to be refused here.
                if (!type->create) return Fail("this component type cannot be created"), false;
                for (auto it = entry.begin(); it != entry.end(); ++it)
                    if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" &&
                        !IsComment(it.key()))
                        return Fail("unknown key '" + it.key() + "'"), false;
                TemplateComponent component;
                component.type = type;
                // Fields read in this tree count objects from its first node; Graft shifts the
                // base when the component is copied elsewhere.
                component.refBase = 0;
                if (entry.contains("enabled")) {
                    if (!entry["enabled"].is_boolean()) return Field("enabled", "expected true or false");
                    component.enabled = entry["enabled"].get<bool>();
                }
                const json* fields = entry.contains("fields") ? &entry["fields"] : nullptr;
                out_.nodes_[index].components.push_back(std::move(component));
                pending_.push_back({index, out_.nodes_[index].components.size() - 1, fields});
            }
            currentComponent_.clear();
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array()) return Field("children", "expected an array");
            // The parent is passed on as an index because the nodes added for children may move
            // the existing ones in memory.
            for (const json& child : children) {
                if (!Layout(child, index, depth + 1)) return false;
            }
        }
        return true;
    }

    Template& out_;
    // Held by reference, so the resolver must live as long as the parser.
    const TemplateResolver& resolver_;
    std::vector<Pending> pending_;
    // Empty until the first object is laid out; until then messages name only the template.
    std::optional<size_t> currentNode_;
    std::string currentComponent_;
    std::vector<std::string> fieldPath_;
    bool failed_ = false;
    bool nestedFailed_ = false;
};

std::shared_ptr<const Template> Template::FromJson(const json& tree, const std::string& source,
                                                   const TemplateResolver& resolver) {
    auto result = std::make_shared<Template>();
    result->source_ = source;
    TemplateParser parser(*result, resolver);
    // A null result means the reason has been logged; a partly read template never leaves this
    // function.
    if (!parser.Read(tree)) return nullptr;
    return result;
}

std::shared_ptr<const Template> Template::Parse(std::string_view text, const std::string& source,
                                                const TemplateResolver& resolver) {
    // The last argument turns exceptions off, so bad text gives a discarded value. The tree stays
    // alive through FromJson, as the queued field pointers look into it.
    json tree = json::parse(text.begin(), text.end(), nullptr, false);
    if (tree.is_discarded()) {
        Log::Error("template '", source, "': not valid JSON");
        return nullptr;
    }
    return FromJson(tree, source, resolver);
}

// Gives the first root's name, also for a scene. The static empty string lets an empty template
// return a reference too.
const std::string& Template::name() const {
    static const std::string none;
    return roots_.empty() ? none : nodes_[roots_.front()].name;
}

std::vector<SceneObject*> Template::Build(World& world, SceneObject* parent,
                                          const std::string* rootName) const {
    std::vector<SceneObject*> objects(nodes_.size(), nullptr);
    std::vector<SceneObject*> roots;
    world.BeginBatch();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const TemplateNode& node = nodes_[i];
        // Parents come first in the list, so the parent's object already exists at this point.
        // Roots go below the caller's parent.
        SceneObject* under = node.parent ? objects[*node.parent] : parent;
        // A given rootName applies to every root, so it is passed only after InstantiateNamed has
        // checked that there is just one.
        SceneObject* object = world.CreateObject(!node.parent && rootName ? *rootName : node.name, under);
        Transform& t = object->transform();
        t.setLocalPosition(node.position);
        t.setLocalRotation(node.rotation);
        t.setLocalScale(node.scale);
        object->setLayer(node.layer);
        if (!node.active) object->SetActive(false);
        objects[i] = object;
        if (!node.parent) roots.push_back(object);
    }
    // Every component exists before any field is set, so references between them resolve.
    struct Made {
        Component* component;
        // Points into nodes_, which Build, being const, does not change.
        const TemplateComponent* prototype;
    };
    std::vector<Made> made;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        for (const TemplateComponent& prototype : nodes_[i].components) {
            Component* component = objects[i]->AddComponent(prototype.type->create());
            if (!prototype.enabled) component->setEnabled(false);
            made.push_back({component, &prototype});
        }
    }
    InstanceContext context;
    context.objects = &objects;
    for (const Made& m : made) {
        // The base is set per component, since components copied from another template count their
        // objects from a different node than those written in this tree.
        context.base = m.prototype->refBase;
        // The appliers take an untyped pointer, so the component type has to make the conversion
        // from Component*.
        void* owner = m.prototype->type->toOwner(m.component);
        for (const auto& apply : m.prototype->fields) apply(owner, context);
    }
    world.EndBatch();
    return roots;
}

SceneObject* Template::Instantiate(World& world, SceneObject* parent) const {
    // The suffix is part of the object's name, so anything that looks copies up by name has to
    // allow for it; script tap paths do.
    return InstantiateNamed(world, parent, name() + "(Clone)");
}

SceneObject* Template::InstantiateNamed(World& world, SceneObject* parent, std::string rootName) const {
    // Tests the root count and not isScene_, so a scene with a single root can be copied. It also
    // ensures front() below has an element.
    if (roots_.size() != 1) {
        Log::Error("template '", source_, "': a scene of ", roots_.size(),
                   " roots cannot be copied as one object");
        return nullptr;
    }
    return Build(world, parent, &rootName).front();
}

std::vector<SceneObject*> Template::InstantiateAll(World& world, SceneObject* parent) const {
    return Build(world, parent, nullptr);
}

namespace {

// Keyed by the asset's address, which may be reused once the asset is gone. The weak pointer
// reveals that without keeping the asset alive.
struct CacheEntry {
    std::weak_ptr<const Asset> asset;
    TemplatePtr prototype;
};

// The stamp is the write time of a built-in file. Package entries store an empty one and never
// compare it.
struct FileEntry {
    std::filesystem::file_time_type stamp;
    TemplatePtr prototype;
};

// One mutex guards both maps. It is not recursive, so it must not be held across a parse, whose
// resolvers lock it again.
struct Cache {
    std::mutex mutex;
    std::map<const Asset*, CacheEntry> assets;
    std::map<std::string, FileEntry> files;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

TemplatePtr LoadTemplate(const std::shared_ptr<const Asset>& asset, const TemplateResolver& resolver) {
    if (!asset) return nullptr;
    Cache& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        // Entries of dead assets go before the search, so a new asset at an old address cannot
        // receive the previous one's prototype.
        for (auto it = cache.assets.begin(); it != cache.assets.end();)
            it = it->second.asset.expired() ? cache.assets.erase(it) : std::next(it);
        // A hit ignores the resolver argument: the prototype keeps the nested templates that its
        // first load found.
        if (auto it = cache.assets.find(asset.get()); it != cache.assets.end()) return it->second.prototype;
    }
    if (asset->kind() != AssetKind::Template && asset->kind() != AssetKind::Scene &&
        asset->kind() != AssetKind::Text) {
        Log::Error("template '", asset->source(), "': a ", AssetKindName(asset->kind()),
                   " asset is not a template");
        return nullptr;
    }
    TemplatePtr prototype;
    // A resolver from the caller takes precedence. With neither a resolver nor a current world the
    // empty one is passed on, and an object that names a template then fails to load.
    if (resolver || !World::current())
        prototype = Template::Parse(asset->text(), asset->source(), resolver);
    else
        prototype = Template::Parse(asset->text(), asset->source(),
                                    DefaultTemplateResolver(*World::current(), *asset));
    // Failures are not cached, so the next call parses and logs again. Two threads may both parse
    // one asset; the later store wins and each result is usable.
    if (!prototype) return nullptr;
    std::lock_guard lock(cache.mutex);
    cache.assets[asset.get()] = {asset, prototype};
    return prototype;
}

TemplateResolver BuiltinTemplateResolver(PackageStore& store, std::string packagePath) {
    // The store is captured by reference and must outlive the resolver. Folder "ui" and name
    // "Button" give "ui/Button.template.json"; with no folder it is "Button.template.json".
    return [&store, packagePath = std::move(packagePath)](std::string_view name) -> TemplatePtr {
        const std::string relative =
            (packagePath.empty() ? std::string() : packagePath + "/") + std::string(name) + ".template.json";
        const auto file = store.ResolveBuiltin(relative);
        std::error_code ec;
        if (!file || !std::filesystem::is_regular_file(*file, ec)) return nullptr;
        // Taken before the text is read, so a write that lands in between leaves a newer time on
        // disk and the next lookup parses again.
        const auto stamp = std::filesystem::last_write_time(*file, ec);
        const std::string key = file->string();
        Cache& cache = TheCache();
        {
            std::lock_guard lock(cache.mutex);
            if (auto it = cache.files.find(key); it != cache.files.end() && it->second.stamp == stamp)
                return it->second.prototype;
        }
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Templates named inside it are looked up in the same folder.
        TemplatePtr prototype =
            Template::Parse(text.str(), relative, BuiltinTemplateResolver(store, packagePath));
        if (!prototype) return nullptr;
        std::lock_guard lock(cache.mutex);
        cache.files[key] = {stamp, prototype};
        return prototype;
    };
}

TemplateResolver PackageTemplateResolver(std::shared_ptr<PackageFile> package) {
    // The captured pointer keeps the package alive, but it may be unloaded meanwhile, so its state
    // is checked on each call, even before the cache.
    return [package](std::string_view name) -> TemplatePtr {
        if (!package || !package->isLoaded()) return nullptr;
        auto entry = package->FindEntry(name, AssetKind::Template);
        if (!entry) return nullptr;
        const std::string key = package->location() + ":" + *entry;
        Cache& cache = TheCache();
        {
            std::lock_guard lock(cache.mutex);
            // There is no time stamp to compare, so a package entry stays cached until
            // ClearTemplateCache.
            if (auto it = cache.files.find(key); it != cache.files.end()) return it->second.prototype;
        }
        AssetPtr asset = package->ReadEntry(*entry);
        if (!asset) return nullptr;
        TemplatePtr prototype =
            Template::Parse(asset->text(), asset->source(), PackageTemplateResolver(package));
        if (!prototype) return nullptr;
        std::lock_guard lock(cache.mutex);
        cache.files[key] = {{}, prototype};
        return prototype;
    };
}

TemplateResolver ChainResolvers(std::vector<TemplateResolver> resolvers) {
    return [resolvers = std::move(resolvers)](std::string_view name) -> TemplatePtr {
        // Order is priority. A null result, whether the name was missing or its parse failed,
        // moves on to the next resolver, and empty resolvers are skipped.
        for (const auto& resolve : resolvers)
            if (resolve)
                if (auto found = resolve(name)) return found;
        return nullptr;
    };
}

TemplateResolver DefaultTemplateResolver(World& world, const Asset& asset) {
    PackageStore& store = world.packages();
    std::vector<TemplateResolver> chain;
    // A built-in asset's source is its file; a package entry's is "<package file>:<entry>".
    std::error_code ec;
    const std::filesystem::path file(asset.source());
    // Looks beside the asset first and then without a folder. With content in /game/content, an
    // asset /game/content/ui/menu.json gives the folder "ui"; one directly in /game/content gives
    // ".", which becomes the empty folder. A path outside starts with ".." and gets only the
    // second lookup.
    if (!world.paths().contentDir.empty() && file.is_absolute()) {
        const auto root = std::filesystem::weakly_canonical(world.paths().contentDir, ec);
        if (!ec) {
            const auto folder = file.parent_path().lexically_relative(root);
            const std::string text = folder.generic_string();
            if (!folder.empty() && !text.starts_with(".."))
                chain.push_back(BuiltinTemplateResolver(store, text == "." ? "" : text));
        }
    }
    chain.push_back(BuiltinTemplateResolver(store, ""));
    return ChainResolvers(std::move(chain));
}

std::vector<SceneObject*> InstantiateScene(World& world, const std::shared_ptr<const Asset>& scene,
                                           const TemplateResolver& resolver) {
    TemplatePtr prototype = LoadTemplate(scene, resolver);
    // An empty result means the load failed, since a template that parsed has at least one root.
    if (!prototype) return {};
    return prototype->InstantiateAll(world);
}

// Prototypes still held elsewhere stay valid through shared ownership; only later lookups parse
// afresh.
void ClearTemplateCache() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.assets.clear();
    cache.files.clear();
}

}  // namespace engine
