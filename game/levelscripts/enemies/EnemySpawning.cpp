/*
 * Creates enemies, boss cores, cookies and balls from templates and places them in the level. New
 * enemies go through JoinGroup, which binds them to the level and to a group; cookies and balls
 * need no such step. EnemySpawner works from a clock and removes its oldest spawns above a limit,
 * while Lavos watches its single core and replaces it after a delay. The cookie and ball scripts
 * act only when called. A failed template is handled at each place of use, and for the two enemy
 * scripts it also ends further spawning.
 */
#include "game/levelscripts/enemies/EnemySpawning.h"

#include <string>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LevelReport.h"
#include "game/core/LevelServices.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/gimmicks/triggers/Spawners.h"
#include "game/levelscripts/enemies/EnemyMovers.h"

namespace game {

using engine::TypeOf;

namespace {

/// Initialises the new enemies of `instance` with the level and `group` (the level's when null).
void JoinGroup(engine::SceneObject& instance, engine::Component& spawner, EnemyParent* group) {
    // Recorded before the group is chosen, so the spawner's action is noted on every path,
    // including the one where no level services are found.
    LevelRecord::Current().Act(spawner, Acted::Event);
    if (!group) {
        JoinEnemyGroup(instance, spawner);
        return;
    }
    LevelServices* level = FindLevelServices(spawner);
    if (!level) return;
    // EnemySpawner calls this while the instance is inactive, so the search has to include
    // inactive objects.
    for (Enemy* enemy : instance.GetComponentsInChildren<Enemy>(true)) {
        // An enemy that is already initialised is bound to a group; passing over it prevents a
        // second Init and Join.
        if (enemy->Initialized()) continue;
        enemy->Init(*level, *group);
        group->Join(*enemy);
    }
}

}  // namespace

// --- EnemySpawner ----------------------------------------------------------------------------------

engine::SceneObject* EnemySpawner::Spawn() {
    // An unset template does not stop the spawner, so one assigned later is picked up at the next
    // interval.
    if (!enemy) return nullptr;
    engine::Transform* parent = GetTransform().Parent();
    // The instance becomes a sibling of the spawner, not its child, so it does not follow the
    // spawner's movements.
    engine::SceneObject* instance = engine::Templates::Instantiate(*enemy, parent);
    if (!instance) {
        engine::Log::Error("EnemySpawner on '" + Object().Path() + "': the enemy template failed (" +
                           engine::Templates::LastError() + "); the spawner stops.");
        // The same template would fail again at each interval; stopping limits the error to one
        // log entry.
        stopped_ = true;
        return nullptr;
    }
    glm::vec3 offset =
        SpawnOffset(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), spawnRadius);
    instance->GetTransform().SetPosition(GetTransform().Position() + offset);
    instance->GetTransform().SetEulerAngles({0, SpawnYaw(GetTransform().LocalPosition().x), 0});
    // Built inactive, so the walker's scripts start only once it is bound to the group.
    instance->SetActive(false);
    auto* mover = instance->AddComponent<EnemyMover>();
    mover->speed = moveSpeed;
    JoinGroup(*instance, *this, enemyParent.Get());
    instance->SetActive(true);
    // Appending keeps the list ordered by age, which Update relies on when it removes from the
    // front.
    spawns_.emplace_back(instance);
    return instance;
}

void EnemySpawner::Update() {
    while (!spawns_.empty() && !spawns_.front()) spawns_.pop_front();
    // Runs before the spawn below, so the list may hold one above the limit until the next Update.
    // With a limit of 3, the fourth enemy appears and the oldest is destroyed a frame later.
    // Trimming also comes before the `stopped_` test, so it goes on after spawning has ended.
    while (static_cast<int>(spawns_.size()) > enemyCountLimit) {
        engine::Destroy(spawns_.front().Get());
        spawns_.pop_front();
    }
    if (stopped_ || spawnInterval <= 0) return;
    clock_ += engine::Time::DeltaTime();
    // The small tolerance keeps rounding in the summed frame times from delaying a spawn by a
    // whole frame.
    if (clock_ + 1e-4f < spawnInterval) return;
    // Subtracting keeps the remainder, so spawns do not drift: at an interval of 2 s, a clock of
    // 2.05 becomes 0.05. After a long frame the backlog is worked off at one spawn per Update.
    clock_ -= spawnInterval;
    Spawn();
}

// --- Lavos -----------------------------------------------------------------------------------------

Enemy* Lavos::Core() const { return core_ ? core_->GetComponentInChildren<Enemy>(true) : nullptr; }

void Lavos::Start() { SpawnCore(); }

void Lavos::SpawnCore() {
    if (!centerBitTemplate) return;
    engine::SceneObject* instance = engine::Templates::Instantiate(*centerBitTemplate, &GetTransform());
    if (!instance) {
        engine::Log::Error("Lavos on '" + Object().Path() + "': the core template failed (" +
                           engine::Templates::LastError() + ")");
        // Without this, Update would find no core and try the failing template again after every
        // `spawnDelay`.
        respawning_ = false;
        return;
    }
    core_ = instance;
    ++spawned_;
    JoinGroup(*instance, *this, enemyParent.Get());
    for (auto* effect : {_spawnEffect.Get(), _spawnEffect2.Get()}) {
        if (!effect) continue;
        effect->SetActive(false);  // replays the effect from its start
        effect->GetTransform().SetPosition(instance->GetTransform().Position());
        effect->SetActive(true);
    }
}

void Lavos::Update() {
    // `pending_` covers the time from noticing the loss to the end of the delay; without it each
    // frame would start another coroutine and several cores would appear.
    if (!respawning_ || pending_) return;
    Enemy* core = Core();
    // A core that has been destroyed counts as lost, just like one that was killed.
    if (core && !core->killed) return;
    pending_ = true;
    StartCoroutine(CoRespawn());
}

engine::Routine Lavos::CoRespawn() {
    co_yield engine::WaitForSeconds{spawnDelay};
    pending_ = false;
    // Checked again because OnCoreDeath may have been called during the wait.
    if (respawning_) SpawnCore();
}

void Lavos::OnCoreDeath() {
    // Cleared before the kill, so that Update does not take this death as a reason to bring the
    // core back.
    respawning_ = false;
    if (Enemy* core = Core(); core && !core->killed) {
        core->CreditKill(KillCause::Script, this);
        core->Kill(Enemy::KillType::Power, core->GetTransform().Position(), glm::vec3(0), 10);
    }
}

// --- CookieDuplicate -------------------------------------------------------------------------------

void CookieDuplicate::Duplicate() {
    // `count_` grows only after a successful instantiation and never goes down, so the limit is on
    // copies made, not on copies still present.
    if (!_cookie || count_ >= _limit) return;
    engine::Transform* parent = _parent ? &_parent->GetTransform() : GetTransform().Parent();
    engine::SceneObject* cookie = engine::Templates::Instantiate(*_cookie, parent);
    if (!cookie) return;
    ++count_;
    cookie->GetTransform().SetLocalPosition(_position);
    cookie->GetTransform().SetLocalScale(_scale);
    // Mass follows volume, with 1 at scale one: a scale of (2, 2, 2) gives 8 and (0.5, 0.5, 0.5)
    // gives 0.125. The absolute value keeps it from turning negative on a mirrored scale.
    if (auto* body = cookie->GetComponent<engine::RigidBody>())
        body->SetMass(std::abs(_scale.x * _scale.y * _scale.z));
}

// --- RespawnBalls ----------------------------------------------------------------------------------

glm::vec3 RespawnBalls::FreePlace(glm::vec3 at, float radius) {
    // Tries the place itself, then moves up one ball diameter at a time, up to `kMaxLifts` times.
    // The test sphere is 5% smaller so that mere contact does not count: with radius 0.5 and a
    // ball resting at height 1, the test at height 2 reaches down to 1.525, clear of that ball's
    // top at 1.5. If every place is taken, the original one is returned and the ball will overlap.
    glm::vec3 p = at;
    for (int i = 0; i <= kMaxLifts; ++i, p.y += 2 * radius)
        if (engine::Physics::OverlapSphere(p, radius * 0.95f).empty()) return p;
    return at;
}

engine::SceneObject* RespawnBalls::SpawnBall(int n) {
    // Ball and place share the index `n`, so it must lie within both lists. The range tests come
    // first because the entries are read only after them.
    if (n < 0 || n >= static_cast<int>(colorBalls.size()) || n >= static_cast<int>(ballPosition.size()) ||
        !colorBalls[static_cast<size_t>(n)] || !ballPosition[static_cast<size_t>(n)]) {
        engine::Log::Error("RespawnBalls on '" + Object().Path() + "': no ball or place " +
                           std::to_string(n));
        return nullptr;
    }
    // Found before the ball is created, otherwise its own collider could be taken for an obstacle.
    glm::vec3 at = FreePlace(ballPosition[static_cast<size_t>(n)]->GetTransform().Position(), ballRadius);
    engine::SceneObject* ball =
        engine::Templates::Instantiate(*colorBalls[static_cast<size_t>(n)], GetTransform().Parent());
    if (ball) ball->GetTransform().SetPosition(at);
    return ball;
}

void FindRespawn::Respawn(int n) {
    engine::Log::Info("FindRespawn on '" + Object().Path() + "': respawning ball " + std::to_string(n));
    // With neither a reference nor a RespawnBalls on this object, the call leaves only the log
    // line.
    RespawnBalls* target = respawnBalls ? respawnBalls.Get() : GetComponent<RespawnBalls>();
    if (target) target->SpawnBall(n);
}

void RegisterEnemySpawningTypes() {
    using engine::TypeBuilder;
    TypeBuilder<EnemySpawner>("EnemySpawner")
        .Field("enemy", &EnemySpawner::enemy)
        .Field("spawnInterval", &EnemySpawner::spawnInterval)
        .Field("spawnRadius", &EnemySpawner::spawnRadius)
        .Field("enemyCountLimit", &EnemySpawner::enemyCountLimit, 0, 100)
        .Field("moveSpeed", &EnemySpawner::moveSpeed)
        .Field("enemyParent", &EnemySpawner::enemyParent)
        .Method("StopSpawning", &EnemySpawner::StopSpawning);
    TypeBuilder<Lavos>("Lavos")
        .Field("centerBitTemplate", &Lavos::centerBitTemplate)
        .Field("spawnDelay", &Lavos::spawnDelay)
        .Field("enemyParent", &Lavos::enemyParent)
        .Field("_spawnEffect", &Lavos::_spawnEffect)
        .Field("_spawnEffect2", &Lavos::_spawnEffect2)
        .Method("OnCoreDeath", &Lavos::OnCoreDeath);
    TypeBuilder<CookieDuplicate>("CookieDuplicate")
        .Field("_cookie", &CookieDuplicate::_cookie)
        .Field("_parent", &CookieDuplicate::_parent)
        .Field("_position", &CookieDuplicate::_position)
        .Field("_scale", &CookieDuplicate::_scale)
        .Field("_limit", &CookieDuplicate::_limit)
        .Method("Duplicate", &CookieDuplicate::Duplicate);
    TypeBuilder<RespawnBalls>("RespawnBalls")
        .Field("colorBalls", &RespawnBalls::colorBalls)
        .Field("ballPosition", &RespawnBalls::ballPosition)
        .Field("ballRadius", &RespawnBalls::ballRadius)
        .Method("Respawn_ball", &RespawnBalls::Respawn_ball);
    // Respawn takes the ball's index, the same `n` that SpawnBall checks against its lists.
    TypeBuilder<FindRespawn>("FindRespawn")
        .Field("respawnBalls", &FindRespawn::respawnBalls)
        .Method("Respawn", &FindRespawn::Respawn);
}

}  // namespace game
