// The fuzz targets run without a graphics device: textures and meshes stay on the CPU and nothing is
// uploaded, so only this much of the device is needed.
#include "engine/render/GraphicsDevice.h"

namespace engine {

bool GraphicsDevice::Ready() { return false; }
uint32_t GraphicsDevice::Generation() { return 0; }

}  // namespace engine
