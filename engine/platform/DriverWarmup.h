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

    /// Starts the load and waits for it when the scope ends. The process must never begin to exit
    /// while the load runs: exit destroys the driver's and its compiler's globals under the worker's
    /// feet (starts that gave up at once, on a main scene that did not build, died of heap corruption
    /// in the driver's compiler in 13 of 80 tries). Declare it first in main, so every return waits.
    class Scope {
      public:
        Scope() { Start(); }
        ~Scope() { Finish(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace engine
