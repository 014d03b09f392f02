#pragma once
// DriverWarmup: loads the GL driver on a worker thread while start-up does other work (the scene,
// its assets). Loading and relocating a driver takes tens of milliseconds, most of a window's
// creation; once loaded, the window's own driver load finds it in memory.

namespace engine {

class DriverWarmup {
  public:
    /// Starts loading the driver through EGL's first device; does nothing where there is no EGL
    /// library or device, or when already started. The driver stays loaded for the process.
    static void Start();
    /// Waits for the load to end (Window::Create calls it, so the two never run at once).
    static void Finish();
};

}  // namespace engine
