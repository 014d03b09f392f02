#pragma once
// Enemy: one humanoid physics character of a level. Alive it plays a looping clip, looks at the
// camera and falls under its own extra gravity; it dies when thrown by the hand, when something hits
// it faster than `deadPower`, or when a gimmick kills it. Death turns it into a free ragdoll, swaps its
// material, shrinks its eyes, makes the others glance at it and is counted once by its group.

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IThrowableObject.h"
#include "game/core/LevelReport.h"
#include "util/ManualCoroutine.h"

namespace engine {
class Animator;
struct AudioClip;
class AudioSource;
class CapsuleCollider;
class Collider;
class Material;
class RigidBody;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class ABTestHitReaction;
class ABTestMaterialChanger;
class EnemyParent;
class GrabPoint;
class LevelServices;

class Enemy : public engine::Typed<Enemy, engine::Component>, public IThrowableObject {
  public:
    enum class KillType { Punch = 0, Power = 1, Explosion = 2 };

    // Template fields.
    std::string animationName = "Walk";
    bool look = true;
    bool lookWhenOtherDead = true;
    engine::Ref<engine::Animator> animator;
    float animatorSpeed = 1;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::RigidBody> rigidBody;
    engine::Ref<engine::SceneObject> head;
    glm::vec3 headForwardRotation{0};
    engine::Ref<engine::SkinnedMeshRenderer> mesh;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> deadAudioSource;
    /// Plays the body layer of a hit (the thud under the smack and the cry).
    engine::Ref<engine::AudioSource> bodyAudioSource;
    std::shared_ptr<const engine::Material> bodyMaterial;
    std::shared_ptr<const engine::Material> deadMaterial;
    /// Impact speed (m/s) a contact must exceed to kill. Set from the A/B value at Init.
    float deadPower = 13;
    /// Extra acceleration along world up while alive, m/s².
    float gravity = -9.8f;
    std::vector<engine::Ref<engine::Collider>> ragdollParts;
    std::vector<engine::Ref<engine::RigidBody>> ragdollRigidbodies;
    std::vector<engine::Ref<engine::Renderer>> eyes;
    std::vector<std::shared_ptr<const engine::AudioClip>> deadSEs;
    /// Takes of the impact layer (one is picked per hit); empty: `audioSource`'s own clip.
    std::vector<std::shared_ptr<const engine::AudioClip>> hitSEs;
    /// Takes of the body layer, played on `bodyAudioSource`.
    std::vector<std::shared_ptr<const engine::AudioClip>> bodySEs;
    std::vector<engine::Ref<engine::SceneObject>> grabableEquipmentList;
    std::vector<engine::Ref<GrabPoint>> grabPointList;
    glm::vec3 sittingCenter{0, 0.6f, 0};
    float sittingHeightMultiplier = 0.5f;
    bool isFreePose = false;
    bool isKillVelocityOnCollision = false;
    engine::Ref<ABTestMaterialChanger> abTestMaterialChanger;
    engine::Ref<ABTestHitReaction> abTestHitReaction;
    engine::Ref<engine::SceneObject> _chest;
    /// Template calls made once, at the moment the enemy is killed (Kill or SetDead).
    engine::EventList onKilled;

    // Run-time state.
    /// Set exactly once, when the enemy dies.
    bool killed = false;
    /// The running forced glance, or none.
    std::optional<util::ManualCoroutine> coForceLookAt;

    /// Binds the enemy to its level and group and prepares it. Called once, by the group or a spawner.
    void Init(LevelServices& level, EnemyParent& ep);
    bool Initialized() const { return static_cast<bool>(level_); }
    LevelServices* GetLevel() const { return level_.Get(); }
    EnemyParent* GetEnemyParent() const { return enemyParent_.Get(); }
    bool IsFreePose() const { return isFreePose; }
    bool isGrabbed() const { return isGrabbed_; }

    // IThrowableObject.
    ThrowableType type() const override { return ThrowableType::Ragdoll; }
    ThrowableState throwableState() const override { return throwableState_; }
    GrabPoint* GetNearestGrabPoint(glm::vec3 hitPosition) override;
    void Throw(glm::vec3 hitPos, glm::vec3 forceDir, float force) override;
    void SetGrabbed() override;
    /// Goes limp as at a grab, without being held (black holes pull it in this way).
    void StartGrabSequence();
    void KillVelocity() override;
    bool Ready() const override { return Initialized(); }
    /// A thrown enemy is dead for good once the hand lets go.
    void OnReleased() override {
        CreditKill(KillCause::Hand, nullptr);
        SetDead();
    }
    float FlightSpeed() const override;
    void OnAimedAt() override { coForceLookAt.reset(); }

    /// Kills through the three-step death sequence (counted three physics steps later); repeated
    /// calls only replay a death sound.
    void Kill(KillType killType, glm::vec3 hitPos, glm::vec3 forceDir, float force);
    /// Kill preceded by a haptic pulse, a 0.21 s hit stop and the common hit effect.
    void KillWithEffect(KillType killType, glm::vec3 hitPos, glm::vec3 forceDir, float force);
    /// Immediate, final death without the ragdoll push (after a throw, black holes).
    void SetDead();
    /// Names why the next Kill or SetDead happens and who did it (`by`: the mechanic, enemy or prop, or
    /// null), for the level report; call right before the kill. A kill without a credit counts as a
    /// level script's.
    void CreditKill(KillCause cause, engine::Component* by);
    /// Adds `force` as an impulse to every ragdoll body at its own position.
    void ApplyForce(glm::vec3 force);
    /// Replaces the looping clip with "Animations/" + name ("Animations/Walk" when missing).
    void ChangeAnimation(const std::string& name);
    void StopAnimation();
    void SwitchFreePoseMode(bool freePose);
    void SetIsKinematic(bool isKinematic);
    std::vector<engine::Ref<engine::RigidBody>>& GetRagdollRigidbodies() { return ragdollRigidbodies; }
    /// A short glance at `forceLookPoint` (when `lookWhenOtherDead`), else cancels any glance.
    void ForceLookAt(engine::Transform& forceLookPoint);
    void SetLookBool(bool value) { look = value; }
    void SetLookWhenOtherDead(bool value) { lookWhenOtherDead = value; }

    /// The colour-test weight table for `group`; empty for groups without one.
    static std::vector<int> ColorWeights(int group);
    /// Weighted draw with `r` in [0, 1]: the first index whose running total reaches sum × r.
    static int WeightedIndex(const std::vector<int>& weights, float r);

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine CoKill(KillType killType, glm::vec3 hitPos, glm::vec3 forceDir, float force);
    engine::Routine CoGrab();
    /// The first step of both death and grab: a free, dead-looking ragdoll that its group knows was
    /// hit; `stopBodies` also stops every ragdoll body.
    void GoLimp(bool stopBodies);
    engine::Routine CoForceLookAt(engine::Ref<engine::SceneObject> point);
    /// Head rotation looking at `point`, corrected by headForwardRotation.
    glm::quat HeadLookRotation(glm::vec3 point) const;
    void PickColorMaterials();
    void ConnectGrabPoints();
    void SetMeshMaterial(const std::shared_ptr<const engine::Material>& material);
    void SetEyeScale(glm::vec3 scale);
    void SetRagdollLayer(int layer);
    void ChangeEquipmentLayer(int layer);
    void DestroyAnimator();
    void PlayDeadSound();
    void PlayImpactSound();
    bool HitReactionActive() const;
    /// Credits a kill by a hard contact with `collision`'s body.
    void CreditContact(const engine::Collision& collision);
    /// Records the death in the level report with the pending credit, then clears the credit.
    void RecordDeath();

    engine::Ref<LevelServices> level_;
    engine::Ref<EnemyParent> enemyParent_;
    engine::Ref<engine::SceneObject> lookPoint_;
    glm::vec3 eyeScale_{0};
    bool isGrabbed_ = false;
    ThrowableState throwableState_ = ThrowableState::Idle;
    KillCause creditCause_ = KillCause::Script;
    engine::Ref<engine::Component> creditBy_;
};

}  // namespace game
