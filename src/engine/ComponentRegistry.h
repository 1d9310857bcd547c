#pragma once
// Component types and the fields that templates may set on them.
//
// Every component type that appears in a template registers its type name and
// its fields once, from its layer's registration function
// (engine::RegisterEngineComponents, Kelvo::RegisterFrameworkComponents,
// RegisterGameComponents; each is idempotent and calls the one below it):
//
//     engine::ComponentRegistry::Register<TweenAlpha>("TweenAlpha", [](engine::Fields<TweenAlpha>& f) {
//         f.Inherit<TweenBase>();                       // fields registered for a base type
//         f.Field("duration", &TweenAlpha::duration);
//         f.Field("target", &TweenAlpha::target);       // engine::Ref<engine::SceneObject>
//         f.Field("curve", &TweenAlpha::curve);         // std::vector<Key>, Key registered below
//         f.Setter<std::string>("text", [](TweenAlpha& t, const std::string& s) { t.SetLabel(s); });
//     });
//     engine::ComponentRegistry::RegisterStruct<Key>([](engine::Fields<Key>& f) {
//         f.Field("time", &Key::time);
//         f.Field("value", &Key::value);
//     });
//     engine::ComponentRegistry::RegisterEnum<eEase>({{"Linear", eEase::Linear}, {"OutBack",
//     eEase::OutBack}});
//
// Registering a name again replaces the earlier entry (tests register their own
// types freely). Members may be private: register from a static member function
// or a friend, or use Setter with a public setter.
//
// How a field of each C++ type is written in a template:
//   bool                      true / false
//   integers                  an integer in the type's range (1.0 is not an integer)
//   float, double             any number
//   std::string               a string
//   enums                     the registered name ("OutBack") or the integer value
//   Vec2, Vec3                [x, y] / [x, y, z]
//   Vec4 (also colours)       [r, g, b, a], or "#RRGGBB" / "#RRGGBBAA" like engine::Hex
//   Quat                      Euler angles in degrees [x, y, z], applied Z, X, Y
//   std::vector<T>            an array of T
//   registered structs        an object of their fields; absent fields keep their defaults
//   Ref<SceneObject>          path of an object of the same template ("." the root,
//                             "Root/Child" below it; in a scene file, starting with a root's
//                             name), or null
//   Ref<C>, C a component     the same path; the copy's first C on that object
//   TemplateRef               the name of another template, or an inline object tree; a name
//                             that finds nothing leaves it empty (with the name kept)
// References are remapped on instantiation: a copy's references point into that copy.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/TemplateTypes.h"

namespace engine {

// What a field reader may ask of the template being read. Implemented by the template loader.
class TemplateReadContext {
public:
    virtual ~TemplateReadContext() = default;
    // Records the first failure; the log line names the file, the object path and the field.
    virtual void Fail(std::string_view what) = 0;
    virtual bool failed() const = 0;
    // Field path bookkeeping for the log line ("keys[2].value").
    virtual void PushField(std::string_view name) = 0;
    virtual void PushIndex(size_t index) = 0;
    virtual void PopField() = 0;
    // Index of the object at a path of this template, or none (and a failure).
    virtual std::optional<size_t> FindObject(std::string_view path) = 0;
    // Whether the prototype object carries a component for which isA holds.
    virtual bool ObjectHasComponent(size_t index, bool (*isA)(const Component*)) = 0;
    // Another template by name (never fails the read; the user of the field decides about a miss).
    virtual TemplateRef ResolveTemplate(std::string_view name) = 0;
    // A template written inline in a field.
    virtual std::shared_ptr<const Template> ReadInlineTemplate(const nlohmann::json& tree) = 0;
    // References read so far; a value that read none can be computed once.
    size_t refCount = 0;
};

namespace detail {

using FieldReader = std::function<ErasedApply(const nlohmann::json&, TemplateReadContext&)>;

struct FieldInfo {
    std::string name;
    FieldReader read;
};
using FieldList = std::vector<FieldInfo>;

// Reads an object of fields against a list; an empty result with ctx.failed() is a failure.
std::vector<ErasedApply> ReadFieldObject(const nlohmann::json& value, const FieldList& fields,
                                         TemplateReadContext& ctx);
bool ReadFloats(const nlohmann::json& value, float* out, int count, TemplateReadContext& ctx);
bool ReadColour(const nlohmann::json& value, Vec4& out, TemplateReadContext& ctx);
// Registered name of a component type for messages (its C++ name when not registered).
std::string TypeLabel(std::type_index type);

template <typename S>
struct StructFields {
    static inline const FieldList* fields = nullptr;
};
template <typename E>
struct EnumNames {
    static inline const std::vector<std::pair<std::string, long long>>* names = nullptr;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <typename T>
using Apply = std::function<void(T&, const InstanceContext&)>;

template <typename T>
Apply<T> Constant(T value) {
    return [value = std::move(value)](T& out, const InstanceContext&) { out = value; };
}

template <typename C>
bool IsA(const Component* c) {
    return dynamic_cast<const C*>(c) != nullptr;
}

template <typename T>
Apply<T> ReadValue(const nlohmann::json& j, TemplateReadContext& ctx);

template <typename U>
Apply<std::vector<U>> ReadVector(const nlohmann::json& j, TemplateReadContext& ctx) {
    if (!j.is_array()) {
        ctx.Fail("expected an array");
        return {};
    }
    const size_t refsBefore = ctx.refCount;
    std::vector<Apply<U>> elements;
    elements.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.PushIndex(i);
        auto element = ReadValue<U>(j[i], ctx);
        ctx.PopField();
        if (!element) return {};
        elements.push_back(std::move(element));
    }
    if (ctx.refCount == refsBefore) {
        // No references inside: the whole vector is the same for every copy.
        std::vector<U> value(elements.size());
        const InstanceContext none;
        for (size_t i = 0; i < elements.size(); ++i) {
            if constexpr (std::is_same_v<U, bool>) {
                bool b = false;
                elements[i](b, none);
                value[i] = b;
            } else {
                elements[i](value[i], none);
            }
        }
        return Constant(std::move(value));
    }
    if constexpr (std::is_same_v<U, bool>) {
        return {};  // booleans hold no references, so the constant path above always serves
    } else {
        return [elements = std::move(elements)](std::vector<U>& out, const InstanceContext& ic) {
            out.clear();
            out.resize(elements.size());
            for (size_t i = 0; i < elements.size(); ++i) elements[i](out[i], ic);
        };
    }
}

template <typename T>
Apply<T> ReadValue(const nlohmann::json& j, TemplateReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return ctx.Fail("expected true or false"), Apply<T>{};
        return Constant(j.get<bool>());
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return ctx.Fail("expected an integer"), Apply<T>{};
        if (j.is_number_unsigned()) {
            const auto v = j.get<unsigned long long>();
            if (!std::in_range<T>(v)) return ctx.Fail("integer out of range"), Apply<T>{};
            return Constant(static_cast<T>(v));
        }
        const auto v = j.get<long long>();
        if (!std::in_range<T>(v)) return ctx.Fail("integer out of range"), Apply<T>{};
        return Constant(static_cast<T>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return ctx.Fail("expected a number"), Apply<T>{};
        return Constant(j.get<T>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return ctx.Fail("expected a string"), Apply<T>{};
        return Constant(j.get<std::string>());
    } else if constexpr (std::is_enum_v<T>) {
        using Under = std::underlying_type_t<T>;
        if (j.is_number_integer()) {
            const auto v = j.get<long long>();
            if (!std::in_range<Under>(v)) return ctx.Fail("enum value out of range"), Apply<T>{};
            return Constant(static_cast<T>(static_cast<Under>(v)));
        }
        if (j.is_string()) {
            if (const auto* names = EnumNames<T>::names)
                for (const auto& [name, value] : *names)
                    if (name == j.get_ref<const std::string&>())
                        return Constant(static_cast<T>(static_cast<Under>(value)));
            ctx.Fail("unknown enum name '" + j.get<std::string>() + "'");
            return {};
        }
        ctx.Fail("expected an enum name or integer");
        return {};
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        T v{0.0f};
        if (!ReadFloats(j, &v[0], T::length(), ctx)) return {};
        return Constant(v);
    } else if constexpr (std::is_same_v<T, Vec4>) {
        Vec4 v{0.0f};
        if (!ReadColour(j, v, ctx)) return {};
        return Constant(v);
    } else if constexpr (std::is_same_v<T, Quat>) {
        Vec3 euler{0.0f};
        if (!ReadFloats(j, &euler[0], 3, ctx)) return {};
        return Constant(EulerToQuat(euler));
    } else if constexpr (IsVector<T>::value) {
        return ReadVector<typename IsVector<T>::Element>(j, ctx);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (j.is_null()) return Constant(T{});
        if (!j.is_string()) return ctx.Fail("expected an object path or null"), Apply<T>{};
        const auto index = ctx.FindObject(j.get_ref<const std::string&>());
        if (!index) return {};
        ++ctx.refCount;
        if constexpr (std::is_same_v<Target, SceneObject>) {
            return [i = *index](T& out, const InstanceContext& ic) { out = ic.Object(i); };
        } else {
            static_assert(std::is_base_of_v<Component, Target>,
                          "Ref fields hold scene objects or components");
            if (!ctx.ObjectHasComponent(*index, &IsA<Target>)) {
                ctx.Fail("object '" + j.get<std::string>() + "' has no " + TypeLabel(typeid(Target)));
                return {};
            }
            return [i = *index](T& out, const InstanceContext& ic) {
                out = ic.Object(i)->GetComponent<Target>();
            };
        }
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        if (j.is_null()) return Constant(TemplateRef{});
        if (j.is_string()) return Constant(ctx.ResolveTemplate(j.get_ref<const std::string&>()));
        if (j.is_object()) {
            auto inlined = ctx.ReadInlineTemplate(j);
            if (!inlined) return {};
            TemplateRef ref;
            ref.ptr = std::move(inlined);
            if (j.contains("name") && j["name"].is_string()) ref.name = j["name"].get<std::string>();
            return Constant(std::move(ref));
        }
        ctx.Fail("expected a template name or object");
        return {};
    } else {
        static_assert(std::is_class_v<T>, "this field type cannot be read from a template");
        const FieldList* fields = StructFields<T>::fields;
        if (!fields) return ctx.Fail("struct type not registered"), Apply<T>{};
        const size_t refsBefore = ctx.refCount;
        auto parts = ReadFieldObject(j, *fields, ctx);
        if (ctx.failed()) return {};
        if (ctx.refCount == refsBefore) {
            T value{};
            for (const auto& part : parts) part(&value, InstanceContext{});
            return Constant(std::move(value));
        }
        return [parts = std::move(parts)](T& out, const InstanceContext& ic) {
            out = T{};
            for (const auto& part : parts) part(&out, ic);
        };
    }
}

}  // namespace detail

// The field list of one component or struct type, filled by its registration function.
template <typename C>
class Fields {
public:
    template <typename T, typename B>
    Fields& Field(std::string name, T B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the member must belong to the registered type or a base");
        list_.push_back({std::move(name), [member](const nlohmann::json& j, TemplateReadContext& ctx) {
                             auto apply = detail::ReadValue<T>(j, ctx);
                             if (!apply) return detail::ErasedApply{};
                             return detail::ErasedApply(
                                 [member, apply = std::move(apply)](void* owner, const InstanceContext& ic) {
                                     apply(static_cast<B&>(*static_cast<C*>(owner)).*member, ic);
                                 });
                         }});
        return *this;
    }

    // A field set through a function (for members behind a setter).
    template <typename T, typename F>
    Fields& Setter(std::string name, F setter) {
        list_.push_back({std::move(name), [setter](const nlohmann::json& j, TemplateReadContext& ctx) {
                             auto apply = detail::ReadValue<T>(j, ctx);
                             if (!apply) return detail::ErasedApply{};
                             return detail::ErasedApply(
                                 [setter, apply = std::move(apply)](void* owner, const InstanceContext& ic) {
                                     T value{};
                                     apply(value, ic);
                                     setter(*static_cast<C*>(owner), value);
                                 });
                         }});
        return *this;
    }

    // Takes over the fields registered for a base type (component or struct).
    // The base must be registered first.
    template <typename B>
    Fields& Inherit();

    const detail::FieldList& list() const { return list_; }

private:
    detail::FieldList list_;
};

// One registered component type.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // None for abstract types (registered only to be inherited).
    std::function<std::unique_ptr<Component>()> create;
    void* (*toOwner)(Component*) = nullptr;
    detail::FieldList fields;
    // A default instance, never attached, for reference type checks.
    const Component* probe() const;
    mutable std::unique_ptr<Component> probe_;
};

class ComponentRegistry {
public:
    template <typename C>
    static void Register(std::string name, const std::function<void(Fields<C>&)>& describe = {}) {
        static_assert(std::is_base_of_v<Component, C>, "only components are registered by name");
        Fields<C> fields;
        if (describe) describe(fields);
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = typeid(C);
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            type->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        type->toOwner = [](Component* c) { return static_cast<void*>(static_cast<C*>(c)); };
        type->fields = fields.list();
        Add(std::move(type));
    }

    template <typename S>
    static void RegisterStruct(const std::function<void(Fields<S>&)>& describe) {
        Fields<S> fields;
        describe(fields);
        detail::StructFields<S>::fields = KeepFields(fields.list());
    }

    template <typename E>
    static void RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
        std::vector<std::pair<std::string, long long>> list;
        for (const auto& [name, value] : names) list.emplace_back(name, static_cast<long long>(value));
        detail::EnumNames<E>::names = KeepEnum(std::move(list));
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    template <typename C>
    static const ComponentType* Find() {
        return Find(std::type_index(typeid(C)));
    }
    // Registered name of a component's dynamic type, or its typeName() when not registered.
    static std::string NameOf(const Component& component);
    static std::vector<std::string> names();

private:
    static void Add(std::unique_ptr<ComponentType> type);
    static const detail::FieldList* KeepFields(detail::FieldList list);
    static const std::vector<std::pair<std::string, long long>>* KeepEnum(
        std::vector<std::pair<std::string, long long>> list);
};

template <typename C>
template <typename B>
Fields<C>& Fields<C>::Inherit() {
    static_assert(std::is_base_of_v<B, C>);
    const detail::FieldList* base = detail::StructFields<B>::fields;
    if (!base)
        if (const ComponentType* type = ComponentRegistry::Find<B>()) base = &type->fields;
    if (!base) return *this;
    for (const detail::FieldInfo& field : *base) {
        list_.push_back({field.name, [read = field.read](const nlohmann::json& j, TemplateReadContext& ctx) {
                             auto apply = read(j, ctx);
                             if (!apply) return detail::ErasedApply{};
                             return detail::ErasedApply(
                                 [apply = std::move(apply)](void* owner, const InstanceContext& ic) {
                                     apply(static_cast<B*>(static_cast<C*>(owner)), ic);
                                 });
                         }});
    }
    return *this;
}

// The engine's own component types (UI, rendering, physics, audio, animation).
// Idempotent; the framework's and the game's registration functions call it first.
void RegisterEngineComponents();

}  // namespace engine
