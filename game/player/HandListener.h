#pragma once
// Hand listeners: let a level template react to the hand without code of its own.
// HandListener plays animation states on scene objects when the hand starts, extends or completes a
// punch; HandMaterialReplacer dresses whichever hand is in the scene in the level's own materials.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class Hand;
class LevelServices;

class HandListener : public engine::Typed<HandListener, engine::Component> {
  public:
    enum class State { StartPunch = 0, ExtendedPunch = 1, CompletePunch = 2 };

    /// One state to play when the hand raises `_state`.
    struct AnimationEvent {
        State _state = State::StartPunch;
        /// None: the entry does nothing.
        engine::Ref<engine::Animator> _target;
        std::string _stateName;
        /// Scaled seconds before playing.
        float _delay = 0;
        State state() const { return _state; }
    };

    std::vector<AnimationEvent> _animationEvents;

    /// The hand bound to, once the level's player has one (never changed afterwards).
    Hand* BoundHand() const { return _hand.Get(); }

    void Start() override;
    void LateUpdate() override;

  private:
    void OnHandEvent(State state);
    engine::Routine CoPlay(AnimationEvent entry);

    engine::Ref<LevelServices> _level;
    engine::Ref<Hand> _hand;
};

class HandMaterialReplacer : public engine::Typed<HandMaterialReplacer, engine::Component> {
  public:
    bool replaceHandMaterialsEnabled = true;
    std::shared_ptr<const engine::Material> replaceHandMaterial;
    std::shared_ptr<const engine::Material> replaceArmMaterial;

    Hand* GetHand() const { return hand_.Get(); }
    engine::SkinnedMeshRenderer* HandSkinnedMeshRenderer() const { return handSkinnedMeshRenderer_.Get(); }
    engine::MeshRenderer* ArmMeshRenderer() const { return armMeshRenderer_.Get(); }

    /// Looks for a hand each frame until it finds one, then dresses it once.
    void Update() override;

  private:
    engine::Ref<Hand> hand_;
    engine::Ref<engine::SkinnedMeshRenderer> handSkinnedMeshRenderer_;
    engine::Ref<engine::MeshRenderer> armMeshRenderer_;
};

void RegisterHandListenerTypes();

}  // namespace game
