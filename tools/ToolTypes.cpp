/*
 * Registers Cinema::Cursor with the engine's reflection under the name "Cursor".
 */
#include "tools/ToolTypes.h"

#include "engine/assets/Reflection.h"
#include "tools/Cursor.h"

namespace tools {

void RegisterToolTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Cinema::Cursor>("Cursor");
}

}  // namespace tools
