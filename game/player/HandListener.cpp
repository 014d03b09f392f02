/*
 * Ties level templates to a hand that may appear later than they do: both components poll once a
 * frame until they find one, then stop searching. The listener subscribes to the hand's three
 * punch events, and each event walks the entry list and starts a separate delayed routine for
 * every match. The replacer acts once, at the moment of discovery. The last part registers both
 * types and turns a JSON array into the entry list, naming the failing element on error.
 */
#include "game/player/HandListener.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/LevelServices.h"
#include "game/player/Hand.h"
#include "game/player/Player.h"

namespace engine {
// The array size is fixed at 3, so a new state needs a larger size as well as its own row.
template <>
struct EnumNames<game::HandListener::State> {
    static constexpr std::array<std::pair<game::HandListener::State, const char*>, 3> values{
        {{game::HandListener::State::StartPunch, "StartPunch"},
         {game::HandListener::State::ExtendedPunch, "ExtendedPunch"},
         {game::HandListener::State::CompletePunch, "CompletePunch"}}};
};
}  // namespace engine

namespace game {

// --- HandListener ----------------------------------------------------------------------------------

void HandListener::Start() { _level = GetComponentInParent<LevelServices>(); }

void HandListener::LateUpdate() {
    if (_hand || !_level) return;
    // The level's own rig: the one among the level's objects.
    Player* player = _level->Object().GetComponentInChildren<Player>();
    // Either may not exist yet; returning leaves _hand unset, so the next frame tries again.
    if (!player || !player->hand) return;
    _hand = player->hand;
    // Bound once: a later change of skin is not followed.
    engine::Ref<HandListener> self = this;
    // The handlers are never removed here, so each one tests its Ref to the listener before
    // calling it.
    _hand->onStartPunch.Add([self] {
        if (self) self->OnHandEvent(State::StartPunch);
    });
    _hand->onExtendedPunch.Add([self] {
        if (self) self->OnHandEvent(State::ExtendedPunch);
    });
    _hand->onCompletePunch.Add([self] {
        if (self) self->OnHandEvent(State::CompletePunch);
    });
}

void HandListener::OnHandEvent(State state) {
    for (const auto& entry : _animationEvents)
        if (entry.state() == state) StartCoroutine(CoPlay(entry));
}

// The entry is taken by value because a coroutine keeps its parameters: the copy stays valid
// through the wait even if the list changes. Two StartPunch entries with delays 0 and 0.5 run side
// by side, the second playing about half a second after the first.
engine::Routine HandListener::CoPlay(AnimationEvent entry) {
    co_yield engine::WaitForSeconds{entry._delay};
    if (entry._target) entry._target->Play(entry._stateName);
}

// --- HandMaterialReplacer --------------------------------------------------------------------------

void HandMaterialReplacer::Update() {
    if (hand_) return;
    Hand* found = GetScene().FindObjectOfType<Hand>();
    if (!found) return;
    hand_ = found;
    handSkinnedMeshRenderer_ = found->Object().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    armMeshRenderer_ = found->Object().GetComponentInChildren<engine::MeshRenderer>();
    // Tested after the references are stored, so the getters work and the search ends even with
    // replacement off; setting the flag later changes nothing for this hand.
    if (!replaceHandMaterialsEnabled) return;
    // Renderers with several materials are the skin's own design: left alone.
    if (handSkinnedMeshRenderer_ && handSkinnedMeshRenderer_->MaterialCount() == 1 && replaceHandMaterial)
        handSkinnedMeshRenderer_->SetSharedMaterial(replaceHandMaterial);
    if (armMeshRenderer_ && armMeshRenderer_->MaterialCount() == 1 && replaceArmMaterial)
        armMeshRenderer_->SetSharedMaterial(replaceArmMaterial);
}

// --- registration ----------------------------------------------------------------------------------

namespace {

// [{"state": "StartPunch", "target": {"ref": ..., "component": "Animator"}, "stateName": "Wobble",
//   "delay": 0.5}]
std::string ReadAnimationEvents(HandListener& listener, const nlohmann::json& j, engine::BindContext& ctx) {
    if (!j.is_array()) return "expected an array of {\"state\", \"target\", \"stateName\", \"delay\"}";
    // Sized first: the deferred references keep pointing at these elements.
    listener._animationEvents.assign(j.size(), {});
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        auto& out = listener._animationEvents[i];
        // The index counts from 0, so a bad delay in the second entry is reported under "element
        // 1".
        std::string at = "element " + std::to_string(i) + ": ";
        if (!e.is_object()) return at + "expected an object";
        // Absent keys keep their defaults, so an element {} becomes a StartPunch entry with no
        // target, which plays nothing.
        if (e.contains("state"))
            if (auto err = engine::FieldCodec<HandListener::State>::Read(e["state"], out._state, ctx);
                !err.empty())
                return at + "\"state\": " + err;
        if (e.contains("target"))
            if (auto err =
                    engine::FieldCodec<engine::Ref<engine::Animator>>::Read(e["target"], out._target, ctx);
                !err.empty())
                return at + "\"target\": " + err;
        if (e.contains("stateName"))
            if (auto err = engine::FieldCodec<std::string>::Read(e["stateName"], out._stateName, ctx);
                !err.empty())
                return at + "\"stateName\": " + err;
        if (e.contains("delay"))
            if (auto err = engine::FieldCodec<float>::Read(e["delay"], out._delay, ctx); !err.empty())
                return at + "\"delay\": " + err;
    }
    return {};
}

}  // namespace

}  // namespace game

namespace game {

void RegisterHandListenerTypes() {
    using engine::TypeBuilder;
    // The list of structs goes through the reader above, while the replacer's members bind
    // directly.
    TypeBuilder<HandListener>("HandListener").CustomField("_animationEvents", ReadAnimationEvents);
    TypeBuilder<HandMaterialReplacer>("HandMaterialReplacer")
        .Field("replaceHandMaterialsEnabled", &HandMaterialReplacer::replaceHandMaterialsEnabled)
        .Field("replaceHandMaterial", &HandMaterialReplacer::replaceHandMaterial)
        .Field("replaceArmMaterial", &HandMaterialReplacer::replaceArmMaterial);
}

}  // namespace game
