#pragma once
// What a component header declares reflected fields with, without the JSON library: event lists and
// enum member names. The builder and the field codecs (which read JSON) are in Reflection.h, included
// by the files that register types.

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

/// Enum member names for templates: specialise with
///   template <> struct EnumNames<ForceMode> {
///       static constexpr std::array<std::pair<ForceMode, const char*>, 4> values{{{ForceMode::Force,
///       "Force"}, ...}};
///   };
template <class E>
struct EnumNames;

template <class E>
const char* EnumName(E value) {
    for (auto& [v, n] : EnumNames<E>::values)
        if (v == value) return n;
    return "?";
}

/// One bound call of an event list.
struct EventBinding {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    MethodArg staticArg;  // used when the raising code passes nothing
};

/// A list of calls that templates bind (Unity-style persistent events).
class EventList {
  public:
    std::vector<EventBinding> bindings;

    /// Calls every live binding in order; `arg` reaches methods that take a contact or collider.
    void Invoke(const MethodArg& arg = {}) const;
    bool Empty() const { return bindings.empty(); }
};

}  // namespace engine
