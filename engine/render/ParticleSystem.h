#pragma once
// ParticleSystem: CPU particles from a fixed pool, drawn as camera-facing quads. Emits by rate and
// by bursts; each particle gets a start speed, lifetime, size and colour and fades through
// `colorOverLifetime`. With stopAction Deactivate the object switches itself off once stopped and
// empty, which frees pooled effects.

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy, Deactivate };
enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
enum class ParticleSpace { Local, World };

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
};

/// Random value between two constants.
struct MinMax {
    float min = 1, max = 1;
    float Sample() const;
};

class ParticleSystem : public engine::Typed<ParticleSystem, Renderer> {
  public:
    // Main.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 200;
    MinMax startLifetime{0.6f, 1.0f};
    MinMax startSpeed{2, 4};
    MinMax startSize{0.2f, 0.4f};
    MinMax startRotation{0, 0};  // degrees
    glm::vec4 startColor{1, 1, 1, 1};
    /// Multiplies the start colour over the particle's life (linear from start to end).
    glm::vec4 colorOverLifetimeStart{1, 1, 1, 1};
    glm::vec4 colorOverLifetimeEnd{1, 1, 1, 0};
    /// Size multiplier at the end of life (1 = constant).
    float sizeOverLifetimeEnd = 1;
    /// Gravity in multiples of 9.81 m/s^2 downwards.
    float gravityModifier = 0;
    /// Speed lost per second, as a fraction (0 = none).
    float drag = 0;
    ParticleSpace simulationSpace = ParticleSpace::World;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    float shapeAngle = 25;  // degrees (cone)

    /// Starts (or restarts, when stopped) emission from time 0.
    void Play();
    /// Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now.
    void Emit(int count);
    /// Advances the simulation by `seconds` (the component does it each frame).
    void Simulate(float seconds);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    /// Playing or holding live particles.
    bool IsAlive() const { return playing_ || liveCount_ > 0; }
    int ParticleCount() const { return liveCount_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

  private:
    struct Particle {
        glm::vec3 position, velocity;
        float age, lifetime, size, rotation;
        glm::vec4 color;
    };
    void SpawnOne();
    void OnFinished();
    std::vector<Particle> pool_;
    int liveCount_ = 0;
    float time_ = 0, emitAccumulator_ = 0;
    size_t nextBurst_ = 0;
    bool playing_ = false, emitting_ = false, wasAlive_ = false;
};

}  // namespace engine
