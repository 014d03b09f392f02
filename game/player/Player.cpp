#include "game/player/Player.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"

namespace game {

const engine::TypeInfo* Player::Type() const { return engine::TypeOf<Player>(); }

void Player::Init(Main& main, Level&) { main_ = &main; }

void Player::SetHand(const std::string& handName, Level& level) {
    if (hand) engine::Destroy(&hand->Object());
    hand = nullptr;
    std::string path = "Hands/" + handName;
    engine::SceneObject* instance = engine::Templates::Instantiate(path, &GetTransform());
    if (!instance) return;  // the loader has named the template and what failed
    hand = instance->GetComponent<Hand>();
    if (!hand) {
        engine::Log::Error("Player.SetHand: '" + path + "' has no Hand component on its root");
        return;
    }
    hand->Init(level, GetTransform(), throwForce);
}

void Player::ManualFixedUpdate() {
    if (hand) hand->ManualFixedUpdate();
}

glm::vec3 Player::CameraPosition() const {
    return virtualCamera ? virtualCamera->GetTransform().Position() : GetTransform().Position();
}

void RegisterPlayerTypes() {
    engine::TypeBuilder<Hand>("Hand");
    engine::TypeBuilder<InputManager>("InputManager").Field("inputEnabled", &InputManager::inputEnabled);
    engine::TypeBuilder<Player>("Player")
        .Field("hand", &Player::hand)
        .Field("virtualCamera", &Player::virtualCamera)
        .Field("throwForce", &Player::throwForce)
        .Field("TargetEnabled", &Player::TargetEnabled);
}

}  // namespace game
