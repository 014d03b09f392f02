/*
 * Fills levels with objects at start, on request or over time. The template spawners share
 * SpawnUnder(), which makes the copy, logs a failure and records the event for the level; they
 * then place the copy themselves. The clone spiral and the balloon create nothing: they switch off
 * objects that are already listed and switch them on later. Both keep a small counter that their
 * update callbacks advance, the first to pace the clones, the second to delay a push.
 */
#include "game/levelscripts/spawning/RowSpawners.h"

#include <cmath>
#include <numbers>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LevelReport.h"
#include "game/core/RigidbodyEvent.h"
#include "game/gimmicks/triggers/Spawners.h"
#include "game/player/Hand.h"

namespace game {

namespace {

// Returns null when the template fails, after logging the spawner's path and the reason, so
// callers must check the result. Only a copy that was really made is recorded as an act of the
// spawner.
engine::SceneObject* SpawnUnder(const engine::Template& tmpl, engine::Transform* parent,
                                engine::Component& spawner) {
    engine::SceneObject* instance = engine::Templates::Instantiate(tmpl, parent);
    if (!instance) {
        engine::Log::Error(spawner.TypeName() + " on '" + spawner.Object().Path() +
                           "': the template failed (" + engine::Templates::LastError() + ")");
        return nullptr;
    }
    LevelRecord::Current().Act(spawner, Acted::Event);
    return instance;
}

}  // namespace

glm::vec3 TemplateRowSpawner::RowPosition(glm::vec3 origin, glm::vec3 initPos, float interval, int i) {
    // With interval 2 and initPos 0, copies 0, 1 and 2 stand 0, 2 and 4 along X from the origin.
    // The row follows the world axis, so turning the spawner does not turn it.
    return origin + initPos + glm::vec3(static_cast<float>(i) * interval, 0, 0);
}

void TemplateRowSpawner::Start() {
    if (!template_) return;
    glm::quat rotation = engine::EulerToQuat(initQuaternion);
    for (int i = 0; i < number; ++i) {
        engine::SceneObject* copy = SpawnUnder(*template_, &GetTransform(), *this);
        // Ends the whole row, so a broken template logs one error instead of one for each copy.
        if (!copy) return;
        auto& t = copy->GetTransform();
        // Position and rotation are set in world space although the copy is a child, so the
        // spawner's own rotation does not add to them; the scale is local and still combines with
        // the spawner's.
        t.SetPosition(RowPosition(GetTransform().Position(), initPos, interval, i));
        t.SetRotation(rotation);
        t.SetLocalScale(scale);
        JoinEnemyGroup(*copy, *this);
    }
}

int Rings::TemplateIndex(int i, int count, int randomIndex) {
    if (count <= 0) return -1;
    // i counts from 0: with three templates, 4 and 9 give index 2, and so does 11 and above, while
    // 10 keeps randomIndex.
    int index = (i > 10 || i % 5 == 4) ? 2 : randomIndex;
    // A list shorter than three has no third template: use its last.
    return std::min(index, count - 1);
}

void Rings::Start() {
    int count = static_cast<int>(ringTemplates.size());
    // The count test keeps an empty list out of the loop, so the -1 of TemplateIndex() never
    // becomes an index.
    for (int i = 0; i < ringNumber && count > 0; ++i) {
        int index = TemplateIndex(i, count, engine::Random::Range(0, count - 1));
        const auto& tmpl = ringTemplates[static_cast<size_t>(index)];
        // An unset entry leaves a gap: the next ring still sits at its own height.
        if (!tmpl) continue;
        engine::SceneObject* ring = SpawnUnder(*tmpl, &GetTransform(), *this);
        if (!ring) return;
        ring->GetTransform().SetLocalPosition({0, -static_cast<float>(i), 0});
        ring->GetTransform().SetLocalEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
    }
}

void Pitcher::OnAction() {
    if (!ball) return;
    // The ball becomes a sibling of the pitcher, so later movement of the pitcher does not carry
    // it along.
    engine::SceneObject* instance = SpawnUnder(*ball, GetTransform().Parent(), *this);
    if (!instance) return;
    // releasePoint is turned from local to world space and so follows the pitcher's pose; the
    // velocity below is passed on untransformed.
    instance->GetTransform().SetPosition(GetTransform().TransformPoint(releasePoint));
    glm::vec3 v(engine::Random::Range(min.x, max.x), engine::Random::Range(min.y, max.y),
                engine::Random::Range(min.z, max.z));
    // A ball without a body on its root is still spawned and remembered, but gets no speed.
    if (auto* body = instance->GetComponent<engine::RigidBody>()) body->SetVelocity(v);
    JoinEnemyGroup(*instance, *this);
    lastBall = instance;
}

void qe_13::Start() { SpawnOne(); }

// Runs once from Start() and again after each respawn delay. A failed template schedules no
// further try, since only a touch of a copy does that.
void qe_13::SpawnOne() {
    if (!template_) return;
    engine::SceneObject* copy = SpawnUnder(*template_, &GetTransform(), *this);
    if (!copy) return;
    ++spawnCount_;
    copy->GetTransform().SetLocalPosition(glm::vec3(0));
    JoinEnemyGroup(*copy, *this);
    auto* relay = copy->GetComponent<RigidbodyEvent>();
    if (!relay) relay = copy->AddComponent<RigidbodyEvent>();
    // Every touch of the hand sends another copy, however many the copies it touched already sent.
    engine::Ref<qe_13> self(this);
    // The callback belongs to the copy and may outlive the spawner; the Ref lets it notice that,
    // where a raw pointer would dangle.
    relay->onCollisionEnter = [self](const engine::Collision& c) {
        if (!self || !c.gameObject || !c.gameObject->GetComponentInParent<Hand>()) return;
        self->StartCoroutine(self->CoRespawn());
    };
}

// Runs on the spawner rather than the touched copy, so the wait goes on even if that copy is
// destroyed.
engine::Routine qe_13::CoRespawn() {
    co_yield engine::WaitForSeconds{kRespawnDelay};
    SpawnOne();
}

glm::vec3 ShadowCloneJutsu::SpiralOffset(int i, int count, float radius, float tornadoAmount, float repeat,
                                         float fixAmount) {
    // The radius grows with i: with radius 1.5 and tornadoAmount 0.2, clone 5 stands 2.5 from the
    // centre.
    float r = radius + tornadoAmount * static_cast<float>(i);
    float share = count > 0 ? static_cast<float>(i) / static_cast<float>(count) : 0;
    // repeat counts squared: 2 spreads the list over 4π, or two turns, so clone 2 of 8 lies at π
    // before fixAmount is added.
    float angle = repeat * repeat * std::numbers::pi_v<float> * share + fixAmount;
    return {r * std::cos(angle), 0, r * std::sin(angle)};
}

void ShadowCloneJutsu::Awake() {
    for (auto& clone : clones)
        if (clone) clone->SetActive(false);
}

void ShadowCloneJutsu::Update() {
    // Measured from the first frame rather than chained waits, which would each end a frame late.
    elapsed_ += engine::Time::DeltaTime();
    int count = static_cast<int>(clones.size());
    // A loop, since one long frame can make several clones due. With an interval of 0.3 the first
    // is due at 0.3 and the second at 0.6; the 1e-4 absorbs rounding in the summed frame times.
    while (shown_ < count && elapsed_ + 1e-4f >= static_cast<float>(shown_ + 1) * cloneIntervalTime) {
        int i = shown_++;
        auto& clone = clones[static_cast<size_t>(i)];
        // An unset entry still uses up its time slot and its place on the spiral, as shown_ has
        // already moved on.
        if (!clone) continue;
        // Read at each reveal, so a moving origin shifts the clones still to come but not those
        // already placed.
        glm::vec3 centre = origin ? origin->GetTransform().Position() : GetTransform().Position();
        clone->GetTransform().SetPosition(centre +
                                          SpiralOffset(i, count, radius, tornadoAmount, repeat, fixAmount));
        clone->SetActive(true);
    }
}

void BalloonBehavior::Start() {
    for (auto& body : enemyBodies)
        if (body) body->Object().SetActive(false);
}

void BalloonBehavior::OnCollisionEnter(const engine::Collision&) {
    if (appeared_) return;
    appeared_ = true;
    engine::Log::Info("enemyAppear");
    for (auto& body : enemyBodies)
        if (body) body->Object().SetActive(true);
    // The next FixedUpdate() only lowers this to 1; the one after brings it to 0 and pushes.
    pushIn_ = 2;
}

void BalloonBehavior::FixedUpdate() {
    // 0 means that no push is due. Without the first test the decrement would go from 0 to -1 and
    // the push would repeat at every step.
    if (pushIn_ == 0 || --pushIn_ > 0) return;
    for (auto& body : enemyBodies)
        if (body) body->AddForce(power, engine::ForceMode::Impulse);
}

void RegisterRowSpawnersTypes() {
    using engine::TypeBuilder;
    // The field is named "template" for data, while the member has a trailing underscore because
    // the plain word is a C++ keyword.
    TypeBuilder<TemplateRowSpawner>("TemplateRowSpawner")
        .Field("template", &TemplateRowSpawner::template_)
        .Field("number", &TemplateRowSpawner::number, 0, 100)
        .Field("initPos", &TemplateRowSpawner::initPos)
        .Field("interval", &TemplateRowSpawner::interval)
        .Field("initQuaternion", &TemplateRowSpawner::initQuaternion)
        .Field("scale", &TemplateRowSpawner::scale);
    TypeBuilder<Rings>("Rings")
        .Field("ringTemplates", &Rings::ringTemplates)
        .Field("ringNumber", &Rings::ringNumber, 0, 100);
    TypeBuilder<Pitcher>("Pitcher")
        .Field("ball", &Pitcher::ball)
        .Field("releasePoint", &Pitcher::releasePoint)
        .Field("min", &Pitcher::min)
        .Field("max", &Pitcher::max)
        .Method("OnAction", &Pitcher::OnAction);
    TypeBuilder<qe_13>("qe_13").Field("template", &qe_13::template_);
    TypeBuilder<ShadowCloneJutsu>("ShadowCloneJutsu")
        .Field("clones", &ShadowCloneJutsu::clones)
        .Field("origin", &ShadowCloneJutsu::origin)
        .Field("cloneIntervalTime", &ShadowCloneJutsu::cloneIntervalTime)
        .Field("radius", &ShadowCloneJutsu::radius)
        .Field("tornadoAmount", &ShadowCloneJutsu::tornadoAmount)
        .Field("repeat", &ShadowCloneJutsu::repeat)
        .Field("fixAmount", &ShadowCloneJutsu::fixAmount);
    TypeBuilder<BalloonBehavior>("BalloonBehavior")
        .Field("enemyBodies", &BalloonBehavior::enemyBodies)
        .Field("power", &BalloonBehavior::power);
}

}  // namespace game
