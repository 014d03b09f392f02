#pragma once
// Reflection tables: each component type declares its template fields and bindable methods once,
// beside the class (see engine/assets/Reflection.h for the builder). Registration is explicit per
// folder (RegisterCoreTypes, RegisterPhysicsTypes, ...), never by static initialisers.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Collider;
struct Collision;
class BindContext;

/// The argument an event passes to a bound method: none, a static value from the template, or what
/// the raising code supplies (a contact or a collider).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, const Collision*, Collider*>;

enum class MethodArgKind { None, Bool, Int, Float, String, Collision, Collider };

struct FieldInfo {
    std::string name;
    /// Applies a template value to the field; returns an error text ("expected a number"), empty on success.
    std::function<std::string(Component&, const nlohmann::json&, BindContext&)> apply;
};

struct MethodInfo {
    std::string name;
    MethodArgKind arg = MethodArgKind::None;
    std::function<void(Component&, const MethodArg&)> invoke;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    /// Creates a default instance; null for abstract types.
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Does nothing until one of its methods is called (see TypeBuilder::ActsOnlyWhenCalled).
    bool actsOnlyWhenCalled = false;

    /// Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
};

/// All registered component types by name.
class TypeRegistry {
  public:
    static TypeRegistry& Instance();
    /// Adds or replaces a type; the returned pointer stays valid for the process.
    const TypeInfo* Add(TypeInfo info);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace engine
