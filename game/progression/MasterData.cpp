/*
 * Builds the hand table for a skin test group, by default the current one, and looks hands up by
 * name. HandPunch comes first with level -1 in every group, and the others follow in steps of 30.
 * An unrecognized group gets HandPunch alone.
 */
#include "game/progression/MasterData.h"

#include "game/core/AbTests.h"

namespace game {

MasterData::MasterData() : MasterData(AbTests::Skin) {}

MasterData::MasterData(std::string_view skin) {
    AddHand("HandPunch", -1);
    if (skin == "v022_On") {
        AddHand("HandRobot", 30);
        AddHand("HandCat", 60);
        AddHand("HandShark", 90);
        AddHand("HandMagicGrabber", 120);
        AddHand("HandTongs", 150);
        AddHand("HandRoboCrab", 180);
        AddHand("HandCrab", 210);
    } else if (skin == "v023_On_Add4") {
        AddHand("HandRobot", 30);
        AddHand("HandCat", 60);
        AddHand("HandShark", 90);
        AddHand("HandMagicGrabber", 120);
        AddHand("HandTongs", 150);
        AddHand("HandRoboCrab", 180);
        AddHand("HandCrab", 210);
        AddHand("HandOct", 240);
        AddHand("HandDentures", 270);
        AddHand("HandMiton", 300);
        AddHand("HandElephantNose", 330);
    } else if (skin == "v023_On_Add4_2") {
        AddHand("HandMiton", 30);
        AddHand("HandTongs", 60);
        AddHand("HandRoboCrab", 90);
        AddHand("HandElephantNose", 120);
        AddHand("HandCrab", 150);
        AddHand("HandRobot", 180);
        AddHand("HandCat", 210);
        AddHand("HandShark", 240);
        AddHand("HandMagicGrabber", 270);
        AddHand("HandDentures", 300);
        AddHand("HandOct", 330);
    }
}

// Matches the exact name. The pointer refers into hands, so adding a hand may invalidate it.
const HandMaster* MasterData::Find(std::string_view name) const {
    for (const HandMaster& hand : hands)
        if (hand.name == name) return &hand;
    return nullptr;
}

void MasterData::AddHand(std::string name, int adLevel) { hands.push_back({std::move(name), adLevel}); }

}  // namespace game
