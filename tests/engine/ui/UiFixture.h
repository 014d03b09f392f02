#pragma once
// A scene with an event system and one canvas on a 540x960 screen; pointer input is fed frame by
// frame, and recording handlers write a readable timeline of the events they receive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine::test {

using Timeline = std::vector<std::string>;

/// Pointer handlers: enter, exit, down, up, click (with its count).
class PressRecorder : public Graphic,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
  public:
    Timeline* log = nullptr;
    void Write(const char* what, const PointerEventData& e, std::string extra = "") {
        if (log) log->push_back(Object().Name() + "." + what + extra + "#" + std::to_string(e.pointerId));
    }
    void OnPointerEnter(PointerEventData& e) override { Write("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { Write("Exit", e); }
    void OnPointerDown(PointerEventData& e) override { Write("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Write("Up", e); }
    void OnPointerClick(PointerEventData& e) override {
        Write("Click", e, "(" + std::to_string(e.clickCount) + ")");
    }
};

/// Drag handlers only.
class DragRecorder : public Graphic,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    Timeline* log = nullptr;
    void Write(const char* what, const PointerEventData& e) {
        if (log) log->push_back(Object().Name() + "." + what + "#" + std::to_string(e.pointerId));
    }
    void OnInitializePotentialDrag(PointerEventData& e) override { Write("InitDrag", e); }
    void OnBeginDrag(PointerEventData& e) override { Write("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Write("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Write("EndDrag", e); }
};

/// A full-screen hit area that draws nothing (like the game's input catcher).
class InvisibleCatcher : public PressRecorder {
  public:
    void OnPopulateMesh(VertexHelper&) override {}
};

struct UiFixture : SceneFixture {
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    Timeline log;

    UiFixture() {
        App::SetScreen(540, 960, 160);
        Input::Reset();
        Input::SetMousePresent(false);  // a phone: touches only, unless a test moves the mouse
        SceneObject* es = scene->CreateObject("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<DefaultInputModule>();
        canvasObject = scene->CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        canvasObject->AddComponent<GraphicRaycaster>();
    }
    ~UiFixture() { Input::Reset(); }

    /// An element at a reference-pixel rect (canvas units, origin bottom-left of a 1080x1920 canvas).
    template <class T>
    T* Element(const std::string& name, glm::vec4 rect, SceneObject* parent = nullptr) {
        SceneObject* o = scene->CreateObject(name, &(parent ? parent : canvasObject)->GetTransform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = glm::vec2(0);
        rt->pivot = glm::vec2(0);
        rt->anchoredPosition = {rect.x, rect.y};
        rt->sizeDelta = {rect.z, rect.w};
        T* t = o->AddComponent<T>();
        if constexpr (requires { t->log; }) t->log = &log;
        return t;
    }

    // Frames with input. Screen pixels are half the reference pixels (540x960 screen).
    void Down(int id, glm::vec2 p) { pending.push_back({id, TouchPhase::Began, p}); }
    void Move(int id, glm::vec2 p) { pending.push_back({id, TouchPhase::Moved, p}); }
    void Up(int id, glm::vec2 p) { pending.push_back({id, TouchPhase::Ended, p}); }
    void Step(float dt = 1.0f / 60.0f) {
        Input::BeginFrame();
        for (auto& e : pending) Input::FeedTouch(e.id, e.phase, e.p);
        pending.clear();
        Frame(dt);
    }

  private:
    struct Pending {
        int id;
        TouchPhase phase;
        glm::vec2 p;
    };
    std::vector<Pending> pending;
};

}  // namespace engine::test
