#pragma once
// PointerState: a table of pointers with their down, previous and current positions, fed by the
// event system (OnDown/OnUp) and by a FullScreenInputHandler each frame (UpdatePositions). Pointers
// are never removed; they only go up.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "game/player/IPointer.h"

namespace game {

class FullScreenInputHandler;

class PointerState {
  public:
    class Pointer : public IPointer {
      public:
        glm::vec2 screenPosition{0}, prevScreenPosition{0}, downScreenPosition{0};
        bool down = false;
        PointerClock::time_point downTime{};
        int id = 0;

        glm::vec2 ScreenPosition() const override { return screenPosition; }
        glm::vec2 NormalizedScreenPosition() const override;
        glm::vec2 PrevScreenPosition() const override { return prevScreenPosition; }
        glm::vec2 PrevNormalizedScreenPosition() const override;
        glm::vec2 DownScreenPosition() const override { return downScreenPosition; }
        glm::vec2 DownNormalizedScreenPosition() const override;
        glm::vec2 ScreenPositionDelta() const override { return screenPosition - prevScreenPosition; }
        glm::vec2 NormalizedScreenPositionDelta() const override;
        glm::vec2 DownScreenPositionDelta() const override { return screenPosition - downScreenPosition; }
        glm::vec2 DownNormalizedScreenPositionDelta() const override;
        bool Down() const override { return down; }
        int Id() const override { return id; }
        PointerClock::time_point DownTime() const override { return downTime; }
        void ResetDownPointer() override { downScreenPosition = screenPosition; }
    };

    /// Clock used for DownTime; tests replace it to order downs.
    std::function<PointerClock::time_point()> clock = [] { return PointerClock::now(); };

    void OnDown(int pointerId, glm::vec2 screenPosition);
    void OnUp(int pointerId);
    /// Takes the positions of every pointer `handler` tracks; pointers it no longer tracks go up.
    void UpdatePositions(const FullScreenInputHandler& handler);
    bool AnyDown() const;
    void ResetDownPointers();
    /// Normalized position of the most recently pressed pointer that is down; none when none is down.
    std::optional<glm::vec2> NewestNormalizedPointer() const;
    glm::vec2 DownNormalizedPointerDeltaSum() const;
    glm::vec2 NormalizedPointerDeltaSum() const;
    /// Pixel down-delta of the first pointer that is down (by id); zero when none is.
    glm::vec2 DownPointerDeltaSum() const;
    /// All pointers, by id. Valid until the next OnDown/OnUp/UpdatePositions.
    std::vector<const IPointer*> GetPointers() const;

  private:
    Pointer& GetOrCreate(int id);
    std::map<int, Pointer> pointers_;
};

}  // namespace game
