/*
 * Pairs each bone with its text name by position: the enum value is the index into the name array.
 */
#pragma once
// Humanoid bones an Animator can look up on its skeleton.

#include <array>
#include <string_view>

namespace engine {

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

// Must keep the enum's order and length: Hips is 0 and RightFoot is 16, hence 17 names.
inline constexpr std::array<std::string_view, 17> kHumanBoneNames{
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

// There is no range check, so `bone` must be a declared enumerator.
inline std::string_view HumanBoneName(HumanBodyBones bone) { return kHumanBoneNames[static_cast<int>(bone)]; }

}  // namespace engine
