/*
 * Turns a ring of rigid bodies about a centre and regularly pulls them in and out. Start aims each
 * body along its own spoke and tweens it outwards; the first of these tweens to complete clears
 * isFirstMoving, which lets FixedUpdate spin the bodies and count time. After each interval it
 * starts one CoCollapse coroutine per entry, and isMoveToCenterFinishedbools tells each coroutine
 * that its inward tween is done.
 */
#include "game/gimmicks/movers/MandaraMover.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelReport.h"

namespace game {

glm::vec3 MandaraMover::Spin(glm::vec3 p, glm::vec3 centre, float degrees) {
    float a = glm::radians(degrees);
    glm::vec3 d = p - centre;
    // Standard plane rotation: p = (2, 0, 1) turned by 90 degrees about the origin has c = 0 and s
    // = 1 and lands on (0, 2, 1).
    float c = std::cos(a), s = std::sin(a);
    return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c, p.z};
}

void MandaraMover::Awake() {
    if (centerTransform) defaultCenterPosition = centerTransform->GetTransform().Position();
}

void MandaraMover::Start() {
    for (auto& rb : _targetRigidbodies) {
        if (!rb) continue;
        engine::Transform& t = rb->GetTransform();
        t.SetLocalEulerAngles({0, 180, angleZ});
        engine::Tweens::Move(*rb, t.Position() + t.Up() * radius, 1).OnComplete([this] {
            isFirstMoving = false;
        });
        // The default 45 degrees spreads eight bodies over a full turn. Null entries are skipped
        // above and take up no spoke.
        angleZ += addAngleAmount;
    }
    isMoveToCenterFinishedbools.assign(_targetRigidbodies.size(), false);
}

void MandaraMover::FixedUpdate() {
    if (isFirstMoving) return;
    float dt = engine::Time::FixedDeltaTime();
    if (isMoving) {
        // isMoving lasts one step: the step after the counter runs out starts the collapses and
        // clears it.
        for (size_t i = 0; i < _targetRigidbodies.size(); ++i) StartCoroutine(CoCollapse(i));
        isMoving = false;
    } else {
        judgeMoveCounter += dt;
        if (judgeMoveCounter > moveCenterInterval) {
            judgeMoveCounter = 0;
            isMoving = true;
        }
    }
    for (auto& rb : _targetRigidbodies)
        if (rb) {
            rb->MovePosition(Spin(rb->Position(), defaultCenterPosition, rotationSpeed * dt));
            LevelRecord::Current().Act(*this, Acted::Event);
        }
}

engine::Routine MandaraMover::CoCollapse(size_t i) {
    engine::Ref<engine::RigidBody> rb = _targetRigidbodies[i];
    if (!rb) co_return;
    glm::vec3 centre = centerTransform ? centerTransform->GetTransform().Position() : defaultCenterPosition;
    engine::Tweens::Move(*rb, {centre.x, centre.y, rb->Position().z}, moveToCenterDuration)
        .OnComplete([this, i] { isMoveToCenterFinishedbools[i] = true; });
    while (!isMoveToCenterFinishedbools[i]) co_yield nullptr;
    if (engine::App::IsDevelopment()) engine::Log::Info("moved");
    co_yield engine::WaitForSeconds{delayDuration};
    if (!rb) co_return;
    engine::Transform& t = rb->GetTransform();
    // The flag drops only once the body is out again. moveCenterInterval must therefore exceed
    // both moves plus the pause, 0.5 + 0.5 + 0.5 = 1.5 s by default, or the next collapse would
    // find it still true and skip its wait.
    engine::Tweens::Move(*rb, t.Position() + t.Up() * radius, moveToCenterDuration).OnComplete([this, i] {
        isMoveToCenterFinishedbools[i] = false;
    });
}

}  // namespace game
