#pragma once
// IPointer: read-only view of one tracked pointer (finger or mouse). Positions are screen pixels with
// the origin at the bottom-left; "normalized" ones are divided by the shorter screen side.

#include <chrono>
#include <glm/glm.hpp>

namespace game {

using PointerClock = std::chrono::system_clock;

class IPointer {
  public:
    virtual ~IPointer() = default;
    virtual glm::vec2 ScreenPosition() const = 0;
    virtual glm::vec2 NormalizedScreenPosition() const = 0;
    virtual glm::vec2 PrevScreenPosition() const = 0;
    virtual glm::vec2 PrevNormalizedScreenPosition() const = 0;
    virtual glm::vec2 DownScreenPosition() const = 0;
    virtual glm::vec2 DownNormalizedScreenPosition() const = 0;
    /// Current minus previous position, pixels.
    virtual glm::vec2 ScreenPositionDelta() const = 0;
    /// Normalized current minus normalized previous position.
    virtual glm::vec2 NormalizedScreenPositionDelta() const = 0;
    /// Current minus down position, pixels.
    virtual glm::vec2 DownScreenPositionDelta() const = 0;
    virtual glm::vec2 DownNormalizedScreenPositionDelta() const = 0;
    virtual bool Down() const = 0;
    virtual int Id() const = 0;
    /// Wall-clock time of the last down.
    virtual PointerClock::time_point DownTime() const = 0;
    /// Makes the current position the new down position.
    virtual void ResetDownPointer() = 0;
};

}  // namespace game
