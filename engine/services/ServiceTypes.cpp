/*
 * Registers the camera impulse and follow camera components with the reflection layer, pairing
 * each exposed member with a string name. The names are literals, separate from the C++
 * identifiers: renaming a member leaves its registered name unchanged, and a new member stays
 * unregistered until it gets a line here.
 */
#include "engine/services/ServiceTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/services/CameraImpulse.h"
#include "engine/services/FollowCamera.h"

namespace engine {

void RegisterServiceTypes() {
    TypeBuilder<CameraImpulseSource>("CameraImpulseSource")
        .Field("defaultVelocity", &CameraImpulseSource::defaultVelocity)
        .Field("amplitudeGain", &CameraImpulseSource::amplitudeGain)
        .Field("frequencyGain", &CameraImpulseSource::frequencyGain)
        .Field("duration", &CameraImpulseSource::duration)
        .Field("impactRadius", &CameraImpulseSource::impactRadius)
        .Field("dissipationDistance", &CameraImpulseSource::dissipationDistance)
        .Method("GenerateImpulse", &CameraImpulseSource::GenerateImpulse)
        .Method("GenerateImpulseWithForce", &CameraImpulseSource::GenerateImpulseWithForce);
    TypeBuilder<CameraImpulseListener>("CameraImpulseListener").Field("gain", &CameraImpulseListener::gain);
    // Only members chained here are registered; the order of the calls follows no dependency
    // between them.
    TypeBuilder<FollowCamera>("FollowCamera")
        .Field("follow", &FollowCamera::follow)
        .Field("lookAt", &FollowCamera::lookAt)
        .Field("camera", &FollowCamera::camera)
        .Field("followOffset", &FollowCamera::followOffset)
        .Field("damping", &FollowCamera::damping)
        .Field("fieldOfView", &FollowCamera::fieldOfView);
}

}  // namespace engine
