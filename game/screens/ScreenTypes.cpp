/*
 * Registers the screen components so that templates can create them, fill their fields and bind
 * their methods by name. Each TypeBuilder chain names a class, then pairs text names with member
 * pointers. The compiler checks the pointers but not the strings, so a changed string breaks the
 * templates that use it without a build error. Members left out are run-time state or constants
 * that the components manage themselves.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/UiButton.h"
#include "game/screens/SelectHandItem.h"
#include "game/screens/SelectHandWindow.h"
#include "game/screens/TextAndScaleTweener.h"
#include "game/screens/TextOutline.h"
#include "game/screens/UiClickSound.h"
#include "game/screens/UiGridLayout.h"
#include "game/screens/UiRewardHandWindow.h"

namespace game {

void RegisterScreenTypes() {
    using engine::TypeBuilder;
    // The selected flag is not exposed as a field; Open resets it, and a binding can set it
    // through OnHandSelected.
    TypeBuilder<SelectHandWindow>("SelectHandWindow")
        .Field("selectHandItemTemplate", &SelectHandWindow::selectHandItemTemplate)
        .Field("contentRoot", &SelectHandWindow::contentRoot)
        .Field("closeButton", &SelectHandWindow::closeButton)
        .Method("OnHandSelected", &SelectHandWindow::OnHandSelected);
    // Graphic is declared as the base because the item derives from it to receive clicks. The
    // members handMaster, window and skipped are absent: Initialize fills them for each hand.
    TypeBuilder<SelectHandItem>("SelectHandItem")
        .Base<engine::Graphic>()
        .Field("getButtonImage", &SelectHandItem::getButtonImage)
        .Field("unlockLevelObject", &SelectHandItem::unlockLevelObject)
        .Field("unlockLevelText", &SelectHandItem::unlockLevelText)
        .Field("handImage", &SelectHandItem::handImage)
        .Field("equippedMark", &SelectHandItem::equippedMark)
        .Method("OnSelected", &SelectHandItem::OnSelected)
        .Method("OnGetButtonClicked", &SelectHandItem::OnGetButtonClicked);
    // The number of outline copies is a static constant, so only colour and distance can be set.
    TypeBuilder<TextOutline>("TextOutline")
        .Field("color", &TextOutline::color)
        .Field("offset", &TextOutline::offset);
    // Registering _number lets a template choose the starting count; otherwise it is 20.
    TypeBuilder<TextAndScaleTweener>("TextAndScaleTweener")
        .Field("_LvText", &TextAndScaleTweener::_LvText)
        .Field("_scaleTarget", &TextAndScaleTweener::_scaleTarget)
        .Field("_duration", &TextAndScaleTweener::_duration)
        .Field("_number", &TextAndScaleTweener::_number)
        .Method("AddNumber", &TextAndScaleTweener::AddNumber)
        .Method("AddScale", &TextAndScaleTweener::AddScale);
    // The audioSource field may stay unset, in which case the component looks for a source on its
    // own object.
    TypeBuilder<UiClickSound>("UiClickSound")
        .Field("clip", &UiClickSound::clip)
        .Field("audioSource", &UiClickSound::audioSource);
    // A columns value below 1 is accepted here and treated as 1 by Arrange.
    TypeBuilder<UiGridLayout>("UiGridLayout")
        .Field("cellSize", &UiGridLayout::cellSize)
        .Field("spacing", &UiGridLayout::spacing)
        .Field("columns", &UiGridLayout::columns);
    TypeBuilder<UiRewardHandWindow>("UiRewardHandWindow")
        .Field("root", &UiRewardHandWindow::root)
        .Field("playAdButton", &UiRewardHandWindow::playAdButton)
        .Field("skipAdButton", &UiRewardHandWindow::skipAdButton)
        .Field("handImage", &UiRewardHandWindow::handImage)
        .Field("handNameText", &UiRewardHandWindow::handNameText)
        .Method("Close", &UiRewardHandWindow::Close);
}

}  // namespace game
