#include "game/screens/ScreenTypes.h"

#include "engine/assets/Reflection.h"
#include "game/progression/UiButton.h"
#include "game/screens/SelectHandWindow.h"
#include "game/screens/UiRewardHandWindow.h"

namespace game {

void RegisterScreenTypes() {
    using engine::TypeBuilder;
    TypeBuilder<SelectHandWindow>("SelectHandWindow")
        .Field("closeButton", &SelectHandWindow::closeButton)
        .Method("OnHandSelected", &SelectHandWindow::OnHandSelected);
    TypeBuilder<UiRewardHandWindow>("UiRewardHandWindow").Method("Close", &UiRewardHandWindow::Close);
}

}  // namespace game
