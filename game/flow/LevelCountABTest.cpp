/*
 * Applies the background test to the HUD's level text, switching colour and shadow in one call; a
 * reference left unset is skipped.
 */
#include "game/flow/LevelCountABTest.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

void LevelCountABTest::SetBackgroundABTest(AbTests::BackgroundTest background) {
    bool pastel = background == AbTests::BackgroundTest::Pastel;
    if (levelCountText) levelCountText->color = pastel ? pastelTextColor : defaultTextColor;
    if (textShadow) textShadow->SetEnabled(!pastel);
}

}  // namespace game
