#pragma once
// Reflection builder: declares a component type's template fields and bindable methods.
//
//   void RegisterPhysicsTypes() {
//       TypeBuilder<RigidBody>("RigidBody")
//           .Field("mass", &RigidBody::mass)
//           .Field("isKinematic", &RigidBody::isKinematic)
//           .Method("WakeUp", &RigidBody::WakeUp);
//   }
//   class RigidBody : public engine::Typed<RigidBody, Component> { ... };  // Type() is TypeOf<RigidBody>()
//
// Field values in templates: numbers, bools, strings, arrays, vectors [x,y,z], colours [r,g,b,a],
// quaternions as Euler degrees [x,y,z], enums by member name (declare EnumNames<E>), references
// {"ref": "Path/Inside/Template", "component": "Type"}, assets {"asset": "Materials/Red"}, and
// event lists [{"target": {"ref": ...}, "method": "BreakSelf", "arg": value?}].

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

/// Offered by the template loader while it builds an instance.
class BindContext {
  public:
    virtual ~BindContext() = default;
    /// Queues a reference {"ref": path, "component": type?}. After the whole instance exists, `assign`
    /// runs with the target object and the requested component type name (empty when none was given)
    /// and returns an error text or empty. Returns an error now when `value` is malformed.
    [[nodiscard]] virtual std::string DeferRef(
        const nlohmann::json& value,
        std::function<std::string(SceneObject& target, const std::string& component)> assign) = 0;
};

// --- field codecs --------------------------------------------------------------------------------

template <class M, class = void>
struct FieldCodec;  // [[nodiscard]] static std::string Read(const nlohmann::json&, M&, BindContext&)

template <>
struct FieldCodec<bool> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, bool& out, BindContext&) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return {};
    }
};

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, N& out, BindContext&) {
        using Limits = std::numeric_limits<N>;
        if (!j.is_number()) return "expected a number";
        if constexpr (std::is_integral_v<N>) {
            if (!j.is_number_integer()) return "expected a whole number";
            bool fits = j.is_number_unsigned()
                            ? j.get<uint64_t>() <= static_cast<uint64_t>(Limits::max())
                            : j.get<int64_t>() >= static_cast<int64_t>(Limits::min()) &&
                                  (j.get<int64_t>() < 0 || static_cast<uint64_t>(j.get<int64_t>()) <=
                                                               static_cast<uint64_t>(Limits::max()));
            if (!fits)
                return "expected a whole number from " + std::to_string(Limits::min()) + " to " +
                       std::to_string(Limits::max());
        } else {
            double d = j.get<double>();
            if (!std::isfinite(d)) return "expected a finite number";
            if (std::fabs(d) > static_cast<double>(Limits::max()))
                return "expected a number a float can hold";
        }
        out = j.get<N>();
        return {};
    }
};

template <>
struct FieldCodec<std::string> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, std::string& out, BindContext&) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return {};
    }
};

namespace detail {
template <int N>
[[nodiscard]] std::string ReadFloats(const nlohmann::json& j, float* out, int minCount) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
        return "expected an array of " + std::to_string(minCount == N ? N : minCount) +
               (minCount == N ? "" : " to " + std::to_string(N)) + " numbers";
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected numbers in the array";
        double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return "expected finite numbers";
        out[i] = static_cast<float>(d);
    }
    return {};
}
}  // namespace detail

template <>
struct FieldCodec<glm::vec2> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, glm::vec2& out, BindContext&) {
        return detail::ReadFloats<2>(j, &out.x, 2);
    }
};
template <>
struct FieldCodec<glm::vec3> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, glm::vec3& out, BindContext&) {
        return detail::ReadFloats<3>(j, &out.x, 3);
    }
};
/// Colours: [r,g,b] or [r,g,b,a] in 0..1.
template <>
struct FieldCodec<glm::vec4> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, glm::vec4& out, BindContext&) {
        glm::vec4 v(0, 0, 0, 1);
        std::string e = detail::ReadFloats<4>(j, &v.x, 3);
        if (e.empty()) out = v;
        return e;
    }
};
template <>
struct FieldCodec<glm::quat> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, glm::quat& out, BindContext&) {
        glm::vec3 e;
        std::string err = detail::ReadFloats<3>(j, &e.x, 3);
        if (err.empty()) out = EulerToQuat(e);
        return err;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, E& out, BindContext&) {
        std::string options;
        if (j.is_string()) {
            for (auto& [v, n] : EnumNames<E>::values) {
                if (j.get<std::string>() == n) {
                    out = v;
                    return {};
                }
            }
        }
        for (auto& [v, n] : EnumNames<E>::values) options += std::string(options.empty() ? "" : ", ") + n;
        return "expected one of " + options;
    }
};

template <class M>
struct FieldCodec<std::vector<M>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, std::vector<M>& out, BindContext& ctx) {
        if (!j.is_array()) return "expected an array";
        // Sized first: elements must not move after deferred references point at them.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e = FieldCodec<M>::Read(j[i], out[i], ctx);
            if (!e.empty()) return "element " + std::to_string(i) + ": " + e;
        }
        return {};
    }
};

/// In-template references to an object or a component.
template <class T>
struct FieldCodec<Ref<T>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, Ref<T>& out, BindContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        return ctx.DeferRef(j, [&out](SceneObject& target, const std::string& component) -> std::string {
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = Ref<SceneObject>(&target);
                return {};
            } else {
                for (auto& c : target.Components()) {
                    T* typed = dynamic_cast<T*>(c.get());
                    if (!typed) continue;
                    if (!component.empty() && (!c->Type() || c->Type()->name != component)) {
                        const TypeInfo* wanted = TypeRegistry::Instance().Find(component);
                        if (!wanted || !c->Type() || !c->Type()->IsA(*wanted)) continue;
                    }
                    out = Ref<T>(typed);
                    return {};
                }
                return "'" + target.Path() + "' has no component " +
                       (component.empty() ? std::string("of the field's type") : component);
            }
        });
    }
};

/// Asset references {"asset": "Materials/Red"} (or a plain path string).
template <class A>
struct FieldCodec<std::shared_ptr<const A>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, std::shared_ptr<const A>& out,
                                          BindContext&) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        std::string path;
        if (j.is_object() && j.contains("asset") && j["asset"].is_string())
            path = j["asset"].get<std::string>();
        else if (j.is_string())
            path = j.get<std::string>();
        else
            return "expected {\"asset\": \"Folder/Name\"}";
        if (std::string why = Resources::CheckPath(path); !why.empty()) return why;
        // TryLoad: a missing asset is reported once, here, with the field that names it.
        out = Resources::TryLoad<A>(path);
        if (!out)
            return "asset '" + path + "' is missing or could not be loaded" + Resources::SimilarPath<A>(path);
        return {};
    }
};

template <>
struct FieldCodec<EventList> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, EventList& out, BindContext& ctx);
};

// --- the builder ---------------------------------------------------------------------------------

template <class T>
class TypeBuilder {
  public:
    /// Starts a type named `name`; registers it when the builder goes out of scope.
    explicit TypeBuilder(std::string name) {
        info_.name = std::move(name);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info_.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    ~TypeBuilder() { TypeSlot<T>() = TypeRegistry::Instance().Add(std::move(info_)); }
    TypeBuilder(const TypeBuilder&) = delete;

    /// Inherits the fields and methods of registered base B (register B first).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = TypeOf<B>();
        // Unregistered, the base's fields and methods would silently be missing from templates.
        FISTFUL_ASSERT(info_.base, "register the base type before the types built on it");
        return *this;
    }

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back(
            {std::move(name), [member](Component& c, const nlohmann::json& j, BindContext& ctx) {
                 return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
             }});
        return *this;
    }

    /// A whole-number field that must lie in lo..hi: counts that size what a level builds at once or
    /// waits for. A value outside refuses the template, with the file, node, component and field named.
    template <class M, class C>
        requires std::is_integral_v<M>
    TypeBuilder& Field(std::string name, M C::*member, std::type_identity_t<M> lo,
                       std::type_identity_t<M> hi) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back(
            {std::move(name), [member, lo, hi](Component& c, const nlohmann::json& j, BindContext& ctx) {
                 M value{};
                 std::string e = FieldCodec<M>::Read(j, value, ctx);
                 if (e.empty() && (value < lo || value > hi))
                     e = "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", not " + std::to_string(value);
                 if (e.empty()) static_cast<T&>(c).*member = value;
                 return e;
             }});
        return *this;
    }

    /// Marks a type that does nothing until one of its methods is called (an event relay): a level
    /// check follows what it reaches only when some event list calls it.
    TypeBuilder& ActsOnlyWhenCalled() {
        info_.actsOnlyWhenCalled = true;
        return *this;
    }

    /// A field with custom parsing: `read(T&, json, ctx)` returns an error text or empty.
    TypeBuilder& CustomField(std::string name,
                             std::function<std::string(T&, const nlohmann::json&, BindContext&)> read) {
        info_.fields.push_back(
            {std::move(name),
             [read = std::move(read)](Component& c, const nlohmann::json& j, BindContext& ctx) {
                 return read(static_cast<T&>(c), j, ctx);
             }});
        return *this;
    }

    template <class C>
    TypeBuilder& Method(std::string name, void (C::*m)()) {
        return Add(std::move(name), MethodArgKind::None,
                   [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*m)(const Collision&)) {
        return Add(std::move(name), MethodArgKind::Collision, [m](Component& c, const MethodArg& a) {
            if (auto* p = std::get_if<const Collision*>(&a); p && *p) (static_cast<T&>(c).*m)(**p);
        });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*m)(Collider*)) {
        return Add(std::move(name), MethodArgKind::Collider, [m](Component& c, const MethodArg& a) {
            auto* p = std::get_if<Collider*>(&a);
            (static_cast<T&>(c).*m)(p ? *p : nullptr);
        });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*m)(bool)) {
        return Add(std::move(name), MethodArgKind::Bool, [m](Component& c, const MethodArg& a) {
            auto* p = std::get_if<bool>(&a);
            (static_cast<T&>(c).*m)(p ? *p : false);
        });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*m)(int)) {
        return Add(std::move(name), MethodArgKind::Int, [m](Component& c, const MethodArg& a) {
            auto* p = std::get_if<int>(&a);
            (static_cast<T&>(c).*m)(p ? *p : 0);
        });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*m)(float)) {
        return Add(std::move(name), MethodArgKind::Float, [m](Component& c, const MethodArg& a) {
            float v = 0;
            if (auto* f = std::get_if<float>(&a)) v = *f;
            if (auto* i = std::get_if<int>(&a)) v = static_cast<float>(*i);
            (static_cast<T&>(c).*m)(v);
        });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*m)(const std::string&)) {
        return Add(std::move(name), MethodArgKind::String, [m](Component& c, const MethodArg& a) {
            auto* p = std::get_if<std::string>(&a);
            (static_cast<T&>(c).*m)(p ? *p : std::string());
        });
    }

  private:
    TypeBuilder& Add(std::string name, MethodArgKind kind,
                     std::function<void(Component&, const MethodArg&)> f) {
        info_.methods.push_back({std::move(name), kind, std::move(f)});
        return *this;
    }
    TypeInfo info_;
};

}  // namespace engine
