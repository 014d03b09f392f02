/*
 * Drives an enemy between listed points with tweens while its cone travels along above it. Start
 * waits out the delay in a coroutine and calls BuildWalk, which picks a point, moves the enemy and
 * plays the cone's sequence; the last callback of that sequence calls BuildWalk again. FixedUpdate
 * turns the enemy towards its point and stops the tweens once the enemy is killed. isKilledTween
 * and isConeKilled keep BuildWalk from starting another walk.
 */
#include "game/gimmicks/movers/ConeWalkTween.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

int ConeWalkTween::NextIndex(int now, int& before, int count, bool random) {
    if (count <= 0) return -1;
    // In order, three points and now = 2 give (2 + 1) % 3 = 0, and the initial -1 also gives 0. A
    // single point must take this branch, because the loop below could find no other index and
    // would not end.
    if (!random || count < 2) return (now + 1) % count;
    // Starting from the previous pick makes the loop draw at least once. beforeIndex begins at 0,
    // so the first random walk does not go to point 0.
    int pick = before;
    while (pick == before) pick = engine::Random::Range(0, count);
    before = pick;
    return pick;
}

void ConeWalkTween::Awake() {
    _enemy = GetComponent<Enemy>();
    _animator = GetComponent<engine::Animator>();
    _rigidbody = GetComponent<engine::RigidBody>();
    if (ConeTransform) _coneRigidbody = ConeTransform->GetComponent<engine::RigidBody>();
}

void ConeWalkTween::Start() { StartCoroutine(CoStart()); }

engine::Routine ConeWalkTween::CoStart() {
    if (delayDuration > 0) co_yield engine::WaitForSeconds{delayDuration};
    BuildWalk();
}

bool ConeWalkTween::EnemyAlive() const { return !_enemy || !_enemy->killed; }

void ConeWalkTween::SetWalk(bool walk) {
    if (_animator) _animator->SetBool("Walk", walk);
}

void ConeWalkTween::BuildWalk() {
    if (!EnemyAlive() || isKilledTween || isConeKilled) return;
    int count = static_cast<int>(movePositionList.size());
    nowIndex = NextIndex(nowIndex, beforeIndex, count, isSetRandom);
    if (nowIndex < 0 || !movePositionList[static_cast<size_t>(nowIndex)]) return;
    glm::vec3 point = movePositionList[static_cast<size_t>(nowIndex)]->GetTransform().Position();
    // The half-second delay equals the cone's lift time, so enemy and cone set off together and
    // both travel for moveDuration.
    engine::Tweens::Move(GetTransform(), point, moveDuration)
        .SetDelay(0.5f)
        .SetUpdate(engine::UpdateType::Fixed);
    if (!ConeTransform) return;
    engine::Transform& cone = ConeTransform->GetTransform();
    cone.SetLocalEulerAngles(glm::vec3(0));
    // The resting height is read before the lift, so the sequence can return to it: with coneY = 2
    // the cone rises to 3 and settles at 2. One cycle with the default moveDuration lasts 0.5 + 2
    // + 0.5 + 1 = 4 seconds.
    float coneY = cone.Position().y;
    coneSequence = engine::Tweens::CreateSequence(GetScene());
    coneSequence.Append(engine::Tweens::MoveY(cone, coneY + 1, 0.5f))
        .AppendCallback([this] { SetWalk(true); })
        .Append(engine::Tweens::Move(cone, point + glm::vec3(0, coneY + 1, 0), moveDuration))
        .AppendCallback([this, point] {
            SetWalk(false);
            // The enemy's move is a separate tween, so its end position is pinned here when the
            // cone arrives.
            GetTransform().SetPosition(point);
        })
        .Append(engine::Tweens::MoveY(cone, coneY, 0.5f))
        .AppendInterval(1)
        .AppendCallback([this] { BuildWalk(); });
    coneSequence.SetTarget(this);
}

void ConeWalkTween::FixedUpdate() {
    int count = static_cast<int>(movePositionList.size());
    if (!isKilledTween && nowIndex >= 0 && nowIndex < count &&
        movePositionList[static_cast<size_t>(nowIndex)]) {
        glm::vec3 point = movePositionList[static_cast<size_t>(nowIndex)]->GetTransform().Position();
        glm::vec3 here = GetTransform().Position();
        // Aiming at the enemy's own height turns it without tilting it. Within 3 units it keeps
        // its heading, as the direction swings wildly close to the point.
        if (glm::distance(here, point) > 3) GetTransform().LookAt(glm::vec3(point.x, here.y, point.z));
    }
    if (EnemyAlive() && !isConeKilled && ConeTransform)
        ConeTransform->GetTransform().SetLocalEulerAngles(glm::vec3(0));
    if (!EnemyAlive() && !isKilledTween) {
        coneSequence.Kill();
        engine::Tweens::Kill(GetTransform());
        if (ConeTransform) engine::Tweens::Kill(ConeTransform->GetTransform());
        isKilledTween = true;
    }
}

void ConeWalkTween::KillConeTween() {
    // The tweens must stop first, or they would go on pulling the cone along its path after the
    // push.
    coneSequence.Kill();
    if (ConeTransform) engine::Tweens::Kill(ConeTransform->GetTransform());
    engine::Tweens::Kill(GetTransform());
    if (_coneRigidbody) {
        // A kinematic body ignores forces, so this has to come before the impulse.
        _coneRigidbody->SetKinematic(false);
        _coneRigidbody->AddForce(glm::vec3(0, 100, 100), engine::ForceMode::Impulse);
    }
    // Also ends the rotation reset in FixedUpdate, which would otherwise stop the loose cone from
    // tumbling.
    isConeKilled = true;
    SetWalk(false);
}

}  // namespace game
