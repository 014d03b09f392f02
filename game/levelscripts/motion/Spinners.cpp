/*
 * Holds three independent components that set transforms directly. One turns an object by a fixed
 * step per frame, one lays out a ring once at start and spins the body at its centre, and one
 * watches its own height and wraps it.
 */
#include "game/levelscripts/motion/Spinners.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"

namespace game {

void Carousel::Update() {
    // The step is not scaled by frame time: speed 1 at 60 frames a second makes 60 degrees a
    // second.
    if (carousel) carousel->GetTransform().Rotate({0, -speed, 0});
}

glm::vec3 Circle::RingPosition(glm::vec3 centre, int i, int count, float radius, float angleOffsetDegrees,
                               float zOffset) {
    // A count below 1 is treated as 1 to avoid dividing by zero. With i 1, count 4 and no angle
    // offset the angle is 90 degrees, straight up from the centre.
    float angle = static_cast<float>(i) * glm::two_pi<float>() / static_cast<float>(std::max(count, 1)) +
                  glm::radians(angleOffsetDegrees);
    return centre + glm::vec3(radius * std::cos(angle), radius * std::sin(angle), zOffset);
}

void Circle::Start() {
    if (!bomb) return;
    glm::vec3 centre = bomb->GetTransform().Position();
    // The ring has enemyNum places; a shorter list fills only the first ones.
    int count = std::min(enemyNum, static_cast<int>(enemies.size()));
    for (int i = 0; i < count; ++i) {
        // An empty entry leaves a gap; the enemies after it keep their own places.
        if (!enemies[static_cast<size_t>(i)]) continue;
        enemies[static_cast<size_t>(i)]->GetTransform().SetPosition(
            RingPosition(centre, i, enemyNum, radius, angleOffset, offset));
    }
    // The z spin can be ten times as strong as the others, so the bomb tends to turn in the plane
    // of the ring.
    bomb->SetAngularVelocity({engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                              10 * engine::Random::Range(-1.0f, 1.0f)});
}

void Loop::Update() {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    // The overshoot is dropped: at the defaults, a height of -10.3 becomes exactly 10. x and z are
    // kept.
    if (p.y < under) t.SetPosition({p.x, over, p.z});
}

void RegisterSpinnersTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Carousel>("Carousel").Field("carousel", &Carousel::carousel).Field("speed", &Carousel::speed);
    TypeBuilder<Circle>("Circle")
        .Field("bomb", &Circle::bomb)
        .Field("enemies", &Circle::enemies)
        .Field("enemyNum", &Circle::enemyNum, 1, 100)
        .Field("radius", &Circle::radius)
        .Field("angleOffset", &Circle::angleOffset)
        .Field("offset", &Circle::offset);
    TypeBuilder<Loop>("Loop").Field("under", &Loop::under).Field("over", &Loop::over);
}

}  // namespace game
