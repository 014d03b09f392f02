#pragma once
// Small reactions of level objects to touches and triggers: a buzzer that lights up, a clock that
// stops ticking when knocked, a ring that cheers, a tic-tac-toe square, a crate released by the hand,
// a bomb primed by enemies, and a list of objects that never collide with each other.

#include <memory>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
struct AudioClip;
class AudioSource;
class Material;
class Renderer;
}  // namespace engine

namespace game {

/// OnBuzzer(): shows the `buzzerOn` material and plays the buzz at `volume`.
class Buzzer : public engine::Typed<Buzzer, engine::Component> {
  public:
    std::shared_ptr<const engine::Material> buzzerOn;
    /// Drawn with buzzerOn once buzzed; its own renderer when not set.
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::AudioSource> audioSource;
    /// The buzz; the source's own clip when not set.
    std::shared_ptr<const engine::AudioClip> buzzerSe;
    float volume = 1;

    void OnBuzzer();
};

/// A ticking clock: a contact faster than `deadPower` (m/s) from anything but the hand's layer stops
/// the tick.
class Clock : public engine::Typed<Clock, engine::Component> {
  public:
    float deadPower = 5;
    /// The ticking; its own source when not set.
    engine::Ref<engine::AudioSource> audioSource;

    static constexpr int kHandLayer = 7;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// Logs a line whenever something enters its trigger.
class RingChild : public engine::Typed<RingChild, engine::Component> {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// A square of a tic-tac-toe board: when a collider on the layer named "Player" (the hand) enters,
/// the circle and the winning line switch on and `win` is raised. A game is won once.
class TicTacToe : public engine::Typed<TicTacToe, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> circle;
    engine::Ref<engine::SceneObject> line;
    engine::EventList win;

    bool Won() const { return won_; }
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool won_ = false;
};

/// Kinematic until a hand collider enters its trigger; from then on its body is dynamic.
class UnkinematicTrigger : public engine::Typed<UnkinematicTrigger, engine::Component> {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Raises `onGimmick` on a contact with an object whose name contains "Enemy" or whose layer is
/// named "RagDoll".
class LumoExplosive : public engine::Typed<LumoExplosive, engine::Component> {
  public:
    engine::EventList onGimmick;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// At start, every collider under each listed object stops colliding with every collider under the
/// same or any other listed object.
class PhysicsIgnore : public engine::Typed<PhysicsIgnore, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> objects;
    void Start() override;
};

}  // namespace game
