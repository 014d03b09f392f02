/*
 * Runs coroutines from a stack: MoveNext resumes the top routine, pushes a nested one it yields
 * and pops it at its end, until a null yield suspends the whole stack. The static helpers are
 * routines themselves, built on such null yields.
 */
#include "util/ManualCoroutine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace util {

using engine::Routine;
using engine::Yielded;

ManualCoroutine::ManualCoroutine(Routine routine) {
    _coroutines.push_back(std::make_unique<Routine>(std::move(routine)));
}

bool ManualCoroutine::MoveNext() {
    while (!_coroutines.empty()) {
        Routine& top = *_coroutines.back();
        // The null routine is not popped, so later calls also return false and those below it
        // never resume.
        if (top.IsNull()) return false;
        if (!top.Resume()) {
            _coroutines.pop_back();  // the routine below resumes within this call
            continue;
        }
        Yielded& yielded = top.Current();
        if (yielded.kind == Yielded::Kind::Null) return true;
        if (yielded.kind == Yielded::Kind::Nested) {
            std::unique_ptr<Routine> nested = std::move(yielded.nested);
            if (!nested) nested = std::make_unique<Routine>();
            _coroutines.push_back(std::move(nested));
        }
        // Any other value: advance the same routine again at once.
    }
    return false;
}

namespace {
float StepSeconds(bool unscaleTime) {
    return unscaleTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
}
}  // namespace

Routine ManualCoroutine::CoWait(float duration, bool unscaleTime) {
    float time = 0;
    // Because of <=, a duration of 1 with steps of 0.5 suspends three times, at 0.5, 1.0 and 1.5.
    while (time <= duration) {
        time += StepSeconds(unscaleTime);
        co_yield nullptr;
    }
}

Routine ManualCoroutine::CoLerp(float duration, std::function<void(float)> onUpdate, bool unscaleTime) {
    float time = 0;
    if (duration <= 0) {
        if (onUpdate) onUpdate(1.0f);
        co_return;
    }
    while (time < duration) {
        time += StepSeconds(unscaleTime);
        // Steps of 0.4 over duration 1 report 0.4, 0.8 and 1; the routine then suspends once more
        // before finishing.
        if (onUpdate) onUpdate(std::min(time / duration, 1.0f));
        co_yield nullptr;
    }
}

Routine ManualCoroutine::CoWaitAll(std::vector<Routine> routines) {
    std::vector<ManualCoroutine> wrapped;
    wrapped.reserve(routines.size());
    for (auto& routine : routines) wrapped.emplace_back(std::move(routine));
    co_yield CoWaitAll(std::move(wrapped));
}

Routine ManualCoroutine::CoWaitAll(std::vector<ManualCoroutine> coroutines) {
    while (true) {
        bool anyRunning = false;
        // The |= does not short-circuit, so each routine advances even when an earlier one is
        // still running.
        for (auto& coroutine : coroutines) anyRunning |= coroutine.MoveNext();
        if (!anyRunning) co_return;
        co_yield nullptr;
    }
}

}  // namespace util
