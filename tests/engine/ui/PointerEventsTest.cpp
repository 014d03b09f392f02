// Pointer events: which object is hit, and the sequence of events per gesture.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using test::PressRecorder;
using test::Timeline;

// Reference canvas 1080x1920 on a 540x960 screen: screen pixel = reference pixel / 2.
struct Gesture {
    // Becomes the suffix of the generated test name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Runs after the scene has been laid out. It feeds the input and steps the frames itself,
    // which lets a case choose what falls into the same frame.
    std::function<void(test::UiFixture&)> play;
    // The complete log in order, so an extra event fails the test just as a missing one does.
    Timeline expected;
};

// Holds no state: the scene is built in the test body, so each gesture starts with an empty log
// and no pressed pointers.
class Gestures : public ::testing::TestWithParam<Gesture> {};

// Scene: a full-screen catcher, a draggable panel, and a button inside the panel.
// Button at screen (100..200, 100..200); panel at screen (50..400, 50..400).
TEST_P(Gestures, ProduceTheEventTimeline) {
    test::UiFixture f;
    // Created first, so it lies beneath the panel and gets only the touches that miss it.
    f.Element<test::InvisibleCatcher>("Catcher", {0, 0, 1080, 1920});
    auto* panel = f.Element<test::DragRecorder>("Panel", {100, 100, 700, 700});
    // The rect is relative to the panel: 100 + 100 = 200 reference units, which is screen pixel
    // 100.
    f.Element<PressRecorder>("Button", {100, 100, 200, 200}, &panel->Object());
    // Without this layout step the elements would have no screen rects to hit when the gesture
    // starts.
    f.Step();
    GetParam().play(f);
    EXPECT_EQ(f.log, GetParam().expected);
}

// Log entries read `Object.Event#pointer`, and a click also carries its count in brackets. The
// button doesn't handle drags, so InitDrag goes to the panel around it, even for a plain tap. A
// touch ends when it is lifted, which is why Exit follows the release.
INSTANTIATE_TEST_SUITE_P(Table, Gestures,
                         ::testing::Values(Gesture{"Tap",
                                                   [](test::UiFixture& f) {
                                                       f.Down(1, {150, 150});
                                                       f.Step();
                                                       f.Up(1, {150, 150});
                                                       f.Step();
                                                   },
                                                   {"Button.Enter#1", "Button.Down#1", "Panel.InitDrag#1",
                                                    "Button.Up#1", "Button.Click(1)#1", "Button.Exit#1"}},
                                           Gesture{"DownAndUpInOneFrame",
                                                   [](test::UiFixture& f) {
                                                       // Both changes arrive before the single step. The
                                                       // press must not be lost or merged with the release,
                                                       // so the timeline equals that of the slower tap.
                                                       f.Down(1, {150, 150});
                                                       f.Up(1, {150, 150});
                                                       f.Step();
                                                   },
                                                   {"Button.Enter#1", "Button.Down#1", "Panel.InitDrag#1",
                                                    "Button.Up#1", "Button.Click(1)#1", "Button.Exit#1"}},
                                           Gesture{"SmallWobbleStillClicks",
                                                   [](test::UiFixture& f) {
                                                       f.Down(1, {150, 150});
                                                       f.Step();
                                                       // The distance is sqrt(25 + 9), about 5.8 pixels.
                                                       f.Move(1, {155, 153});  // under the 10 px threshold
                                                       f.Step();
                                                       f.Up(1, {155, 153});
                                                       f.Step();
                                                   },
                                                   {"Button.Enter#1", "Button.Down#1", "Panel.InitDrag#1",
                                                    "Button.Up#1", "Button.Click(1)#1", "Button.Exit#1"}},
                                           Gesture{"DragPastThresholdCancelsTheClick",
                                                   [](test::UiFixture& f) {
                                                       f.Down(1, {150, 150});
                                                       f.Step();
                                                       // Moving 20 pixels passes the threshold. In that one
                                                       // frame the panel begins its drag, the button gets
                                                       // Up without a click, and the first Drag follows.
                                                       f.Move(1, {170, 150});
                                                       f.Step();
                                                       f.Move(1, {190, 150});
                                                       f.Step();
                                                       // x = 190 is still inside the button, which ends at
                                                       // 200, so it is the drag that cancels the click and
                                                       // not leaving the button.
                                                       f.Up(1, {190, 150});
                                                       f.Step();
                                                   },
                                                   {"Button.Enter#1", "Button.Down#1", "Panel.InitDrag#1",
                                                    "Panel.BeginDrag#1", "Button.Up#1", "Panel.Drag#1",
                                                    "Panel.Drag#1", "Panel.EndDrag#1", "Button.Exit#1"}},
                                           Gesture{"SlideOffTheButtonGivesNoClick",
                                                   [](test::UiFixture& f) {
                                                       f.Down(1, {150, 150});
                                                       f.Step();
                                                       // The finger jumps there with the release itself and
                                                       // no move before it, so no drag begins in spite of
                                                       // the distance. The catcher gets no Enter either.
                                                       f.Up(1, {450, 700});  // released over the catcher
                                                       f.Step();
                                                   },
                                                   {"Button.Enter#1", "Button.Down#1", "Panel.InitDrag#1",
                                                    "Button.Up#1", "Button.Exit#1"}},
                                           Gesture{"TwoFingers",
                                                   [](test::UiFixture& f) {
                                                       f.Down(1, {150, 150});
                                                       f.Step();
                                                       // Outside the panel, which ends at 400, so the
                                                       // second finger lands on the catcher. Press, hover
                                                       // and click are tracked for each pointer id, and the
                                                       // two sequences overlap without disturbing each
                                                       // other.
                                                       f.Down(2, {450, 800});
                                                       f.Step();
                                                       f.Up(1, {150, 150});
                                                       f.Step();
                                                       f.Up(2, {450, 800});
                                                       f.Step();
                                                   },
                                                   {"Button.Enter#1", "Button.Down#1", "Panel.InitDrag#1",
                                                    "Catcher.Enter#2", "Catcher.Down#2", "Button.Up#1",
                                                    "Button.Click(1)#1", "Button.Exit#1", "Catcher.Up#2",
                                                    "Catcher.Click(1)#2", "Catcher.Exit#2"}}),
                         [](const auto& info) { return info.param.name; });

// Siblings created later are drawn on top, and the topmost raycast target takes the touch. The
// label shares the button's rect and would win if it were a target.
TEST(PointerEvents, ButtonDrawnOverTheCatcherTakesTheTouch) {
    test::UiFixture f;
    auto* catcher = f.Element<test::InvisibleCatcher>("Catcher", {0, 0, 1080, 1920});
    auto* button = f.Element<PressRecorder>("Button", {400, 400, 200, 200});
    auto* label = f.Element<PressRecorder>("Label", {400, 400, 200, 200});
    label->raycastTarget = false;  // drawn on top, but not a target
    f.Step();
    // The button covers screen pixels 200 to 300 on both axes, so this touch hits it, while the
    // one at (20, 20) reaches the catcher.
    f.Down(1, {250, 250});
    f.Up(1, {250, 250});
    f.Step();
    f.Down(1, {20, 20});
    f.Up(1, {20, 20});
    f.Step();
    EXPECT_EQ(f.log, (Timeline{"Button.Enter#1", "Button.Down#1", "Button.Up#1", "Button.Click(1)#1",
                               "Button.Exit#1", "Catcher.Enter#1", "Catcher.Down#1", "Catcher.Up#1",
                               "Catcher.Click(1)#1", "Catcher.Exit#1"}));
    // The hit order has to agree with the drawing order, where a greater depth lies on top.
    EXPECT_GT(button->Depth(), catcher->Depth());
}

// Both elements fill the screen, so the canvas sorting order alone decides which one is hit.
TEST(PointerEvents, HigherSortingCanvasWinsOverLaterHierarchy) {
    test::UiFixture f;
    f.Element<PressRecorder>("Under", {0, 0, 1080, 1920});
    SceneObject* top = f.scene->CreateObject("Popup");
    top->AddComponent<Canvas>()->sortingOrder = 10;
    top->AddComponent<CanvasScaler>();
    // The popup is a canvas of its own and needs its own raycaster for its elements to be found by
    // a touch.
    top->AddComponent<GraphicRaycaster>();
    f.canvas->sortingOrder = 0;
    f.Element<PressRecorder>("Over", {0, 0, 1080, 1920}, top);
    // The first canvas is created first but draws below the popup.
    f.Step();
    f.Down(1, {100, 100});
    f.Step();
    ASSERT_FALSE(f.log.empty());
    // Enter is logged first, which puts Down at index 1.
    EXPECT_EQ(f.log[1], "Over.Down#1");
}

// A hit on an object without handlers passes up its parents until one handles the event. Enter and
// Exit reach the parent as well.
TEST(PointerEvents, EventsBubbleUpToTheFirstHandler) {
    test::UiFixture f;
    auto* parent = f.Element<PressRecorder>("Parent", {0, 0, 500, 500});
    // A plain image child without handlers: the parent takes its down and click.
    f.Element<Graphic>("Icon", {100, 100, 100, 100}, &parent->Object());
    f.Step();
    // The icon covers screen pixels 50 to 100, so this is its centre and the hit starts at the
    // child.
    f.Down(1, {75, 75});
    f.Up(1, {75, 75});
    f.Step();
    EXPECT_EQ(f.log, (Timeline{"Parent.Enter#1", "Parent.Down#1", "Parent.Up#1", "Parent.Click(1)#1",
                               "Parent.Exit#1"}));
}

// A click raises the count only if it follows the previous one on the same object soon enough.
// Otherwise the count starts again at 1.
TEST(PointerEvents, ClickCountGrowsWithinThreeTenthsOfASecond) {
    test::UiFixture f;
    f.Element<PressRecorder>("Button", {0, 0, 400, 400});
    f.Element<PressRecorder>("Other", {600, 0, 400, 400});
    f.Step();
    // Each tap lands `gap` seconds after the previous one.
    auto tap = [&](glm::vec2 p, float gap) {
        f.Down(1, p);
        f.Up(1, p);
        f.Step(gap);
    };
    tap({100, 100}, 0.1f);
    tap({100, 100}, 0.1f);   // 2
    // The limit applies to the time since the previous click: 0.1 and 0.2 s continue the series,
    // and 0.35 s breaks it.
    tap({100, 100}, 0.2f);   // 3
    tap({100, 100}, 0.35f);  // too late: 1
    // Screen x = 400 is reference x = 800, inside the second element, which spans 600 to 1000.
    tap({400, 100}, 0.1f);   // another object: 1
    tap({100, 100}, 0.1f);   // back, but the last press was elsewhere: 1
    // Keeps only the clicks, since the counts are the point here and the other events are covered
    // by the gesture table.
    Timeline clicks;
    for (auto& e : f.log)
        if (e.find("Click") != std::string::npos) clicks.push_back(e);
    EXPECT_EQ(clicks, (Timeline{"Button.Click(1)#1", "Button.Click(2)#1", "Button.Click(3)#1",
                                "Button.Click(1)#1", "Other.Click(1)#1", "Button.Click(1)#1"}));
}

// Unlike a touch, the mouse still hovers after its button is released, so Exit has to wait until
// the cursor leaves the element.
TEST(PointerEvents, MouseIsPointerZeroAndReEntersAfterRelease) {
    test::UiFixture f;
    f.Element<PressRecorder>("Button", {0, 0, 400, 400});
    Input::SetMousePresent(true);
    f.Step();
    // Mouse tests drive Input directly: begin an input frame, feed the changes, then run the UI
    // frame that reads them.
    Input::BeginFrame();
    Input::FeedMousePosition({100, 100});
    Input::FeedMouseButton(0, true);
    f.Frame();
    Input::BeginFrame();
    // No position is fed, so the cursor stays where it was and the release counts as a click on
    // the same object.
    Input::FeedMouseButton(0, false);
    f.Frame();
    Input::BeginFrame();
    // The button ends at screen pixel 200, so this move takes the cursor off it and brings the
    // Exit.
    Input::FeedMousePosition({500, 900});
    f.Frame();
    EXPECT_EQ(f.log, (Timeline{"Button.Enter#0", "Button.Down#0", "Button.Up#0", "Button.Click(1)#0",
                               "Button.Exit#0"}));
}

class ScrollRecorder : public Graphic, public IScrollHandler, public IPointerMoveHandler {
  public:
    // Must point to a timeline before events arrive, because both handlers use it unchecked. The
    // test leaves setting it to `f.Element`.
    Timeline* log = nullptr;
    void OnScroll(PointerEventData& e) override {
        // The cast drops any fraction and keeps the log text short: -3.0 is written as -3.
        log->push_back("Scroll " + std::to_string(int(e.scrollDelta.y)));
    }
    void OnPointerMove(PointerEventData&) override { log->push_back("Move"); }
};

// Wheel and move events go to the object under the cursor, with no button pressed.
TEST(PointerEvents, MouseWheelScrollsAndMovesReachTheHoveredObject) {
    test::UiFixture f;
    f.Element<ScrollRecorder>("List", {0, 0, 400, 400});
    Input::SetMousePresent(true);
    Input::BeginFrame();
    // The first position only puts the cursor over the list. No Move is logged for it, so the
    // expected timeline has a single Move.
    Input::FeedMousePosition({100, 100});
    f.Frame();
    Input::BeginFrame();
    Input::FeedMousePosition({110, 100});
    // Fed in the same frame as a move, which fixes the order of the two: Move is delivered before
    // Scroll.
    Input::FeedScroll({0, -3});
    f.Frame();
    Input::BeginFrame();
    // The list ends at screen pixel 200, so neither this move nor the scroll of 2 may reach it.
    Input::FeedMousePosition({300, 300});  // off the list
    Input::FeedScroll({0, 2});
    f.Frame();
    EXPECT_EQ(f.log, (Timeline{"Move", "Scroll -3"}));
}

// When the window loses focus in the middle of a press, the object must get its Up so that it
// doesn't stay pressed, but no Click, as the user never released over it.
TEST(PointerEvents, LosingFocusReleasesAPressedPointerWithoutAClick) {
    test::UiFixture f;
    f.Element<PressRecorder>("Button", {0, 0, 400, 400});
    Input::SetMousePresent(true);
    f.Step();
    Input::BeginFrame();
    Input::FeedMousePosition({100, 100});
    Input::FeedMouseButton(0, true);
    f.Frame();
    Input::BeginFrame();
    Input::FeedFocus(false);
    f.Frame();
    // One more frame with no input shows that nothing comes late, neither a click nor a second Up.
    Input::BeginFrame();
    f.Frame();
    EXPECT_EQ(f.log, (Timeline{"Button.Enter#0", "Button.Down#0", "Button.Up#0"}));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "focus loss lets go of held buttons";
}

// The button component sits on the same object as the graphic, which gives it an area to hit.
TEST(PointerEvents, ButtonRaisesOnClickOnlyWhileInteractable) {
    test::UiFixture f;
    Button* b = f.Element<Graphic>("Play", {0, 0, 400, 400})->Object().AddComponent<Button>();
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    f.Step();
    f.Down(1, {100, 100});
    f.Step();
    // Read between press and release, the only time at which the pressed state can be seen here.
    EXPECT_TRUE(b->IsPressed());
    f.Up(1, {100, 100});
    f.Step();
    EXPECT_EQ(clicks, 1);
    // The next tap repeats the earlier one at the same point, so this flag is the only difference
    // and the count has to stay at 1.
    b->interactable = false;
    f.Down(1, {100, 100});
    f.Up(1, {100, 100});
    f.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
