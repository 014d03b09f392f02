#include "game/levelscripts/events/LumoKillCountEvent.h"

#include "engine/assets/Reflection.h"
#include "engine/core/TypeInfo.h"
#include "game/enemies/Enemy.h"

namespace game {

int LumoKillCountEvent::KilledCount() const {
    int n = 0;
    // An entry that is empty from the start counts too: with three slots, one unset and one
    // killed, the result is 2.
    for (const auto& e : enemies)
        if (!e || e->killed) ++n;
    return n;
}

void LumoKillCountEvent::Update() {
    if (fired_) return;
    // At least, not exactly: two kills in one frame may step over the count.
    if (KilledCount() < eventKillCount) return;
    fired_ = true;
    onKillEvent.Invoke();
}

void RegisterLumoKillCountEventTypes() {
    using engine::TypeBuilder;
    TypeBuilder<LumoKillCountEvent>("LumoKillCountEvent")
        .Field("enemies", &LumoKillCountEvent::enemies)
        .Field("eventKillCount", &LumoKillCountEvent::eventKillCount)
        .Field("onKillEvent", &LumoKillCountEvent::onKillEvent);
}

}  // namespace game
