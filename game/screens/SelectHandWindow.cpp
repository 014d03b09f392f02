#include "game/screens/SelectHandWindow.h"

#include "engine/core/TypeInfo.h"

namespace game {

const engine::TypeInfo* SelectHandWindow::Type() const { return engine::TypeOf<SelectHandWindow>(); }

engine::Routine SelectHandWindow::Open() {
    selected = false;
    co_return;
}

}  // namespace game
