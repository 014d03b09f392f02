#include "tools/ToolTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"
#include "tools/CaptureSceneCamera.h"
#include "tools/Cursor.h"

namespace tools {

void RegisterToolTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Cinema::Cursor>("Cursor");
    TypeBuilder<CaptureSceneCamera>("CaptureSceneCamera")
        .Field("selfCamera", &CaptureSceneCamera::selfCamera)
        .Field("targetCamera", &CaptureSceneCamera::targetCamera);
    TypeBuilder<AttachSceneTextureToEnemy>("AttachSceneTextureToEnemy")
        .Field("captureSceneCamera", &AttachSceneTextureToEnemy::captureSceneCamera)
        .Field("enemies", &AttachSceneTextureToEnemy::enemies)
        .Field("blend", &AttachSceneTextureToEnemy::blend);
}

}  // namespace tools
