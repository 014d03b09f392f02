#pragma once
// Routine: a resumable routine (C++20 coroutine). A routine yields what it waits for:
//   co_yield nullptr;                      next frame
//   co_yield OtherRoutine();               run it inline, depth first, then continue
//   co_yield WaitForSeconds{0.5f};         scaled seconds
//   co_yield WaitForSecondsRealtime{0.5f}; real seconds (ignores timeScale)
//   co_yield WaitForFixedUpdate{};         after the next physics step
//   co_yield WaitUntil{[&] { return done; }};
//   co_yield 1;                            any other value: ignored (ManualCoroutine re-advances at once)

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine;

/// What a routine yielded at its last suspension.
struct Yielded {
    enum class Kind { Null, Nested, Seconds, RealSeconds, FixedUpdate, Until, Other };
    Kind kind = Kind::Null;
    float seconds = 0;
    std::function<bool()> until;
    std::unique_ptr<Routine> nested;  // owned until the scheduler takes it
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    /// True when this holds no routine (a "null routine").
    bool IsNull() const { return !handle_; }
    bool Done() const { return !handle_ || handle_.done(); }
    /// Advances to the next suspension. Returns false when the routine has finished.
    /// An exception thrown inside the routine is rethrown here; the routine then counts as finished.
    bool Resume();
    /// What the routine yielded at its last suspension (valid while !Done()).
    Yielded& Current();

  private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

struct Routine::promise_type {
    Yielded current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t) {
        current = Yielded{};
        return {};
    }
    std::suspend_always yield_value(Routine&& nested) {
        current = Yielded{};
        current.kind = Yielded::Kind::Nested;
        current.nested = std::make_unique<Routine>(std::move(nested));
        return {};
    }
    std::suspend_always yield_value(WaitForSeconds w) { return Set(Yielded::Kind::Seconds, w.seconds); }
    std::suspend_always yield_value(WaitForSecondsRealtime w) {
        return Set(Yielded::Kind::RealSeconds, w.seconds);
    }
    std::suspend_always yield_value(WaitForFixedUpdate) { return Set(Yielded::Kind::FixedUpdate, 0); }
    std::suspend_always yield_value(WaitUntil w) {
        Set(Yielded::Kind::Until, 0);
        current.until = std::move(w.predicate);
        return {};
    }
    template <class T>
    std::suspend_always yield_value(T&&) {
        return Set(Yielded::Kind::Other, 0);
    }

  private:
    std::suspend_always Set(Yielded::Kind kind, float seconds) {
        current = Yielded{};
        current.kind = kind;
        current.seconds = seconds;
        return {};
    }
};

inline bool Routine::Resume() {
    if (Done()) return false;
    handle_.resume();
    if (handle_.promise().error) {
        auto error = std::exchange(handle_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
    return !handle_.done();
}

inline Yielded& Routine::Current() { return handle_.promise().current; }

}  // namespace engine
