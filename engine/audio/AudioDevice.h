#pragma once
// AudioDevice: the process's audio output, opened on first use. OpenAL Soft on the default output;
// with no sound device, OpenAL Soft's null output (sounds play silently, positions advance); when even
// that cannot open, a silent clock stands in so play positions still advance with the frames.

#include <cstdint>
#include <string>

namespace engine {

struct AudioClip;

class AudioDevice {
  public:
    enum class Backend { OpenAL, SilentClock };

    /// Opens the output on the first call.
    static AudioDevice& Get();

    /// OpenAL when an output opened, else the silent clock that keeps play positions moving.
    Backend GetBackend() const { return backend_; }
    /// The OpenAL device name ("OpenAL Soft", "No Output"...), or "silent clock".
    const std::string& DeviceName() const { return deviceName_; }
    bool UsesOpenAL() const { return backend_ == Backend::OpenAL; }

    /// Closes the OpenAL output (done at exit); from then on the silent clock stands in.
    void Close();

    /// Master gain of everything heard (0..1).
    void SetListenerGain(float gain);

    // Used by clips and voices (main thread). Id 0 means "none": the silent clock, an empty clip or
    // an exhausted device; the Delete calls ignore it.
    /// Uploads the clip's samples; 0 when nothing could be made.
    uint32_t CreateBuffer(const AudioClip& clip);
    void DeleteBuffer(uint32_t buffer);
    /// A new source; 0 (warned) when the device has no more.
    uint32_t CreateSource();
    void DeleteSource(uint32_t source);

    /// Places the listener (left-handed world axes, converted here).
    void SetListener(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                     float uz);

  private:
    AudioDevice();
    Backend backend_ = Backend::SilentClock;
    std::string deviceName_ = "silent clock";
    void* device_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
