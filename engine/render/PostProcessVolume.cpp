#include "engine/render/PostProcessVolume.h"

#include "engine/core/TypeInfo.h"

namespace engine {

const TypeInfo* PostProcessVolume::Type() const { return TypeOf<PostProcessVolume>(); }

PostProcessVolume* PostProcessVolume::Active() {
    PostProcessVolume* active = nullptr;
    for (PostProcessVolume* v : All())
        if (v->IsActiveAndEnabled() && v->weight > 0) active = v;
    return active;
}

}  // namespace engine
