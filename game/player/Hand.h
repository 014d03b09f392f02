#pragma once
// Hand: the player's weapon. It waits at its rest point in front of the camera, aims at the point
// under the finger, punches there when the finger lifts, grabs what the punch touches and, on the next
// release, winds up and throws it at the new aim point. Driven only by the player rig; all motion is
// tweens (advancing in physics steps unless noted) and routines started on the hand.

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
struct AudioClip;
class AudioSource;
class CharacterJoint;
class Collider;
class ConfigurableJoint;
class FixedJoint;
class RigidBody;
class TrailRenderer;
}  // namespace engine

namespace game {

class GrabPoint;
class IThrowableObject;
class LevelServices;
class ObjectHitEffect;

enum class HandState { EmptyHanded = 0, Grab = 1, Grabbed = 2, PullBack = 3, Throw = 4 };

class Hand : public engine::Typed<Hand, engine::Component> {
  public:
    /// Pitch of the hand at the end of the hold-aloft pull-back, degrees.
    static constexpr float pullbackXAngle = -50;
    /// Time of the move back after a punch, seconds (InCubic).
    static constexpr float kReturnTime = 0.12f;
    /// Top speed of the hand carrying a catch home, m/s.
    static constexpr float kMaxCarrySpeed = 150;
    /// Time of the move home with a catch `distance` away: the usual time, longer for far catches so
    /// the move stays under `kMaxCarrySpeed`.
    static float CarryReturnTime(float distance);

    // Template fields.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::TrailRenderer> trail;
    /// Trail time while a punch flies, seconds.
    float TRAIL_TIME = 0.3f;
    bool enableTrail = true;
    engine::Ref<engine::RigidBody> rigidbody;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::SceneObject> resetTransform;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> punchSe;
    std::shared_ptr<const engine::AudioClip> breakSE;
    engine::Ref<engine::CharacterJoint> topGrabber, bottomGrabber, fixerGrabber;
    engine::Ref<engine::FixedJoint> fixedJointGrabber;
    engine::Ref<engine::ConfigurableJoint> configurableJointGrabber;
    engine::Ref<engine::SceneObject> grabbedTransform;
    engine::Ref<engine::SceneObject> pullbackTransformForInstantThrow;
    engine::Ref<engine::SceneObject> pullbackTransform;
    engine::Ref<engine::SceneObject> throwTransform;
    engine::Ref<engine::SceneObject> throwRotationBase;
    float throwForce = 150;

    // Events.
    engine::Event<> onGrab, onStartPunch, onExtendedPunch, onCompletePunch;

    /// Called by Player::SetHand right after instantiation.
    void Init(LevelServices& level, engine::Transform& playerTrans, float throwForce);
    void JustPointerDown();
    void PointerDown(glm::vec3 targetPos);
    void JustPointerUp(glm::vec3 targetPos);
    /// The finger left the screen before lifting: stop aiming without a punch (back to empty-handed).
    /// Nothing while a punch flies or something is held.
    void CancelAim();
    void ManualFixedUpdate() {}
    /// Starts the throw routine at `targetPos` (nothing in the game calls it).
    void Throw(glm::vec3 targetPos);
    /// Shakes the camera (bindable, e.g. from an animation event).
    void Impulse();

    bool Punching() const { return punching_; }
    engine::RigidBody* Rigidbody() const { return rigidbody.Get(); }
    HandState State() const { return handState_; }
    int PunchId() const { return punchId_; }
    bool IsGrabbing() const { return isGrabbing_; }
    /// True while a throw is under way, from the release tap until the hand lets go.
    bool Throwing() const { return throwing_; }
    /// True while the player's last move has not played out: a punch on its way out, something held,
    /// a throw winding up, or the thrown object still flying: faster than `kLandedSpeed` and than
    /// `kLandedFraction` of its top speed since the release (landing takes most of a throw's speed; the
    /// tumble after it does not count), for at most `kMaxFlightTime` scaled seconds. Called once a frame
    /// while the level waits; it follows the top speed.
    bool MoveInFlight();
    /// Speed under which a thrown object counts as landed, m/s.
    static constexpr float kLandedSpeed = 1.5f;
    /// Share of its top speed under which a thrown object counts as landed.
    static constexpr float kLandedFraction = 0.3f;
    /// Longest time a thrown object counts as flying, scaled seconds.
    static constexpr float kMaxFlightTime = 1.5f;
    IThrowableObject* GrabbedThrowable() const;
    GrabPoint* CurrentGrabPoint() const { return grabPoint_.Get(); }
    LevelServices* GetLevel() const { return level_.Get(); }
    float ThrowForce() const { return throwForce; }

    void OnDestroy() override;

    /// The relay calls this for every contact the hand body takes.
    void OnHandCollision(const engine::Collision& collision);

  private:
    struct PendingHitEffect {
        glm::vec3 point, normal;
        float distance;
        engine::Ref<ObjectHitEffect> effect;
    };

    void TargetGrab();
    engine::Routine CoPunch(glm::vec3 targetPos);
    void PunchArrived();
    void PunchComplete();
    void CollectHitEffects(glm::vec3 start, glm::vec3 targetPos);
    void PlayPassedHitEffects(glm::vec3 start);
    bool Attach(IThrowableObject& throwable, const engine::Collision& collision);
    engine::Routine CoThrow(glm::vec3 targetPos);
    void Release(glm::vec3 targetPos);
    void StartPullBack();
    void TakeTapDuringThrow();
    void StartJitter(float strength);
    void KillTween(engine::Tween& t);
    void LookAt(glm::vec3 target);
    glm::vec3 PlayerUp() const;
    glm::quat PlayerLocalRotation() const;
    void SetTrailTime(float seconds);
    void PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip);
    void Trigger(const char* name);
    engine::Transform& Body() const;

    engine::Ref<LevelServices> level_;
    engine::Ref<engine::SceneObject> playerTrans_;
    bool punching_ = false;
    int punchId_ = 0;
    engine::Tween tween_, shakeTween_;
    engine::Sequence pullbackSequence_;
    glm::vec3 flipScale_{1};
    bool canMove_ = false;
    std::array<engine::RaycastHit, 32> rayHits_{};
    std::vector<PendingHitEffect> pendingHitEffects_;
    uint32_t nonPlayerLayerMask_ = 0;
    HandState handState_ = HandState::EmptyHanded;
    engine::Ref<engine::Component> grabbedThrowable_;
    engine::Ref<engine::RigidBody> grabbedRigidbody_, grabbedRigidbody2_;
    engine::Ref<GrabPoint> grabPoint_;
    bool isGrabbing_ = false;
    bool throwRunning_ = false;
    // From the release tap to the end of the throw: a second tap then is the next aim, not a second throw.
    bool throwing_ = false;
    bool punchOut_ = false;
    // A tap that lifted during the throw: punched at once when the throw is over.
    std::optional<glm::vec3> queuedPunch_;
    engine::Ref<engine::Component> thrown_;
    double thrownAt_ = 0;
    float thrownTopSpeed_ = 0;
};

}  // namespace game
