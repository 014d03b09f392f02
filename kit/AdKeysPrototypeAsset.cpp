/*
 * Loads the key settings through engine resources, apart from the parser, which needs only text.
 */
#include "engine/assets/Resources.h"
#include "kit/AdKeysPrototype.h"

namespace kit {

AdKeysPrototype::AdKeysPrototype() {
    auto text = engine::Resources::ReadText(kSettingsPath);
    if (!text) return;  // ReadText logged why
    Parse(*text, kSettingsPath);
}

}  // namespace kit
