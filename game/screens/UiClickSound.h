#pragma once
// UiClickSound: plays a short sound when its UI element is pressed, so every button answers the
// finger at once.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"

namespace engine {
struct AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class UiClickSound : public engine::Typed<UiClickSound, engine::Component>,
                     public engine::IPointerDownHandler {
  public:
    std::shared_ptr<const engine::AudioClip> clip;
    /// Plays the clip; null: the AudioSource on this object.
    engine::Ref<engine::AudioSource> audioSource;

    void OnPointerDown(engine::PointerEventData&) override;
};

}  // namespace game
