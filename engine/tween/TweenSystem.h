#pragma once
// TweenSystem: the scene's pool of tweens and their updates in the frame order: physics-step tweens
// in each fixed step before the physics world steps, frame and real-time tweens after Update and
// routines, before animators and LateUpdate. Slots are reused, so running tweens allocate nothing.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// The animated property of a tween.
enum class TweenProperty : uint8_t { None, Position, LocalPosition, Rotation, LocalRotation, LocalScale, Custom };
/// How the value moves from start to end.
enum class TweenMode : uint8_t { Lerp, RotateFast, RotateBeyond360, ShakePosition, ShakeRotation, Path, Sequence, Callback };

/// One pool slot. Internal to the tween folder; use Tween handles and Tweens:: factories.
struct TweenData {
    uint32_t generation = 1;
    uint32_t self = 0;  // own pool index
    bool inUse = false, killed = false, started = false, completeFired = false, paused = false;
    bool relative = false, hasOwner = false, closedPath = false;
    enum class Listed : uint8_t { None, Pending, Fixed, Normal, Realtime } listed = Listed::None;
    TweenProperty property = TweenProperty::None;
    TweenMode mode = TweenMode::Lerp;
    UpdateType update = UpdateType::Normal;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    uint8_t axisMask = 7;  // Lerp on 3-vectors: which of x, y, z are written
    int loops = 1;
    float duration = 0, delay = 0, overshoot = kEaseDefault, period = kEaseDefault;
    double position = 0;  // seconds since creation, delay included

    Transform* transform = nullptr;  // valid while `owner` is alive
    Ref<SceneObject> owner;
    const void* target = nullptr;
    std::function<glm::vec4()> get;
    std::function<void(glm::vec4)> set;

    glm::vec4 endInput{0};  // as given (an offset when relative)
    glm::vec4 from{0}, to{0};

    // Shake: offsets (position units or Euler degrees); path: control points and arc-length table.
    glm::vec3 strength{0};
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false, fadeOut = true;
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> pathInput;
    std::vector<float> lengths;
    PathType pathType = PathType::Linear;
    int resolution = 10;
    float lookAhead = 0;
    glm::vec3 forwardAxis{0, 0, 1}, up{0, 1, 0};

    // Sequence.
    struct Child {
        uint32_t index;
        float start;
    };
    std::vector<Child> children;
    float lastAppendStart = 0;
    int seqLoop = 0;
    float seqTime = 0;
    uint32_t parent = UINT32_MAX;

    std::function<void()> onStart, onUpdate, onComplete, onKill;
};

class TweenSystem : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;
    /// Before the physics world (Order 1000) in each step, and before animators (-50) each frame.
    int Order() const override { return -100; }
    void FixedStep(float dt) override;
    void FrameUpdate() override;

    /// A fresh slot, queued to start with the next update of its type.
    Tween Create(TweenMode mode, TweenProperty property, float duration);
    TweenData* Get(const Tween& handle);
    TweenData& At(uint32_t index) { return *pool_[index]; }

    void Kill(uint32_t index, bool complete, bool withCallbacks = true);
    /// Kills (optionally completing) every top-level tween bound to `target`; returns how many.
    int KillTarget(const void* target, bool complete);
    /// Completes every top-level tween bound to `target`; returns how many.
    int CompleteTarget(const void* target, bool withCallbacks);
    bool IsTweening(const void* target) const;
    /// Running and waiting top-level tweens (nested ones are not counted).
    size_t ActiveCount() const;
    /// Stops everything without callbacks.
    void KillAll();

    /// Moves `index` to `position` seconds (delay included); runs callbacks when `fire`.
    void Goto(TweenData& t, double position, bool fire);
    /// Sequence building.
    bool AddToSequence(TweenData& seq, uint32_t seqIndex, const Tween& child, float at, bool append);

private:
    void Pass(std::vector<uint32_t>& list, TweenData::Listed kind, float dt);
    void Distribute();
    void FreeKilled();
    bool Startup(TweenData& t, bool fire);
    void ApplyAt(TweenData& t, int loop, double inLoop, bool fire);
    void Write(TweenData& t, float eased, int loopBase);
    void SequenceApply(TweenData& seq, float time, int loop, bool fire);
    void ChildrenTo(TweenData& seq, float time, bool fire);
    void Finish(TweenData& t, bool fire);
    void KillNode(TweenData& t, bool fireKill);
    void Free(uint32_t index);
    static double FullDuration(const TweenData& t);
    int ForTarget(const void* target, const std::function<void(uint32_t)>& action);

    std::vector<std::unique_ptr<TweenData>> pool_;
    std::vector<uint32_t> free_, pending_, fixed_, normal_, realtime_, toFree_;
    std::shared_ptr<LifeToken> alive_ = std::make_shared<LifeToken>();
};

}  // namespace engine
