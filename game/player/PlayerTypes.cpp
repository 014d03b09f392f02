#include "game/player/PlayerTypes.h"

#include "engine/assets/Reflection.h"
#include "game/player/FullScreenInputHandler.h"
#include "game/player/InputManager.h"

namespace game {

void RegisterPlayerTypes() {
    using engine::TypeBuilder;
    TypeBuilder<InputManager>("InputManager").Field("inputEnabled", &InputManager::inputEnabled);
    TypeBuilder<FullScreenInputHandler>("FullScreenInputHandler")
        .Field("attachedCamera", &FullScreenInputHandler::attachedCamera)
        .Field("receiver", &FullScreenInputHandler::receiver)
        .Field("distanceFromCamera", &FullScreenInputHandler::distanceFromCamera);
}

}  // namespace game
