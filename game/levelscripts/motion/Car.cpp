/*
 * Moves the car along its own forward direction each physics step and sets its rider on it
 * afterwards. The car returns to its start point beyond the wrap line, and falling below the crash
 * height fires the bomb and destroys the car.
 */
#include "game/levelscripts/motion/Car.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "game/gimmicks/triggers/Gimic.h"

namespace game {

void Car::Start() { startPosition_ = GetTransform().Position(); }

void Car::FixedUpdate() {
    if (crashed_) return;
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (speed * engine::Time::DeltaTime()));
    if (enemy) {
        enemy->GetTransform().SetPosition(t.Position() + offset);
        // Clears speed the rider picked up from physics, which would otherwise pull it away from
        // its seat between steps.
        enemy->SetVelocity(glm::vec3(0));
    }
    if (t.Position().z < kWrapZ) t.SetPosition(startPosition_);
    if (t.Position().y < kCrashHeight) {
        // Blocks further steps, so the bomb is triggered once.
        crashed_ = true;
        if (bomb) bomb->OnGimic();
        engine::Destroy(&Object());
    }
}

void RegisterCarTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Car>("Car")
        .Field("speed", &Car::speed)
        .Field("enemy", &Car::enemy)
        .Field("offset", &Car::offset)
        .Field("bomb", &Car::bomb);
}

}  // namespace game
