#pragma once
// Tween and Sequence: handles to running value animations of the scene's TweenSystem.
//
//   Tweens::Move(hand, target, 0.1f).SetEase(Ease::OutCubic).SetUpdate(UpdateType::Fixed)
//       .OnComplete([this] { Arrived(); });
//
// A handle is a checked id: once its tween has completed or been killed every call on it does
// nothing and IsActive() is false, even when the pool slot was reused. Copy handles freely.

#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenSystem;

/// How a tween repeats: from the start again, back and forth, or continuing from its end.
enum class LoopType { Restart, Yoyo, Incremental };
/// When a tween advances: each frame by scaled time, each physics step (before the physics step),
/// or each frame by real time (ignores the time scale and keeps running at time scale 0).
enum class UpdateType { Normal, Fixed, Realtime };
/// Rotation paths: the shortest way, or the literal Euler angles so that turns past 360 degrees happen.
enum class RotateMode { Fast, FastBeyond360 };
/// Path curves through the points: straight segments or a Catmull-Rom spline.
enum class PathType { Linear, CatmullRom };

class Tween {
  public:
    Tween() = default;

    /// True until the tween completes or is killed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;

    /// Ease of the progress; see Evaluate() for overshoot and period. Default OutQuad (sequences: Linear).
    Tween& SetEase(Ease ease, float overshoot = kEaseDefault, float period = kEaseDefault);
    /// Seconds to wait before starting; the start value is read when the delay ends.
    Tween& SetDelay(float seconds);
    /// Number of plays (-1 = endless, 0 or 1 = once) and how each repeat starts.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(UpdateType type);
    /// `ignoreTimeScale` turns a frame tween into a real-time one.
    Tween& SetUpdate(UpdateType type, bool ignoreTimeScale);
    /// The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Binds the tween to `target` for Tweens::Kill(target) / Complete(target). Transform tweens are
    /// bound to their transform already.
    Tween& SetTarget(const void* target);
    /// Path tweens: turn the object so `forwardAxis` points `lookAhead` of the path (0..1) ahead.
    Tween& SetLookAt(float lookAhead, glm::vec3 forwardAxis = glm::vec3(0, 0, 1),
                     glm::vec3 up = glm::vec3(0, 1, 0));
    /// Path tweens: return to the first point at the end.
    Tween& SetClosedPath(bool closed = true);

    /// Callbacks run inside the tween update (or inside Kill/Complete).
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    /// Runs once when the tween goes away: completed, killed, or completed by Kill(true).
    /// Not run when the tween's target object was destroyed.
    Tween& OnKill(std::function<void()> callback);

    /// Stops the tween; with `complete` it first jumps to its end value and runs OnComplete.
    /// An endless tween completes at the end of its current loop.
    void Kill(bool complete = false);
    /// Jumps to the end and kills it; without callbacks, OnUpdate and OnComplete stay silent (OnKill runs).
    void Complete(bool withCallbacks = true);
    void Pause();
    void Play();

    /// Seconds of one loop (includeLoops: all loops without the delay; endless: infinity).
    float Duration(bool includeLoops = true) const;
    /// Seconds played so far, without the delay.
    float Elapsed() const;
    int CompletedLoops() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.system_ == b.system_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

  protected:
    friend class TweenSystem;
    friend class Sequence;
    TweenSystem* System() const;
    struct TweenData* Data() const;

    TweenSystem* system_ = nullptr;
    std::shared_ptr<LifeToken> alive_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// A timeline of tweens, intervals and callbacks played as one tween. Build it before it starts
/// (in the frame it is created); nested tweens follow the sequence's update type and cannot be
/// killed on their own.
class Sequence : public Tween {
  public:
    Sequence() = default;
    /// Adds `tween` at the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Adds `tween` at the start of the last appended item, so they play together.
    Sequence& Join(const Tween& tween);
    /// Adds `tween` at `seconds` from the start.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

  private:
    friend class TweenSystem;
    Sequence& Add(float at, const Tween& tween, bool append);
};

}  // namespace engine
