/*
 * Keeps a map from pointer id to its down, previous and current screen positions and answers drag
 * queries from it. OnDown opens a press, UpdatePositions moves it along once per frame, and OnUp
 * or the handler's loss of the id closes it. The queries skip entries whose down flag is clear, so
 * stale positions of lifted pointers don't leak into the sums.
 */
#include "game/player/PointerState.h"

#include "game/player/FullScreenInputHandler.h"

namespace game {

namespace {
glm::vec2 N(glm::vec2 p) { return FullScreenInputHandler::NormalizePointer(p); }
}  // namespace

glm::vec2 PointerState::Pointer::NormalizedScreenPosition() const { return N(screenPosition); }
glm::vec2 PointerState::Pointer::PrevNormalizedScreenPosition() const { return N(prevScreenPosition); }
glm::vec2 PointerState::Pointer::DownNormalizedScreenPosition() const { return N(downScreenPosition); }
glm::vec2 PointerState::Pointer::NormalizedScreenPositionDelta() const {
    // Both ends are normalized before subtracting, so a constant offset in the mapping would
    // cancel out.
    return N(screenPosition) - N(prevScreenPosition);
}
glm::vec2 PointerState::Pointer::DownNormalizedScreenPositionDelta() const {
    return N(screenPosition) - N(downScreenPosition);
}

PointerState::Pointer& PointerState::GetOrCreate(int id) {
    auto [it, inserted] = pointers_.try_emplace(id);
    // The map key and the stored id must agree, so the id is set once, on creation.
    if (inserted) it->second.id = id;
    return it->second;
}

void PointerState::OnDown(int pointerId, glm::vec2 screenPosition) {
    Pointer& p = GetOrCreate(pointerId);
    p.down = true;
    p.downTime = clock();
    // Equal positions make the deltas start at zero. Pressing at (100, 200) and moving to (130,
    // 200) gives a down delta of (30, 0).
    p.screenPosition = p.prevScreenPosition = p.downScreenPosition = screenPosition;
}

void PointerState::OnUp(int pointerId) { GetOrCreate(pointerId).down = false; }

void PointerState::UpdatePositions(const FullScreenInputHandler& handler) {
    for (auto& [id, tracked] : handler.GetPointers()) {
        Pointer& p = GetOrCreate(id);
        // Save the old position before overwriting it, or the frame delta would be zero.
        p.prevScreenPosition = p.screenPosition;
        p.screenPosition = tracked.ScreenPosition;
    }
    // Catches releases that came without OnUp; a pressed id must therefore be tracked by the
    // handler at the next update.
    for (auto& [id, p] : pointers_)
        if (p.down && !handler.GetPointer(id)) p.down = false;
}

bool PointerState::AnyDown() const {
    for (auto& [id, p] : pointers_)
        if (p.down) return true;
    return false;
}

void PointerState::ResetDownPointers() {
    for (auto& [id, p] : pointers_)
        if (p.down) p.ResetDownPointer();
}

std::optional<glm::vec2> PointerState::NewestNormalizedPointer() const {
    const Pointer* newest = nullptr;
    // The strict comparison lets the lowest id win when down times are equal.
    for (auto& [id, p] : pointers_)
        if (p.down && (!newest || p.downTime > newest->downTime)) newest = &p;
    if (!newest) return std::nullopt;
    return newest->NormalizedScreenPosition();
}

glm::vec2 PointerState::DownNormalizedPointerDeltaSum() const {
    glm::vec2 sum(0);
    for (auto& [id, p] : pointers_)
        if (p.down) sum += p.DownNormalizedScreenPositionDelta();
    return sum;
}

glm::vec2 PointerState::NormalizedPointerDeltaSum() const {
    glm::vec2 sum(0);
    for (auto& [id, p] : pointers_)
        if (p.down) sum += p.NormalizedScreenPositionDelta();
    return sum;
}

glm::vec2 PointerState::DownPointerDeltaSum() const {
    for (auto& [id, p] : pointers_)
        if (p.down) return p.DownScreenPositionDelta();
    return glm::vec2(0);
}

std::vector<const IPointer*> PointerState::GetPointers() const {
    std::vector<const IPointer*> out;
    out.reserve(pointers_.size());
    for (auto& [id, p] : pointers_) out.push_back(&p);
    return out;
}

}  // namespace game
