/*
 * Defines four numbered styles and the EnumNames table that pairs each of them with its text name.
 */
#pragma once
// UI_KillCountType: the kill total header styles of the HUD.

#include <array>
#include <utility>

#include "engine/assets/FieldTypes.h"

namespace game {

enum class UI_KillCountType { CoinHeader = 0, NaguraHeader = 1, SlotHeader = 2, None = 3 };

}  // namespace game

// The array size is written out, so a new style needs both its own pair here and a larger count.
template <>
struct engine::EnumNames<game::UI_KillCountType> {
    static constexpr std::array<std::pair<game::UI_KillCountType, const char*>, 4> values{{
        {game::UI_KillCountType::CoinHeader, "CoinHeader"},
        {game::UI_KillCountType::NaguraHeader, "NaguraHeader"},
        {game::UI_KillCountType::SlotHeader, "SlotHeader"},
        {game::UI_KillCountType::None, "None"},
    }};
};
