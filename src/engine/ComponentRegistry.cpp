/*
 * Keeps the table of component types, found by name or by C++ type, and reads JSON field values
 * for them. Registration fills one shared store, whose objects stay at fixed addresses for the
 * whole run because callers keep plain pointers to them. Reading does not touch a component: each
 * field yields a function to apply later, and problems go to the read context.
 */
#include "engine/ComponentRegistry.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace {

struct RegistryData {
    // Owns the current types; the two maps below only point at them. Growing the vector moves the
    // owning pointers, not the types, so those raw pointers stay valid.
    std::vector<std::unique_ptr<ComponentType>> types;
    // The transparent comparison lets Find() look up a string_view without building a string.
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
    // Struct field lists and enum names stay alive for the whole run: readers hold pointers.
    std::deque<detail::FieldList> structs;
    std::deque<std::vector<std::pair<std::string, long long>>> enums;
    // Replaced types stay alive too: prototypes parsed earlier point at them.
    std::vector<std::unique_ptr<ComponentType>> retired;
};

// A function-local static, so registration from any layer at any time finds it built.
RegistryData& Data() {
    static RegistryData data;
    return data;
}

}  // namespace

const Component* ComponentType::probe() const {
    // The sample component is made on first request and kept. A type without a create function has
    // none, so callers must expect null.
    if (!probe_ && create) probe_ = create();
    return probe_.get();
}

// Registering a name again replaces its type: the old one leaves both maps and is retired, then
// the new one goes in.
void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    RegistryData& data = Data();
    if (auto it = data.byName.find(type->name); it != data.byName.end()) {
        ComponentType* old = it->second;
        if (old->type != type->type)
            Log::Warning("component name '", type->name, "' registered again for another type");
        // One C++ type may be registered under two names, and byType then holds the later one. The
        // entry is removed only if it is the replaced type's own.
        if (auto t = data.byType.find(old->type); t != data.byType.end() && t->second == old)
            data.byType.erase(t);
        data.byName.erase(it);
        auto owned =
            std::find_if(data.types.begin(), data.types.end(), [&](auto& p) { return p.get() == old; });
        if (owned != data.types.end()) {
            data.retired.push_back(std::move(*owned));
            data.types.erase(owned);
        }
    }
    // Taken before the move into the list below, which leaves the parameter null.
    ComponentType* raw = type.get();
    data.byName[raw->name] = raw;
    data.byType[raw->type] = raw;
    data.types.push_back(std::move(type));
}

const detail::FieldList* ComponentRegistry::KeepFields(detail::FieldList list) {
    // A deque does not move its elements when it grows at the end, so pointers returned earlier
    // stay valid; a vector would break them.
    return &Data().structs.emplace_back(std::move(list));
}

const std::vector<std::pair<std::string, long long>>* ComponentRegistry::KeepEnum(
    std::vector<std::pair<std::string, long long>> list) {
    return &Data().enums.emplace_back(std::move(list));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    const RegistryData& data = Data();
    auto it = data.byName.find(name);
    return it == data.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    const RegistryData& data = Data();
    auto it = data.byType.find(type);
    return it == data.byType.end() ? nullptr : it->second;
}

std::string ComponentRegistry::NameOf(const Component& component) {
    // The registered name comes first; the component's own typeName() serves only types the
    // registry does not find.
    if (const ComponentType* type = Find(std::type_index(typeid(component)))) return type->name;
    return component.typeName();
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, type] : Data().byName) names.push_back(name);
    return names;
}

namespace detail {

std::string TypeLabel(std::type_index type) {
    if (const ComponentType* registered = ComponentRegistry::Find(type)) return registered->name;
    return type.name();
}

// All or nothing: one bad field discards the functions gathered so far. An empty object also gives
// an empty list, so only the context tells failure from nothing to do.
std::vector<ErasedApply> ReadFieldObject(const nlohmann::json& value, const FieldList& fields,
                                         TemplateReadContext& ctx) {
    std::vector<ErasedApply> out;
    if (!value.is_object()) {
        ctx.Fail("expected an object of fields");
        return {};
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        // Keys that begin with two slashes are comments in the data.
        if (key.starts_with("//")) continue;
        // The last entry of a name wins, so a derived type can override an inherited field.
        auto field =
            std::find_if(fields.rbegin(), fields.rend(), [&](const FieldInfo& f) { return f.name == key; });
        // Each way out of this loop body pops the field again, and a failure is reported before
        // the pop, while the field is still current.
        ctx.PushField(key);
        if (field == fields.rend()) {
            ctx.Fail("unknown field");
            ctx.PopField();
            return {};
        }
        ErasedApply apply = field->read(it.value(), ctx);
        // A reader that gave its own reason keeps it; this general one only fills the gap.
        if (!apply && !ctx.failed()) ctx.Fail("cannot read the value");
        ctx.PopField();
        if (!apply) return {};
        out.push_back(std::move(apply));
    }
    return out;
}

bool ReadFloats(const nlohmann::json& value, float* out, int count, TemplateReadContext& ctx) {
    if (!value.is_array() || value.size() != static_cast<size_t>(count)) {
        ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!value[static_cast<size_t>(i)].is_number()) {
            ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
            return false;
        }
        // Written one by one: for [1, 2, "x"] the first two are already in the output when the
        // call fails, so it counts only after true.
        out[i] = value[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

bool ReadColour(const nlohmann::json& value, Vec4& out, TemplateReadContext& ctx) {
    if (!value.is_string()) return ReadFloats(value, &out[0], 4, ctx);
    const std::string& text = value.get_ref<const std::string&>();
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    unsigned int bits = 0;
    if (shapeOk) {
        auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16);
        // The digits must be used up to the end: "#12345G" stops at the G and is refused.
        if (ec != std::errc() || end != text.data() + text.size())
            bits = 0, ctx.Fail("bad colour '" + text + "'");
    } else {
        ctx.Fail("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    }
    if (ctx.failed()) return false;
    // Six digits get full opacity: "#FF8000" becomes FF8000FF, which gives 1, 128/255 (about
    // 0.502), 0 and 1.
    if (text.size() == 7) bits = (bits << 8) | 0xFFu;
    out = Vec4(static_cast<float>((bits >> 24) & 0xFF) / 255.0f,
               static_cast<float>((bits >> 16) & 0xFF) / 255.0f,
               static_cast<float>((bits >> 8) & 0xFF) / 255.0f, static_cast<float>(bits & 0xFF) / 255.0f);
    return true;
}

}  // namespace detail
}  // namespace engine
