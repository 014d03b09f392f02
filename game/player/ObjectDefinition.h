/*
 * Gives an object one category, readable as an int for mask tests, plus the table that pairs each
 * category with its text name.
 */
#pragma once
// ObjectDefinition: an object's category as flags, tested by gimmicks with a bitwise AND.

#include <array>
#include <utility>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"

namespace game {

// Each value but None is a separate bit: the mask 1 | 4 = 5 matches Prop (5 & 4 = 4) but not
// Ground (5 & 8 = 0).
enum class ObjectType : int { None = 0, Player = 1, RagDoll = 2, Prop = 4, Ground = 8 };

class ObjectDefinition : public engine::Typed<ObjectDefinition, engine::Component> {
  public:
    ObjectType type = ObjectType::None;
    int TypeFlags() const { return static_cast<int>(type); }
};

}  // namespace game

template <>
struct engine::EnumNames<game::ObjectType> {
    // A new enumerator needs its own row and a larger array size.
    static constexpr std::array<std::pair<game::ObjectType, const char*>, 5> values{{
        {game::ObjectType::None, "None"},
        {game::ObjectType::Player, "Player"},
        {game::ObjectType::RagDoll, "RagDoll"},
        {game::ObjectType::Prop, "Prop"},
        {game::ObjectType::Ground, "Ground"},
    }};
};
