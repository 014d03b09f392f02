// The browser's Window: the page's canvas with a WebGL2 context, and the page's mouse, touch, key, focus
// and visibility events fed into engine::Input and App, as the desktop window feeds SDL's.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// The canvas's place on the page in CSS pixels: left, top, width, height.
EM_JS(void, FistfulCanvasRect, (double* out), {
    var canvas = document.getElementById('canvas');
    var r = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0, width : 1, height : 1};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// A key as engine::Input names it: lower-case ASCII for printable keys, the control codes SDL gives
// Escape, Enter, Backspace and Tab; 0 for keys the game has no name for.
int KeyCode(const EmscriptenKeyboardEvent& e) {
    std::string key = e.key;
    if (key.size() == 1) return std::tolower(static_cast<unsigned char>(key[0]));
    if (key == "Escape") return 27;
    if (key == "Enter") return 13;
    if (key == "Backspace") return 8;
    if (key == "Tab") return 9;
    return 0;
}

// Development runs log each press and release with the screen pixel it reached the engine at, so a
// device's coordinate mapping can be checked against where the finger was.
void Trace(const std::string& what, glm::vec2 p) {
    if (App::IsDevelopment())
        Log::Info("web: " + what + " at " + std::to_string(int(std::lround(p.x))) + "," +
                  std::to_string(int(std::lround(p.y))));
}

}  // namespace

struct Window::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    Window* owner = nullptr;
    std::map<long, int> touches;  // browser touch identifier -> pointer id (1, 2, ...; the mouse is 0)
    // Events arrive between frames; they reach Input in the next frame's PumpEvents, after
    // Input::BeginFrame, as SDL's queued events do on the desktop.
    std::vector<std::function<void()>> pending;

    ~Impl() {
        emscripten_html5_remove_all_event_listeners();
        GraphicsDevice::Shutdown();
        if (context > 0) emscripten_webgl_destroy_context(context);
    }

    int TouchId(long identifier, bool create) {
        if (auto it = touches.find(identifier); it != touches.end()) return it->second;
        if (!create) return -1;
        int id = 1;
        while (std::any_of(touches.begin(), touches.end(), [id](auto& t) { return t.second == id; })) ++id;
        touches[identifier] = id;
        return id;
    }

    // Page coordinates (CSS pixels from the viewport's top-left) to screen pixels (bottom-left origin,
    // back-buffer size): the canvas is drawn at its own size and scaled by the page to fit the view.
    static glm::vec2 ToScreen(double clientX, double clientY) {
        double r[4];
        FistfulCanvasRect(r);
        double sx = App::ScreenWidth() / std::max(r[2], 1.0);
        double sy = App::ScreenHeight() / std::max(r[3], 1.0);
        return {float((clientX - r[0]) * sx), float((r[3] - 1 - (clientY - r[1])) * sy)};
    }

    static Impl& Of(void* data) { return *static_cast<Impl*>(data); }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
        glm::vec2 p = ToScreen(double(e->clientX), double(e->clientY));
        bool button = type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP;
        int b = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
        bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        Of(data).pending.push_back([p, button, b, down] {
            Input::FeedMousePosition(p);
            if (!button) return;
            Input::FeedMouseButton(b, down);
            Trace("mouse " + std::to_string(b) + (down ? " down" : " up"), p);
        });
        // Presses on the canvas keep the page from selecting text; releases and moves elsewhere on
        // the page stay the page's.
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    }

    static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
        // Browsers report pixels, downwards positive; the engine takes notches, upwards positive.
        glm::vec2 delta{float(-e->deltaX / 100.0), float(-e->deltaY / 100.0)};
        Of(data).pending.push_back([delta] { Input::FeedScroll(delta); });
        return EM_TRUE;
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
        Impl& self = Of(data);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            bool began = type == EMSCRIPTEN_EVENT_TOUCHSTART;
            int id = self.TouchId(t.identifier, began);
            if (id < 0) continue;
            TouchPhase phase = began                                ? TouchPhase::Began
                               : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                               : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                                    : TouchPhase::Canceled;
            glm::vec2 p = ToScreen(double(t.clientX), double(t.clientY));
            self.pending.push_back([id, phase, p] {
                Input::FeedTouch(id, phase, p);
                if (phase == TouchPhase::Moved) return;
                const char* name = phase == TouchPhase::Began   ? " began"
                                   : phase == TouchPhase::Ended ? " ended"
                                                                : " canceled";
                Trace("touch " + std::to_string(id) + name, p);
            });
            if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) self.touches.erase(t.identifier);
        }
        // Taken: no scrolling, zooming or copied mouse events from the page.
        return EM_TRUE;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
        int key = KeyCode(*e);
        if (key == 0 || e->repeat) return EM_FALSE;
        bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        Of(data).pending.push_back([key, down] { Input::FeedKey(key, down); });
        return EM_FALSE;
    }

    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
        bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
        Of(data).pending.push_back([focused] { Input::FeedFocus(focused); });
        return EM_FALSE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        bool hidden = e->hidden != 0;
        Of(data).pending.push_back([hidden] {
            App::OnPause().Invoke(hidden);
            if (hidden) Input::FeedFocus(false);
        });
        return EM_FALSE;
    }

    // The page lays the canvas box out anew when the view changes (a phone turned, a window resized);
    // unless the address asked for a size, the back buffer follows at the screen's own pixels.
    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
        Of(data).pending.push_back([] {
            if (!EM_ASM_INT({ return Module.fistfulFollowSize ? 1 : 0; })) return;
            double r[4];
            FistfulCanvasRect(r);
            double dpr = emscripten_get_device_pixel_ratio();
            int w = std::clamp(int(std::lround(r[2] * dpr)), 16, 16384);
            int h = std::clamp(int(std::lround(r[3] * dpr)), 16, 16384);
            if (w == GraphicsDevice::DrawableWidth() && h == GraphicsDevice::DrawableHeight()) return;
            emscripten_set_canvas_element_size(kCanvas, w, h);
            GraphicsDevice::SetDrawableSize(w, h);
        });
        return EM_FALSE;
    }

    static EM_BOOL OnContextLost(int, const void*, void*) {
        Log::Error("Window: the browser dropped the WebGL context; reload the page to draw again");
        return EM_TRUE;
    }

    void Listen() {
        const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
        // Moves and releases anywhere on the page: a drag that leaves the canvas still ends.
        emscripten_set_mousemove_callback(win, this, EM_TRUE, OnMouse);
        emscripten_set_mouseup_callback(win, this, EM_TRUE, OnMouse);
        emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
        emscripten_set_keydown_callback(win, this, EM_TRUE, OnKey);
        emscripten_set_keyup_callback(win, this, EM_TRUE, OnKey);
        emscripten_set_focus_callback(win, this, EM_TRUE, OnFocus);
        emscripten_set_blur_callback(win, this, EM_TRUE, OnFocus);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
        emscripten_set_resize_callback(win, this, EM_TRUE, OnResize);
        emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE,
                                                 reinterpret_cast<em_webgl_context_callback>(OnContextLost));
        // The device's reachability (emscripten has no callback for it): read once a frame.
        EM_ASM({
            Module.fistfulOnline = navigator.onLine ? 1 : 0;
            addEventListener(
                'online', function() { Module.fistfulOnline = 1; });
            addEventListener(
                'offline', function() { Module.fistfulOnline = 0; });
        });
    }
};

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (o.width <= 0 || o.height <= 0 || o.width > 16384 || o.height > 16384)
        return fail("window size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                    " is out of range; use 1..16384 per side");
    auto impl = std::make_unique<Impl>();
    // The back buffer starts at the asked size (the page asks for its canvas box at the screen's pixels).
    if (emscripten_set_canvas_element_size(kCanvas, o.width, o.height) != EMSCRIPTEN_RESULT_SUCCESS)
        return fail("the page has no canvas with id 'canvas'");
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;  // the renderer draws into its own targets, as on the desktop
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    impl->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (impl->context <= 0)
        return fail("the browser gave no WebGL 2 context (error " + std::to_string(impl->context) +
                    "); use a browser with WebGL 2 switched on");
    emscripten_webgl_make_context_current(impl->context);
    App::SetHeadless(o.headless);
    App::SetRefreshRate(60);  // the animation frame follows the display; browsers do not say its rate
    App::SetScreen(o.width, o.height, float(96.0 * emscripten_get_device_pixel_ratio()));
    if (!GraphicsDevice::Initialize(o.width, o.height, true))
        return fail("the WebGL 2 context cannot run the renderer (see log)");
    impl->Listen();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->owner = this; }
Window::~Window() = default;

bool Window::IsHeadless() const { return false; }
int Window::Width() const { return GraphicsDevice::DrawableWidth(); }
int Window::Height() const { return GraphicsDevice::DrawableHeight(); }
unsigned Window::Id() const { return static_cast<unsigned>(impl_->context); }

void Window::PumpEvents() {
    auto events = std::move(impl_->pending);
    impl_->pending.clear();
    for (auto& feed : events) feed();
    App::SetInternetReachable(EM_ASM_INT({ return Module.fistfulOnline ? 1 : 0; }) != 0);
}

// The browser shows the frame when the animation-frame callback returns.
void Window::Present() { GraphicsDevice::Present(); }

}  // namespace engine
