/*
 * Relays a clip's event to a Hand found up the hierarchy, searching afresh on each call.
 */
#include "game/player/HandAnimationEvents.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/player/Hand.h"

namespace game {

void HandAnimationEvents::Impulse() {
    if (Hand* hand = Object().GetComponentInParent<Hand>()) hand->Impulse();
}

}  // namespace game
