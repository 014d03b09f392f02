/*
 * Starts tweens in response to events and guards them against starting twice. Some components are
 * called directly, some poll a condition in Update, and others react to physics contacts; most of
 * them then hand the motion to the tween service and keep just a flag. Destinations are read when
 * a tween is created, so a goal that moves afterwards is not followed. Completion callbacks carry
 * the sequence on: they pin the moved body, or raise the button's event and send its top back.
 */
#include "game/levelscripts/motion/TweenedMoves.h"

#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenReflection.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelReport.h"
#include "game/core/LevelServices.h"
#include "game/gimmicks/movers/ConeWalkTween.h"
#include "game/player/Hand.h"

namespace game {

using engine::Tweens;

void Mover::Move() {
    if (point) Move(point->GetTransform());
}

void Mover::Move(const engine::Transform& target) {
    engine::Transform& t = GetTransform();
    glm::vec3 to = target.Position();
    // Tweens drive the body from here on; a dynamic body would fall out of the move.
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->SetKinematic(true);
        body->SetVelocity(glm::vec3(0));
    }
    // The old pin has to go first, or FixedUpdate would keep pulling the body back to the previous
    // point during the new move.
    pinned_ = false;
    // Earlier tweens on this transform are ended before the two new ones are made, so that an
    // unfinished move cannot compete with them.
    Tweens::Kill(t);
    Tweens::Move(t, to, duration).SetEase(engine::Ease::Linear).OnComplete([this, to] {
        pinned_ = true;
        pinAt_ = to;
    });
    glm::vec3 s = t.LocalScale();
    // Keeping the sign preserves mirroring: a scale of (-1, 1, 3) ends at (-2, 2, 2). Zero counts
    // as positive.
    auto sign = [](float v) { return v < 0 ? -1.0f : 1.0f; };
    Tweens::Scale(t, glm::vec3(sign(s.x), sign(s.y), sign(s.z)) * kScale, duration)
        .SetEase(engine::Ease::Linear);
}

void Mover::FixedUpdate() {
    // Once the tween is done, position and velocity are reset in each physics step so that
    // contacts cannot push the body away. An object without a body is left alone.
    if (!pinned_) return;
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) return;
    body->GetTransform().SetPosition(pinAt_);
    body->SetVelocity(glm::vec3(0));
}

void OnCompleteMove::Start() { level_ = FindLevelServices(*this); }

void OnCompleteMove::Update() {
    // Completion is polled, and moved_ is set before the tween starts, so later frames do not
    // start it again. Without level services the prop stays where it is.
    if (moved_ || !target || !goal || !level_ || !level_->Completed()) return;
    moved_ = true;
    Tweens::Move(target->GetTransform(), goal->GetTransform().Position(), speed).SetEase(ease);
}

void TriggerTrain::OnCollisionEnter(const engine::Collision& collision) { Touched(collision.gameObject); }

void TriggerTrain::OnTriggerEnter(engine::Collider& other) { Touched(&other.Object()); }

// A part already inside when it joined the layer (an enemy killed on the track, a thrown body that
// turned dead after it landed) never enters again: lying there counts too.
void TriggerTrain::OnTriggerStay(engine::Collider& other) { Touched(&other.Object()); }

void TriggerTrain::Touched(const engine::SceneObject* other) {
    // Stay events repeat while something lies in the trigger, so departed_ lets through just the
    // first touch that qualifies. The layer tested is that of the touching object itself, not of
    // its parents.
    if (departed_ || !train || !other || other->Layer() != kDeadRagdollLayer) return;
    departed_ = true;
    LevelRecord::Current().Drives(*this, *train);
    engine::Transform& t = train->GetTransform();
    glm::vec3 to(kGoalX, t.Position().y, t.Position().z);
    // Speed becomes a duration: from x = -40 the distance is 90, which at speed 30 takes 3
    // seconds. The absolute value lets the train start on either side of the goal. A speed of zero
    // or less gives a duration of 0 instead of a division by zero.
    float seconds = _speed > 0 ? std::abs(kGoalX - t.Position().x) / _speed : 0;
    // Through a kinematic body the train hits what stands on the track with its real speed.
    auto* body = train->GetComponent<engine::RigidBody>();
    // A train with no body, or with a dynamic one, is moved through its transform instead.
    engine::Tween drive =
        body && body->IsKinematic() ? Tweens::Move(*body, to, seconds) : Tweens::Move(t, to, seconds);
    drive.SetEase(engine::Ease::Linear);
}

void CarAccident::Start() {
    if (!body || !goal) return;
    LevelRecord::Current().Drives(*this, body->Object());
    sequence = Tweens::CreateSequence(GetScene());
    sequence
        .Append(
            Tweens::MoveZ(body->GetTransform(), goal->GetTransform().Position().z, duration).SetEase(ease))
        .InsertCallback(kCallbackTime, [] { engine::Log::Info(""); });
    // -1 repeats without end, and Restart begins each pass from the starting z instead of driving
    // back.
    sequence.SetLoops(-1, engine::LoopType::Restart);
}

// An endless sequence does not finish by itself, so it is ended together with the component.
void CarAccident::OnDestroy() { sequence.Kill(); }

void GimiicButtonPress::Start() {
    // The rest position is saved once in world space, and the top returns there after each push,
    // even if the button's parent has moved since.
    if (buttonTop) topStart_ = buttonTop->GetTransform().Position();
}

void GimiicButtonPress::OnPushed() {
    // Pushes are ignored until the top is back up, about 0.3 seconds after the accepted one.
    if (pushing_ || !buttonTop || !buttonBase) return;
    pushing_ = true;
    // The callbacks hold a Ref instead of a bare this, so they can tell whether the component
    // still exists when the tween ends.
    engine::Ref<GimiicButtonPress> self(this);
    Tweens::Move(buttonTop->GetTransform(), buttonBase->GetTransform().Position(), kDownSeconds)
        .OnComplete([self] {
            if (!self) return;
            self->onPushed.Invoke();
            // Listeners of onPushed may destroy the button or its top, so both are tested again
            // after the call.
            if (!self || !self->buttonTop) return;
            Tweens::Move(self->buttonTop->GetTransform(), self->topStart_, kUpSeconds).OnComplete([self] {
                if (self) self->pushing_ = false;
            });
        });
}

void ConeBehavior::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.gameObject;
    if (!other) return;
    // The hand is searched for up the parent chain, so a touch by one of its child parts counts;
    // another cone must carry its component on the touched object itself.
    if (other->GetComponentInParent<Hand>() || other->GetComponent<ConeBehavior>()) Hit();
}

void ConeBehavior::Hit() {
    engine::Log::Info("hit");
    // A cone already knocked off keeps rolling; another push would send it flying again.
    if (coneWalkTween && !coneWalkTween->isConeKilled) coneWalkTween->KillConeTween();
}

void RegisterTweenedMovesTypes() {
    using engine::TypeBuilder;
    // Move is overloaded, so the cast selects the version without arguments for binding by name.
    TypeBuilder<Mover>("Mover")
        .Field("duration", &Mover::duration)
        .Field("point", &Mover::point)
        .Method("Move", static_cast<void (Mover::*)()>(&Mover::Move));
    TypeBuilder<OnCompleteMove>("OnCompleteMove")
        .Field("target", &OnCompleteMove::target)
        .Field("goal", &OnCompleteMove::goal)
        .Field("speed", &OnCompleteMove::speed)
        .Field("ease", &OnCompleteMove::ease);
    TypeBuilder<TriggerTrain>("TriggerTrain")
        .Field("train", &TriggerTrain::train)
        .Field("_speed", &TriggerTrain::_speed);
    TypeBuilder<CarAccident>("CarAccident")
        .Field("body", &CarAccident::body)
        .Field("goal", &CarAccident::goal)
        .Field("duration", &CarAccident::duration)
        .Field("ease", &CarAccident::ease);
    // The second catalogue has a GimiicButton that presses by a ratio; this one presses onto its base.
    TypeBuilder<GimiicButtonPress>("GimiicButtonPress")
        .Field("buttonTop", &GimiicButtonPress::buttonTop)
        .Field("buttonBase", &GimiicButtonPress::buttonBase)
        .Field("onPushed", &GimiicButtonPress::onPushed)
        .Method("OnPushed", &GimiicButtonPress::OnPushed);
    TypeBuilder<ConeBehavior>("ConeBehavior").Field("coneWalkTween", &ConeBehavior::coneWalkTween);
}

}  // namespace game
