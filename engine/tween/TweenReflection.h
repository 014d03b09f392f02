/*
 * Pairs the values of Ease and of the four enums in Tween.h with their text names, one EnumNames
 * specialisation per enum.
 */
#pragma once
// Template names of the tween enums, for components with ease, loop and update fields.

#include "engine/assets/FieldTypes.h"
#include "engine/tween/Tween.h"

namespace engine {

template <>
struct EnumNames<Ease> {
    // Refers to the table declared in Ease.h instead of copying it; a constexpr reference needs
    // only a constant address, so the extern array qualifies.
    static constexpr auto& values = kEaseNames;
};
template <>
struct EnumNames<LoopType> {
    // The size is part of the type, so a new enumerator needs both its own pair and a larger
    // count.
    static constexpr std::array<std::pair<LoopType, const char*>, 3> values{
        {{LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}, {LoopType::Incremental, "Incremental"}}};
};
template <>
struct EnumNames<UpdateType> {
    static constexpr std::array<std::pair<UpdateType, const char*>, 3> values{
        {{UpdateType::Normal, "Normal"}, {UpdateType::Fixed, "Fixed"}, {UpdateType::Realtime, "Realtime"}}};
};
template <>
struct EnumNames<RotateMode> {
    static constexpr std::array<std::pair<RotateMode, const char*>, 2> values{
        {{RotateMode::Fast, "Fast"}, {RotateMode::FastBeyond360, "FastBeyond360"}}};
};
template <>
struct EnumNames<PathType> {
    static constexpr std::array<std::pair<PathType, const char*>, 2> values{
        {{PathType::Linear, "Linear"}, {PathType::CatmullRom, "CatmullRom"}}};
};

}  // namespace engine
