/*
 * Builds the review overlay from scene objects under one root canvas: a dimming image, then a
 * panel holding the message and the close button. A click on the button destroys the root, and
 * with it the whole overlay, then runs the caller's callback.
 */
#include "engine/services/StoreReviewPrompt.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Makes a child with a fixed size and an offset from its anchor; the caller adds the visible
// component.
SceneObject* Element(Scene& scene, const char* name, Transform& parent, glm::vec2 size, glm::vec2 position) {
    SceneObject* o = scene.CreateObject(name, &parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return o;
}

// The text sits on its own child, stretched over the parent, so one object can carry an Image and
// a caption.
Text* Label(Scene& scene, Transform& parent, const char* text, float size, glm::vec4 color) {
    SceneObject* o = scene.CreateObject("Text", &parent);
    o->AddComponent<RectTransform>()->Stretch();
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    // The caption covers the whole button, so it must not take the pointer in the button's place.
    label->raycastTarget = false;
    return label;
}

}  // namespace

void ShowStoreReviewPrompt(Scene& scene, std::function<void()> close) {
    SceneObject* root = scene.CreateObject("StoreReviewPrompt");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = 30000;  // above every game screen
    root->AddComponent<CanvasScaler>();

    SceneObject* dim = scene.CreateObject("Dim", &root->GetTransform());
    dim->AddComponent<RectTransform>()->Stretch();
    dim->AddComponent<Image>()->color = glm::vec4(0, 0, 0, 0.6f);  // also catches touches meant for the game

    SceneObject* panel = Element(scene, "Panel", root->GetTransform(), {860, 560}, {0, 0});
    panel->AddComponent<Image>()->color = glm::vec4(1, 1, 1, 1);
    SceneObject* message = Element(scene, "Message", panel->GetTransform(), {780, 300}, {0, 90});
    Label(scene, message->GetTransform(), "Enjoying the game?\nRate it in the store!", 56, glm::vec4(0.1f, 0.1f, 0.1f, 1));

    SceneObject* closeButton = Element(scene, "Close", panel->GetTransform(), {360, 130}, {0, -170});
    closeButton->AddComponent<Image>()->color = glm::vec4(0.2f, 0.55f, 1, 1);
    Label(scene, closeButton->GetTransform(), "Close", 52, glm::vec4(1));
    // The overlay can be gone before a click arrives, for instance with its scene, so the handler
    // holds a Ref and checks it instead of keeping a raw pointer.
    Ref<SceneObject> rootRef(root);
    closeButton->AddComponent<Button>()->onClick.Add([rootRef, close = std::move(close)] {
        if (SceneObject* r = rootRef.Get()) Destroy(r);
        // Calling an empty std::function would throw, so a caller may pass none.
        if (close) close();
    });
}

}  // namespace engine
