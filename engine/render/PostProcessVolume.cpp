/*
 * Picks the last-created active volume whose weight is above zero, or null when none qualifies.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/core/TypeInfo.h"

namespace engine {

PostProcessVolume* PostProcessVolume::Active() {
    PostProcessVolume* active = nullptr;
    ForEach([&](PostProcessVolume* v) {
        if (v->IsActiveAndEnabled() && v->weight > 0) active = v;
    });
    return active;
}

}  // namespace engine
