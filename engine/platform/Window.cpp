/*
 * Brings up SDL video, a window and a GL context, then turns SDL events into Input, App and
 * GraphicsDevice calls. Create builds an Impl step by step and hands it to the Window only once
 * the renderer has started; a failure on the way drops the Impl, whose destructor undoes what was
 * made. PumpEvents converts mouse and finger positions to bottom-left pixels before feeding them,
 * and a quit event or Esc only sets a flag that the frame loop reads after the frame.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <map>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/DriverWarmup.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Input.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id (1, 2, ...; the mouse is 0)

    // The order matters: the renderer shuts down while its context still exists, and the context
    // goes before its window. The null checks serve a Create that failed before making one of
    // them.
    ~Impl() {
        GraphicsDevice::Shutdown();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Returns the pointer id of a finger, or -1 for an unknown one when `create` is false. A new
    // finger takes the lowest free id from 1 up: with 1 and 3 held, the next gets 2.
    int FingerId(SDL_FingerID f, bool create) {
        auto it = fingers.find(f);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int id = 1;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [k, v] : fingers) taken |= v == id;
            if (!taken) break;
        }
        fingers[f] = id;
        return id;
    }

    // Window coordinates (top-left origin) to screen pixels (bottom-left origin, back-buffer size).
    glm::vec2 ToScreen(float x, float y) const {
        // The sizes start at 1 and are clamped below, so a window of zero size can't divide by
        // zero. With a 540x960 window on a 1080x1920 screen, (10, 20) becomes (20, 1878).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = float(App::ScreenWidth()) / float(std::max(ww, 1));
        float sy = float(App::ScreenHeight()) / float(std::max(wh, 1));
        return {x * sx, (float(wh) - 1 - y) * sy};
    }
};

namespace {
// SDL keeps these attributes between calls and reads them when it creates the context, so each try
// sets profile and version anew: ES 3.0 or core 3.3.
bool TryContext(SDL_Window* w, bool es, SDL_GLContext& out) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    out = SDL_GL_CreateContext(w);
    return out != nullptr;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (o.width <= 0 || o.height <= 0 || o.width > 16384 || o.height > 16384)
        return fail("window size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                    " is out of range; use 1..16384 per side");
    // Must come before SDL starts, as SDL loads the GL driver too.
    DriverWarmup::Finish();
    auto impl = std::make_unique<Impl>();
    impl->headless = o.headless;
    // SDL picks its video driver during initialisation, so this hint has to be set first.
    if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as touches; the mouse position still follows the primary finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Keeps a mouse click from also arriving as a finger event, which would feed the same press
    // twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start the video system (") + SDL_GetError() +
                    (o.headless ? ")" : "); without a display, run with --headless"));
    // Framebuffer attributes must be set before the window is created, since SDL chooses its pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                    o.height, flags);
    if (!impl->window) return fail(std::string("cannot open the window: ") + SDL_GetError());
    bool es = o.preferGles;
    if (!TryContext(impl->window, es, impl->context)) {
        // Copied now because the second try can overwrite SDL's error text; the message reports
        // both.
        std::string firstError = SDL_GetError();
        es = !es;
        if (!TryContext(impl->window, es, impl->context))
            return fail("no GL 3.3 core context and no GL ES 3.0 context (" + firstError + "; " +
                        SDL_GetError() + ")");
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (!o.headless) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    int dw = 0, dh = 0;
    // High-DPI displays can give more pixels than the requested window size, so the renderer gets
    // this size and not the one in the options.
    SDL_GL_GetDrawableSize(impl->window, &dw, &dh);
    App::SetHeadless(o.headless);
    SDL_DisplayMode mode;
    if (!o.headless && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        App::SetRefreshRate(mode.refresh_rate);
    float ddpi = 0;
    if (!o.headless && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        App::SetScreen(dw, dh, ddpi);
    // Falls back to 160 dpi, keeping the screen size, when headless or when the display reports no
    // density.
    if (App::Dpi() <= 0) App::SetScreen(App::ScreenWidth(), App::ScreenHeight(), 160);
    // Needs the context current. `es` tells which kind was really made, which may differ from
    // `preferGles`.
    if (!GraphicsDevice::Initialize(dw, dh, es))
        return fail("the GL context cannot run the renderer (see log)");
    // The constructor is private, so make_unique can't call it.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Window::~Window() = default;

bool Window::IsHeadless() const { return impl_->headless; }
int Window::Width() const { return GraphicsDevice::DrawableWidth(); }
int Window::Height() const { return GraphicsDevice::DrawableHeight(); }
unsigned Window::Id() const { return SDL_GetWindowID(impl_->window); }

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::FeedFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::FeedFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The event carries window units, so the pixel size is asked for again.
                    int dw = 0, dh = 0;
                    SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
                    GraphicsDevice::SetDrawableSize(dw, dh);
                }
                break;
            case SDL_MOUSEMOTION:
                Input::FeedMousePosition(impl_->ToScreen(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Input's order is left 0, right 1, middle 2, while SDL numbers middle before
                // right.
                int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_RIGHT  ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
                // Fed before the button, so the press or release lands where it happened and not
                // at the last motion.
                Input::FeedMousePosition(impl_->ToScreen(float(e.button.x), float(e.button.y)));
                Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                Input::FeedScroll({float(e.wheel.x), float(e.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(impl_->window, &ww, &wh);
                // Finger positions run from 0 to 1, so they are scaled to window units first. The
                // -1 cancels the one in ToScreen: y 0.25 of 960 gives 239, then 720, exactly three
                // quarters up.
                glm::vec2 p = impl_->ToScreen(e.tfinger.x * float(ww), e.tfinger.y * float(wh) - 1);
                // Only a touch-down makes an id; a motion or lift of an unknown finger is dropped.
                int id = impl_->FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Input::FeedTouch(id, phase, p);
                // Erased after the Ended phase is fed, which frees the id for the next finger.
                if (e.type == SDL_FINGERUP) impl_->fingers.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is skipped, so a held key feeds one press.
                if (!e.key.repeat) Input::FeedKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
                // Esc leaves like the window's close button: the loop ends and the game shuts down cleanly.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
                break;
            case SDL_APP_LOWMEMORY:
                App::OnLowMemory().Invoke();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                App::OnPause().Invoke(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                App::OnPause().Invoke(false);
                break;
            default:
                break;
        }
    }
}

void Window::Present() {
    GraphicsDevice::Present();
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace engine
