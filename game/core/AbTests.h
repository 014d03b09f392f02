#pragma once
// AbTests: the game's A/B tests and the home of every tunable value a test could drive. Three tests
// are live (level table, colour variation, hand skins); the other values are fixed until a test is
// added for them. The values are process-wide and read directly by the rest of the game.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "game/core/UI_KillCountType.h"
#include "kit/AbTestsBase.h"

namespace game {

class AbTests : public kit::AbTestsBase {
  public:
    /// Test indices: a test's index is the value of the member named like the test.
    enum class Test { LevelTable = 0, ColorVariation = 1, Skin = 3, Count = 6 };
    enum class ColorTest { Original = 0, LotsOfColors = 1, Yellow65per = 2, Yellow86per = 3 };
    enum class SkinType { v022_Off = 0, v022_On = 1, v023_On_Add4 = 2, v023_On_Add4_2 = 3 };
    enum class HitReactionTest { Original = 0, HitReaction = 1 };
    enum class BackgroundTest { Original = 0, Pastel = 1 };

    AbTests() = default;

    void FetchAssigned(const kit::AbTestValueList& values) override;

    /// Names of the driver's level-table assets, set before the entries are created.
    std::vector<std::string> levelTableNames;

    // Live values.
    static inline std::string LevelTableName;
    static inline ColorTest Color = ColorTest::Original;
    static inline std::string Skin;
    // Fixed values.
    static inline HitReactionTest HitReaction = HitReactionTest::HitReaction;
    static inline UI_KillCountType UI_KillCount = UI_KillCountType::None;
    static inline float ShakeDuration = 0.65f;
    static inline float ShakePower = 0.75f;
    static inline int LevelCompleteVersion = 3;
    static inline bool HoldAloft = false;
    static inline bool ObjectGrab = true;
    static inline int DeadPower = 13;
    static inline bool AccuracyUp = true;
    static inline float PullbackSpeed = 0.2f;
    static inline bool CrosshairView = false;
    static inline bool CrosshairEnabled = true;
    static inline float CrosshairShowTime = 0;
    static inline bool Banner = true;
    static inline BackgroundTest Background = BackgroundTest::Original;
    static inline std::string RetryButton;

    /// Back to the values at first use (tests).
    static void ResetValues();

  protected:
    void OnCreateEntries() override;

  private:
    void Set(const std::string& prefix, std::vector<std::string> values);
    const kit::AbTestEntry* Entry(const std::string& name) const;
};

}  // namespace game

template <>
struct engine::EnumNames<game::AbTests::Test> {
    static constexpr std::array<std::pair<game::AbTests::Test, const char*>, 4> values{{
        {game::AbTests::Test::LevelTable, "LevelTable"},
        {game::AbTests::Test::ColorVariation, "ColorVariation"},
        {game::AbTests::Test::Skin, "Skin"},
        {game::AbTests::Test::Count, "Count"},
    }};
};
template <>
struct engine::EnumNames<game::AbTests::ColorTest> {
    static constexpr std::array<std::pair<game::AbTests::ColorTest, const char*>, 4> values{{
        {game::AbTests::ColorTest::Original, "Original"},
        {game::AbTests::ColorTest::LotsOfColors, "LotsOfColors"},
        {game::AbTests::ColorTest::Yellow65per, "Yellow65per"},
        {game::AbTests::ColorTest::Yellow86per, "Yellow86per"},
    }};
};
template <>
struct engine::EnumNames<game::AbTests::BackgroundTest> {
    static constexpr std::array<std::pair<game::AbTests::BackgroundTest, const char*>, 2> values{{
        {game::AbTests::BackgroundTest::Original, "Original"},
        {game::AbTests::BackgroundTest::Pastel, "Pastel"},
    }};
};
template <>
struct engine::EnumNames<game::AbTests::HitReactionTest> {
    static constexpr std::array<std::pair<game::AbTests::HitReactionTest, const char*>, 2> values{{
        {game::AbTests::HitReactionTest::Original, "Original"},
        {game::AbTests::HitReactionTest::HitReaction, "HitReaction"},
    }};
};
