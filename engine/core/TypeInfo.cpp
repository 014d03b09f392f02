/*
 * Looks up reflected fields and methods by name and owns the registered types. Lookups climb the
 * base links from the most derived type, so a derived entry hides a base entry of the same name.
 */
#include "engine/core/TypeInfo.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Add(TypeInfo info) {
    for (auto& t : types_) {
        // Overwriting in place keeps earlier TypeInfo pointers, including base links, valid; field
        // and method pointers from the replaced tables must be looked up again.
        if (t->name == info.name) {
            *t = std::move(info);
            return t.get();
        }
    }
    // Separate heap allocations keep entries at fixed addresses while the vector grows.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    return types_.back().get();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace engine
