#include "engine/platform/DriverWarmup.h"

#include <system_error>
#include <thread>

// Desktop Linux only: elsewhere the window's system loads its driver its own way.
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define FISTFUL_DRIVER_WARMUP 1
#include <dlfcn.h>
#endif

namespace engine {
namespace {

#ifdef FISTFUL_DRIVER_WARMUP

// The few EGL names used, declared here so no EGL header is needed.
using Display = void*;
using Device = void*;
using GetProcAddressFn = void* (*)(const char*);
using QueryDevicesFn = unsigned (*)(int maxDevices, Device* devices, int* count);
using GetPlatformDisplayFn = Display (*)(unsigned platform, void* native, const int* attributes);
using InitializeFn = unsigned (*)(Display display, int* major, int* minor);
constexpr unsigned kPlatformDevice = 0x313F;  // EGL_PLATFORM_DEVICE_EXT

void LoadDriver() {
    // Never closed: the library and the driver it loads stay for the window to find.
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!egl) return;
    auto getProc = reinterpret_cast<GetProcAddressFn>(dlsym(egl, "eglGetProcAddress"));
    if (!getProc) return;
    auto queryDevices = reinterpret_cast<QueryDevicesFn>(getProc("eglQueryDevicesEXT"));
    auto platformDisplay = reinterpret_cast<GetPlatformDisplayFn>(getProc("eglGetPlatformDisplayEXT"));
    auto initialize = reinterpret_cast<InitializeFn>(dlsym(egl, "eglInitialize"));
    if (!queryDevices || !platformDisplay || !initialize) return;
    Device device = nullptr;
    int count = 0;
    if (!queryDevices(1, &device, &count) || count < 1) return;
    Display display = platformDisplay(kPlatformDevice, device, nullptr);
    int major = 0, minor = 0;
    // Left initialised: terminating it would unload the driver again.
    if (display) initialize(display, &major, &minor);
}

bool started = false;
#endif

// Joined at exit too, for a process that ends before it makes a window.
struct Worker {
    std::thread thread;
    ~Worker() {
        if (thread.joinable()) thread.join();
    }
};
Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void DriverWarmup::Start() {
#ifdef FISTFUL_DRIVER_WARMUP
    if (started) return;
    started = true;
    try {
        TheWorker().thread = std::thread(LoadDriver);
    } catch (const std::system_error&) {
        // No thread to spare: the window loads its driver itself.
    }
#endif
}

void DriverWarmup::Finish() {
    if (TheWorker().thread.joinable()) TheWorker().thread.join();
}

}  // namespace engine
