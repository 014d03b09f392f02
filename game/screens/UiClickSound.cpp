/*
 * Plays the clip on press through the assigned source, or else the object's own; without a source
 * or clip it stays silent.
 */
#include "game/screens/UiClickSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace game {

void UiClickSound::OnPointerDown(engine::PointerEventData&) {
    engine::AudioSource* source = audioSource ? audioSource.Get() : GetComponent<engine::AudioSource>();
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace game
