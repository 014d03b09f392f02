/*
 * Both machines run on tween sequences that they start again themselves. Factory builds a new
 * sequence from the completion of the last, with Stamp called inside it to reset the work pieces.
 * mogura only sets idle_ on completion, and its Update then picks the next hole. Each keeps its
 * sequence handle so that OnDestroy can stop callbacks that capture this.
 */
#include "game/levelscripts/motion/PressAndMoles.h"

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenReflection.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"
#include "game/levelscripts/effects/HomingCamera.h"

namespace game {

using engine::Tweens;

namespace {

bool IsKilledEnemy(const engine::SceneObject& o) {
    // An object without an Enemy component counts as not killed, so Factory also keeps moving a
    // plain body.
    auto* e = o.GetComponent<Enemy>();
    return e && e->killed;
}

}  // namespace

void Factory::Start() {
    if (!pusher) return;
    // Stored once so that each cycle aims at the same two heights and the pusher does not creep.
    pusherTop_ = pusher->GetTransform().LocalPosition();
    PlayCycle();
}

bool Factory::EnemyAlive() const { return enemy && !IsKilledEnemy(enemy->Object()); }

void Factory::PlayCycle() {
    if (!pusher) return;
    engine::Transform& p = pusher->GetTransform();
    // The reference names the member itself, so the steps below are added to the very handle that
    // OnDestroy kills.
    engine::Sequence& s = sequence_ = Tweens::CreateSequence(GetScene());
    // With the default times the pusher lands and stamps at 0.2 s, rises from 0.4 s to 1.0 s, and
    // the cycle ends at 1.2 s.
    s.Append(Tweens::LocalMove(p, pusherTop_ - glm::vec3(0, distance, 0), down));
    s.AppendCallback([this] { Stamp(); });
    s.AppendInterval(wait1);
    s.Append(Tweens::LocalMove(p, pusherTop_, up));
    // The egg and the enemy join the rise as callbacks: their moves must start from where Stamp put them.
    s.InsertCallback(down + wait1, [this] {
        // These moves are tweens of their own, not steps of sequence_. Their targets are read now,
        // so a moved end point counts from the next rise.
        if (egg && pusherPoint) Tweens::Move(egg->GetTransform(), pusherPoint->GetTransform().Position(), up);
        if (EnemyAlive() && endPoint) {
            engine::RigidBody& body = *enemy;
            glm::vec3 to = endPoint->GetTransform().Position();
            if (body.IsKinematic())
                Tweens::Move(body, to, up).SetUpdate(engine::UpdateType::Normal);
            else
                Tweens::Move(body.GetTransform(), to, up);
        }
    });
    s.AppendInterval(wait2);
    s.OnComplete([this] { PlayCycle(); });
}

// Sequences belong to the scene, not to this object: stop the callbacks into it.
void Factory::OnDestroy() { sequence_.Kill(); }

void Factory::Stamp() {
    ++presses_;
    if (egg && eggStartPoint) {
        // A move left over from the last rise would pull the egg away again after the snap.
        Tweens::Kill(egg->GetTransform());
        egg->GetTransform().SetPosition(eggStartPoint->GetTransform().Position());
    }
    if (EnemyAlive() && enemyStartPoint) {
        Tweens::Kill(enemy->GetTransform());
        enemy->GetTransform().SetPosition(enemyStartPoint->GetTransform().Position());
        // Without this the body would carry the speed it had gained, for example by falling, away
        // from the start point.
        enemy->SetVelocity(glm::vec3(0));
    }
    if (cameraShaker) cameraShaker->CameraShake();
    if (audioSource) audioSource->Play();
}

void mogura::Update() {
    if (!idle_ || !mole || hidingSpots.empty()) return;
    if (IsKilledEnemy(*mole)) return;
    int count = static_cast<int>(hidingSpots.size());
    // The result is used directly as an index, so this relies on Range leaving out count. The same
    // hole may come up twice in a row.
    int spot = engine::Random::Range(0, count);
    engine::SceneObject* hole = hidingSpots[static_cast<size_t>(spot)].Get();
    // idle_ is still true here, so an unset hole just means another draw next frame.
    if (!hole) return;
    idle_ = false;
    lastSpot_ = spot;
    engine::Transform& t = mole->GetTransform();
    // Both moves use heights fixed from this point: with low.y = 0 and the defaults the mole peaks
    // at y = 1 after 1 s, is back at 0 after 2 s and idle at 2.5 s.
    glm::vec3 low = hole->GetTransform().Position() + kSpotOffset;
    t.SetPosition(low);
    engine::Sequence& s = sequence_ = Tweens::CreateSequence(GetScene());
    s.Append(Tweens::MoveY(t, low.y + moveDistance, moveTime).SetEase(ease));
    s.Append(Tweens::MoveY(t, low.y, moveTime).SetEase(ease));
    s.AppendInterval(kRestSeconds);
    s.OnComplete([this] { idle_ = true; });
}

void mogura::OnDestroy() { sequence_.Kill(); }

void RegisterPressAndMolesTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Factory>("Factory")
        .Field("pusher", &Factory::pusher)
        .Field("distance", &Factory::distance)
        .Field("down", &Factory::down)
        .Field("wait1", &Factory::wait1)
        .Field("up", &Factory::up)
        .Field("wait2", &Factory::wait2)
        .Field("egg", &Factory::egg)
        .Field("eggStartPoint", &Factory::eggStartPoint)
        .Field("pusherPoint", &Factory::pusherPoint)
        .Field("enemy", &Factory::enemy)
        .Field("enemyStartPoint", &Factory::enemyStartPoint)
        .Field("endPoint", &Factory::endPoint)
        .Field("cameraShaker", &Factory::cameraShaker)
        .Field("audioSource", &Factory::audioSource);
    TypeBuilder<mogura>("mogura")
        .Field("mole", &mogura::mole)
        .Field("hidingSpots", &mogura::hidingSpots)
        .Field("moveDistance", &mogura::moveDistance)
        .Field("moveTime", &mogura::moveTime)
        .Field("ease", &mogura::ease);
}

}  // namespace game
