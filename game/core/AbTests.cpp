/*
 * Declares the live tests with their possible values and copies the assigned ones into static
 * fields. FetchAssigned looks the entries up by the names given in OnCreateEntries, so the names
 * in both must match and the entries must exist first. Fields without a test keep their defaults.
 */
#include "game/core/AbTests.h"

#include <sstream>

#include "engine/core/Log.h"

namespace game {

// Repeats the header's initialisers by hand, so a default has to be changed in both places.
void AbTests::ResetValues() {
    LevelTableName.clear();
    Color = ColorTest::Original;
    Skin.clear();
    HitReaction = HitReactionTest::HitReaction;
    UI_KillCount = UI_KillCountType::None;
    ShakeDuration = 0.65f;
    ShakePower = 0.75f;
    LevelCompleteVersion = 3;
    HoldAloft = false;
    ObjectGrab = true;
    DeadPower = 13;
    AccuracyUp = true;
    PullbackSpeed = 0.2f;
    CrosshairView = false;
    CrosshairEnabled = true;
    CrosshairShowTime = 0;
    Banner = true;
    Background = BackgroundTest::Original;
    RetryButton.clear();
}

void AbTests::OnCreateEntries() {
    Set("LevelTable", levelTableNames);
    Set("ColorVariation", {"Original", "LotsOfColors", "Yellow65per"});
    Set("Skin", {"v022_Off", "v022_On", "v023_On_Add4", "v023_On_Add4_2"});
}

void AbTests::Set(const std::string& prefix, std::vector<std::string> values) {
    AbTestsBase::Set<Test>(prefix, std::move(values));
}

const kit::AbTestEntry* AbTests::Entry(const std::string& name) const {
    for (const auto& [entryName, entry] : Entries())
        if (entryName == name) return &entry;
    return nullptr;
}

void AbTests::FetchAssigned(const kit::AbTestValueList& values) {
    // This entry is dereferenced below, so a missing one has to be caught first. An entry with no
    // values, as when levelTableNames is empty, also gives an empty name.
    const kit::AbTestEntry* levelTable = Entry("LevelTable");
    LevelTableName = levelTable && !levelTable->values.empty() ? values.GetTestGroupStringValue(*levelTable)
                                                               : std::string();
    Color = values.GetTestGroupEnumValue(Entry("ColorVariation"), ColorTest::Original);
    // The fallback is the first skin listed for the test, not the empty string that ResetValues
    // leaves.
    Skin = values.GetTestGroupStringValue(Entry("Skin"), "v022_Off");

    std::ostringstream log;
    log << "[ABTests]\n"
        << "LevelTableName: " << LevelTableName << "\n"
        << "ShakeDuration :" << ShakeDuration << "\n"
        << "ShakePower :" << ShakePower << "\n"
        << "LevelCompleteVersion :" << LevelCompleteVersion << "\n"
        << "Color :" << engine::EnumName(Color) << "\n"
        << "Skin :" << Skin << "\n";
    engine::Log::Info(log.str());
}

}  // namespace game
