#include "game/screens/UiRewardHandWindow.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "game/flow/Main.h"

namespace game {

const engine::TypeInfo* UiRewardHandWindow::Type() const { return engine::TypeOf<UiRewardHandWindow>(); }

engine::Routine UiRewardHandWindow::CoOpen(Level&) {
    Close();
    co_return;
}

void UiRewardHandWindow::Close() {
    Main::game.rewardData.reset();
    engine::Destroy(&Object());
}

}  // namespace game
