#pragma once
// Puzzle: a picture puzzle whose last piece slides home while the player waits.

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

/// When first enabled, takes the pointer from the player, moves `lastPiece` to `lastPieceTarget` in
/// `duration` seconds (OutCirc), gives the pointer back and raises `onPuzzleComplete`.
class Puzzle : public engine::Typed<Puzzle, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> lastPiece;
    engine::Ref<engine::SceneObject> lastPieceTarget;
    float duration = 1;
    engine::EventList onPuzzleComplete;

    void Start() override;
    void OnDestroy() override;
    bool Complete() const { return complete_; }

  private:
    void Finish();
    void SetInput(bool enabled);
    bool complete_ = false;
    bool tookInput_ = false;
};

}  // namespace game
