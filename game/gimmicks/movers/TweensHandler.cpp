/*
 * Runs a chain of step tweens as a coroutine: CoChain starts the step at index, waits each frame
 * until it reports finished, then lets NextStep choose the next one. The position and direction
 * live in members, so they outlast each wait. Update and the cup's collision callback stop the
 * motion from outside the coroutine and set isKilledTween, which CoChain heeds only when
 * stopOnKill is true.
 */
#include "game/gimmicks/movers/TweensHandler.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"
#include "game/gimmicks/movers/TweenBase.h"
#include "game/player/Hand.h"

namespace game {

bool TweensHandler::NextStep(int count, bool loop, int& index, bool& reverse) {
    index += reverse ? -1 : 1;
    if (index >= 0 && index < count) return true;
    if (!loop) return false;
    reverse = !reverse;
    // Undoes the step that left the range, so the end step plays again in the other direction.
    // With two looping steps, index 1 goes to 2, flips and returns to 1, then 0, then -1, flips
    // and returns to 0. With a count of zero the final check still fails and ends the chain.
    index += reverse ? -1 : 1;
    return index >= 0 && index < count;
}

void TweensHandler::Awake() { _enemy = GetComponent<Enemy>(); }

void TweensHandler::Start() {
    if (!Tweens.empty()) StartCoroutine(CoChain(false));
}

engine::Routine TweensHandler::CoChain(bool stopOnKill) {
    int count = static_cast<int>(Tweens.size());
    while (index >= 0 && index < count) {
        engine::Ref<TweenBase> step = Tweens[static_cast<size_t>(index)];
        if (stopOnKill && isKilledTween)
            engine::Log::Info("TweenKilled");
        else if (step && isReverse)
            step->ReverseTween();
        else if (step)
            step->StartTween();
        // A step that never finishes (a shake, a killed tween) holds the chain here.
        while (!step || !step->isBehaviorFinished()) co_yield nullptr;
        // Tested after the wait because the touch can come while a step runs, and before NextStep
        // so that index stays on the stopped step.
        if (stopOnKill && isKilledTween) {
            engine::Log::Info("StopPathTween");
            co_return;
        }
        bool more = NextStep(count, isLoop, index, isReverse);
        if (engine::App::IsDevelopment()) engine::Log::Info(std::to_string(index));
        if (!more) co_return;
    }
}

void TweensHandler::Update() {
    // isKilledTween limits the teardown to one frame. Without an enemy nothing here stops the
    // chain.
    if (!_enemy || !_enemy->killed || isKilledTween) return;
    for (auto& t : Tweens)
        if (t) t->KillTweenBehavior();
    engine::Tweens::Kill(GetTransform());
    isKilledTween = true;
}

void CupTweensHandler::Start() { StartCoroutine(CoChain(true)); }

void CupTweensHandler::OnCollisionEnter(const engine::Collision& collision) {
    // The hand's body is a child of the object that carries the Hand.
    if (!collision.gameObject || !collision.gameObject->GetComponentInParent<Hand>()) return;
    engine::Tweens::Kill(GetTransform());
    isKilledTween = true;
    engine::Log::Info("TweenKilled");
}

}  // namespace game
