/*
 * Takes the pointer in Start, slides the last piece onto its target, then gives the pointer back
 * and raises the completion event. Finish is the one way to completion, whether the slide has
 * ended or there was nothing to slide. The pointer is also handed back on destruction, so leaving
 * mid-slide does not keep it locked.
 */
#include "game/levelscripts/games/Puzzle.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelServices.h"
#include "game/player/InputManager.h"

namespace game {

void Puzzle::SetInput(bool enabled) {
    // Makes handing back repeatable: after Finish has done it, the call from OnDestroy stops here.
    if (enabled && !tookInput_) return;
    LevelServices* level = FindLevelServices(*this);
    InputManager* input = level ? level->Input() : nullptr;
    if (!input) return;
    if (!enabled) {
        // Only take what is ours to give back: the hand list may have switched the pointer off already.
        tookInput_ = input->inputEnabled;
        input->inputEnabled = false;
    } else if (tookInput_) {
        tookInput_ = false;
        input->inputEnabled = true;
    }
}

void Puzzle::Start() {
    SetInput(false);
    if (!lastPiece || !lastPieceTarget) {
        Finish();
        return;
    }
    engine::Ref<Puzzle> self(this);
    engine::Tweens::Move(lastPiece->GetTransform(), lastPieceTarget->GetTransform().Position(), duration)
        .SetEase(engine::Ease::OutCirc)
        .OnComplete([self] {
            if (self) self->Finish();
        });
}

void Puzzle::Finish() {
    if (complete_) return;
    // Set before the event goes out, so a listener that leads back here cannot raise it twice.
    complete_ = true;
    SetInput(true);
    onPuzzleComplete.Invoke();
}

void Puzzle::OnDestroy() { SetInput(true); }

void RegisterPuzzleTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Puzzle>("Puzzle")
        .Field("lastPiece", &Puzzle::lastPiece)
        .Field("lastPieceTarget", &Puzzle::lastPieceTarget)
        .Field("duration", &Puzzle::duration)
        .Field("onPuzzleComplete", &Puzzle::onPuzzleComplete);
}

}  // namespace game
