/*
 * Runs the overlay as one coroutine: it fills the list from the hand table, holds the game paused
 * until the close button or a selection ends the wait, then empties the list and lets time run
 * again. Items report back through the selected flag, which is therefore cleared before they are
 * created.
 */
#include "game/screens/SelectHandWindow.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "game/flow/Main.h"
#include "game/progression/UiButton.h"
#include "game/screens/SelectHandItem.h"
#include "game/screens/UiGridLayout.h"

namespace game {

engine::Routine SelectHandWindow::Open() {
    Object().SetActive(true);
    selected = false;
    engine::Transform* content = contentRoot ? &contentRoot->GetTransform() : &GetTransform();
    if (!selectHandItemTemplate)
        engine::Log::Error("SelectHandWindow: no selectHandItemTemplate is set; the list stays empty");
    else if (Main::master)
        for (const HandMaster& hand : Main::master->hands) {
            engine::SceneObject* itemObject =
                engine::Templates::Instantiate(*selectHandItemTemplate, content);
            auto* item = itemObject ? itemObject->GetComponent<SelectHandItem>() : nullptr;
            if (item)
                item->Initialize(*this, hand);
            else if (itemObject)
                engine::Destroy(itemObject);
        }
    // Placed before the first tap can land, not only at the next update.
    if (auto* grid = content->Object().GetComponent<UiGridLayout>()) grid->Arrange();
    engine::Time::SetTimeScale(0);
    co_yield nullptr;
    while (!(closeButton && closeButton->justClicked) && !selected) {
        // Set again on each waiting frame, so the pause holds even if other code changed the time
        // scale in between.
        engine::Time::SetTimeScale(0);
        co_yield nullptr;
    }
    // Counts down so that the indices still to be visited stay valid if a destroyed child leaves
    // the list.
    for (int i = content->ChildCount() - 1; i >= 0; --i) engine::Destroy(&content->GetChild(i)->Object());
    engine::Time::SetTimeScale(1);
    Object().SetActive(false);
}

}  // namespace game
