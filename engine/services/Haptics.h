#pragma once
// Haptics: vibration patterns. The desktop stand-in has no motor: it logs each pattern and remembers
// the last one (tests read it).

#include <string>

namespace engine {

struct HapticPattern {
    std::string kind;  // "emphasis"
    float amplitude = 0, frequency = 0;
};

class Haptics {
  public:
    using Pattern = HapticPattern;

    /// A short, sharp tap. `amplitude` and `frequency` are 0..1 (sharpness); values outside are clamped,
    /// NaN is refused.
    static void PlayEmphasis(float amplitude, float frequency);
    static void SetEnabled(bool enabled) { enabled_ = enabled; }
    static bool Enabled() { return enabled_; }
    /// The device can vibrate (false on desktop).
    static bool Supported() { return false; }

    static const Pattern& Last() { return last_; }
    static int PlayedCount() { return played_; }

  private:
    static inline bool enabled_ = true;
    static inline Pattern last_;
    static inline int played_ = 0;
};

}  // namespace engine
