#pragma once
// ManualCoroutine: steps a routine by hand instead of leaving it to the scene's scheduler, so an owner
// can advance it at a fixed place of its own loop. Nested routines run inline, depth first.
//
// Yielded values: nullptr suspends (MoveNext returns true); a routine is entered and advanced at once;
// anything else (waits included) is ignored and the same routine is advanced again at once.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace util {

class ManualCoroutine {
  public:
    explicit ManualCoroutine(engine::Routine routine);
    ManualCoroutine(ManualCoroutine&&) noexcept = default;
    ManualCoroutine& operator=(ManualCoroutine&&) noexcept = default;

    /// Advances until the next suspension. True while the routine runs; false once it has finished
    /// (or a null routine reached the top). An error raised inside propagates and leaves the stack as
    /// it was, the failing routine on top.
    bool MoveNext();
    /// Number of routines on the stack (the root plus the nested ones being waited for).
    size_t Depth() const { return _coroutines.size(); }

    /// Waits `duration` seconds of scaled (or unscaled) frame time; a duration of 0 suspends once.
    static engine::Routine CoWait(float duration, bool unscaleTime = false);
    /// Reports progress in (0, 1] once per step over `duration` seconds; the last report is exactly 1.
    static engine::Routine CoLerp(float duration, std::function<void(float)> onUpdate,
                                  bool unscaleTime = false);
    /// Finishes when every routine of the list has finished; all advance in the same step.
    static engine::Routine CoWaitAll(std::vector<engine::Routine> routines);
    /// The same over already wrapped routines (finished ones are stepped again and stay finished).
    static engine::Routine CoWaitAll(std::vector<ManualCoroutine> coroutines);

  private:
    std::vector<std::unique_ptr<engine::Routine>> _coroutines;  // last in, first out
};

}  // namespace util
