/*
 * Simulates particles on the CPU and writes them to the draw list as quads facing the view. Live
 * particles fill the front of pool_, up to liveCount_: SpawnOne appends there, and Simulate fills
 * a dead one's place with the last, so their order changes. Update passes the frame time to
 * Simulate, which emits, ages and moves; WorldBounds and CollectDraws read the result. Positions
 * are kept in world or local space by simulationSpace, and the readers apply the transform only to
 * local ones.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {

float MinMax::Sample() const {
    // The ends may come in either order.
    return min == max ? min : Random::Range(std::min(min, max), std::max(min, max));
}

void ParticleSystem::Awake() {
    castShadows = false;
    receiveShadows = false;
}

void ParticleSystem::OnEnable() {
    // Pooled effects are re-activated to replay: start again from the beginning.
    if (playOnAwake) {
        Clear();
        Play();
    }
}

void ParticleSystem::Play() {
    // Calling Play on a playing system does not restart its clock or bursts. Live particles are
    // kept either way.
    if (!playing_) {
        time_ = 0;
        emitAccumulator_ = 0;
        nextBurst_ = 0;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    // Without `clear`, live particles go on moving and ageing, since Simulate checks these flags
    // only for emission.
    emitting_ = false;
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { liveCount_ = 0; }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    int cap = std::max(maxParticles, 0);
    // Grows to the full cap at once, and before `p` is taken, because a resize can move the
    // storage. At the cap new particles are dropped.
    if (static_cast<int>(pool_.size()) < cap) pool_.resize(size_t(cap));
    if (liveCount_ >= cap) return;
    Particle& p = pool_[size_t(liveCount_++)];
    glm::vec3 dir(0, 0, 1), offset(0);
    switch (shape) {
        case ParticleShape::Point:
            dir = Random::OnUnitSphere();
            break;
        case ParticleShape::Sphere:
            dir = Random::OnUnitSphere();
            offset = dir * shapeRadius * Random::Value();
            break;
        case ParticleShape::Hemisphere:
            dir = Random::OnUnitSphere();
            dir.z = std::abs(dir.z);
            offset = dir * shapeRadius * Random::Value();
            break;
        case ParticleShape::Cone: {
            float a = Random::Range(0.0f, 2 * glm::pi<float>());
            // The square root spreads directions evenly over the cone's disc instead of crowding
            // the axis. At 45 degrees a random value of 0.25 gives a spread of 0.5, about 27
            // degrees off the axis. The limit of 89 keeps the tangent from growing without bound.
            float spread =
                std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f))) * std::sqrt(Random::Value());
            dir = glm::normalize(glm::vec3(std::cos(a) * spread, std::sin(a) * spread, 1));
            float r = shapeRadius * std::sqrt(Random::Value());
            // Uses the same angle as the direction, so particles move outward from where they
            // start.
            offset = glm::vec3(std::cos(a) * r, std::sin(a) * r, 0);
            break;
        }
    }
    const Transform& t = GetTransform();
    p.position = simulationSpace == ParticleSpace::World ? t.TransformPoint(offset) : offset;
    glm::vec3 worldDir = simulationSpace == ParticleSpace::World ? t.TransformDirection(dir) : dir;
    p.velocity = worldDir * startSpeed.Sample();
    p.age = 0;
    // Kept above zero because CollectDraws divides by it.
    p.lifetime = std::max(startLifetime.Sample(), 0.001f);
    p.size = startSize.Sample();
    p.rotation = glm::radians(startRotation.Sample());
    p.color = startColor;
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt < 0 || !std::isfinite(dt)) return;
    if (playing_ && emitting_) {
        float prev = time_;
        time_ += dt;
        // Stops at the first burst still to come, so `bursts` must be sorted by time.
        for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_)
            if (bursts[nextBurst_].time >= prev || prev == 0) Emit(bursts[nextBurst_].count);
        // Carries the fraction over between frames: 10 per second at 0.016 s adds 0.16, so the
        // seventh frame reaches 1.12, emits one and keeps 0.12.
        emitAccumulator_ += rateOverTime * dt;
        int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= float(n);
        Emit(n);
        if (time_ >= duration) {
            if (looping) {
                // Keeps the overshoot, so 5.02 with a duration of 5 continues at 0.02. The minimum
                // avoids a remainder by zero.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
            } else {
                emitting_ = false;
                playing_ = false;
            }
        }
    }
    glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
    if (simulationSpace == ParticleSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
    // Clamped so that a long step stops a particle instead of reversing it: drag 2 over 1 s would
    // give -1.
    float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    for (int i = 0; i < liveCount_;) {
        Particle& p = pool_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // `i` does not advance, so the particle moved in here is still processed in this step.
            p = pool_[size_t(--liveCount_)];
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    // The stop action fires once, when the last particle of a played system is gone.
    bool alive = IsAlive();
    if (wasAlive_ && !alive) OnFinished();
    wasAlive_ = alive;
}

void ParticleSystem::OnFinished() {
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            SetEnabled(false);
            break;
        case ParticleStopAction::Destroy:
            GetScene().Destroy(&Object());
            break;
        case ParticleStopAction::Deactivate:
            Object().SetActive(false);
            break;
    }
}

Bounds ParticleSystem::WorldBounds() const {
    glm::vec3 c = GetTransform().Position();
    // Starts as a point at the object, which is the result when nothing is live.
    Bounds b{c, c};
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    for (int i = 0; i < liveCount_; ++i) {
        glm::vec3 p = simulationSpace == ParticleSpace::World
                          ? pool_[size_t(i)].position
                          : glm::vec3(m * glm::vec4(pool_[size_t(i)].position, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

void ParticleSystem::CollectDraws(DrawList& list) {
    if (liveCount_ == 0) return;
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    size_t first = list.BeginDynamic();
    for (int i = 0; i < liveCount_; ++i) {
        const Particle& p = pool_[size_t(i)];
        float t = p.age / p.lifetime;
        // Half the width, since r and u reach from the centre to the edges. Size 2 with an end
        // factor of 0.5, halfway through life, gives 0.75, a quad 1.5 wide.
        float size = p.size * (1 + (sizeOverLifetimeEnd - 1) * t) * 0.5f;
        glm::vec4 color = p.color * glm::mix(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        glm::vec3 pos =
            simulationSpace == ParticleSpace::World ? p.position : glm::vec3(m * glm::vec4(p.position, 1));
        float c = std::cos(p.rotation), s = std::sin(p.rotation);
        glm::vec3 r = (list.view.right * c + list.view.up * s) * size;
        glm::vec3 u = (list.view.up * c - list.view.right * s) * size;
        DynamicVertex v0{pos - r - u, {0, 0}, color}, v1{pos + r - u, {1, 0}, color};
        DynamicVertex v2{pos + r + u, {1, 1}, color}, v3{pos - r + u, {0, 1}, color};
        list.vertices.insert(list.vertices.end(), {v0, v1, v2, v0, v2, v3});
    }
    list.EndDynamic(MaterialAt(0), first, sortingOrder);
}

}  // namespace engine
