/*
 * Runs moles that share the spawn points of one table. Each mole's coroutine takes a point index
 * from the table, rises there, shrinks away and swaps the point for another. A point is either in
 * the table's `free_` list or held by a mole in `point_`, so each taken index must be returned
 * once. Update() watches the enemy on the same object, ends the cycle and reports the kill.
 */
#include "game/levelscripts/games/Mogura.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

void MoguraTable::ListPoints() {
    if (listed_) return;
    listed_ = true;
    // Stores indices into `spawnPoints`, not positions in a compacted list, so unset entries are
    // left out without shifting the others.
    for (size_t i = 0; i < spawnPoints.size(); ++i)
        if (spawnPoints[i]) free_.push_back(static_cast<int>(i));
}

int MoguraTable::TakeFreePoint() {
    ListPoints();
    if (free_.empty()) return -1;
    // The size is passed as an excluded upper bound. With `free_` {0, 2, 3}, a pick of 1 yields
    // point 2 and leaves {0, 3}.
    size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free_.size())));
    int index = free_[pick];
    free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(pick));
    return index;
}

void MoguraTable::ReturnPoint(int index) {
    // Listing first matters: an index added before the list is built would be added a second time
    // by ListPoints().
    ListPoints();
    if (index < 0 || static_cast<size_t>(index) >= spawnPoints.size()) return;
    if (std::find(free_.begin(), free_.end(), index) == free_.end()) free_.push_back(index);
}

glm::vec3 MoguraTable::PointPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= spawnPoints.size() ||
        !spawnPoints[static_cast<size_t>(index)])
        return GetTransform().Position();
    return spawnPoints[static_cast<size_t>(index)]->GetTransform().Position();
}

void MoguraTable::Register(Mogura& mole) {
    // A mole that the `moguras` field already lists is not added twice.
    if (std::find(moguras.begin(), moguras.end(), &mole) == moguras.end()) moguras.emplace_back(&mole);
}

void MoguraTable::OnMoguraKilled(Mogura& mole) {
    auto it = std::find(moguras.begin(), moguras.end(), &mole);
    // Leaving the list is what limits a mole to one score; a mole that is not listed adds nothing.
    if (it == moguras.end()) return;
    moguras.erase(it);
    score += kScorePerMole;
}

void Mogura::Start() {
    // Saved before the first shrink, as the size to go back to on every rise.
    scale_ = GetTransform().LocalScale();
    if (!table) return;
    table->Register(*this);
    playing_ = true;
    StartCoroutine(CoPlay());
}

engine::Routine Mogura::CoPlay() {
    engine::Transform& t = GetTransform();
    while (playing_ && table) {
        // Each pass begins with this wait, so the `continue` below cannot spin. With the default
        // times a full cycle takes about 0.5 + 0.5 + 0.5 + 0.25 = 1.75 seconds.
        co_yield engine::WaitForSeconds{table->popUpDelay};
        if (!playing_ || !table) co_return;
        // Take the next point before giving the old one back, so it comes up somewhere else.
        int next = table->TakeFreePoint();
        // With no other point free, the mole keeps its own and comes up there again; one that has
        // none yet waits another round.
        if (next >= 0) {
            table->ReturnPoint(point_);
            point_ = next;
        }
        if (point_ < 0) continue;
        glm::vec3 top = table->PointPosition(point_);
        t.SetLocalScale(scale_);
        // For a point at height 1 and `hideDepth` 2, the mole starts at -1 and rises to 1.
        t.SetPosition(top - glm::vec3(0, hideDepth, 0));
        engine::Tweens::MoveY(t, top.y, kRiseTime).SetEase(engine::Ease::OutBounce);
        co_yield engine::WaitForSeconds{kRiseTime + table->appearTime};
        if (!playing_ || !table) co_return;
        engine::Tweens::Scale(t, scale_ * kShrunkScale, kShrinkTime).SetEase(engine::Ease::InCubic);
        co_yield engine::WaitForSeconds{kShrinkTime};
        t.SetPosition(top - glm::vec3(0, hideDepth, 0));
    }
}

void Mogura::StopPlaying() {
    if (!playing_) return;
    playing_ = false;
    StopAllCoroutines();
    // The coroutine's end does not end a tween it began, which would go on moving or shrinking the
    // mole.
    engine::Tweens::Kill(GetTransform());
    GetTransform().SetLocalScale(scale_);
    if (table) table->ReturnPoint(point_);
    // Forgotten so that OnDestroy() cannot return the point a second time, when another mole may
    // already hold it.
    point_ = -1;
}

void Mogura::Update() {
    auto* enemy = GetComponent<Enemy>();
    if (!enemy) return;
    if (playing_ && (enemy->killed || enemy->isGrabbed())) StopPlaying();
    // Kept apart from the stop above: a mole that was grabbed first has stopped already, but
    // scores only once it is killed.
    if (enemy->killed && !scored_ && table) {
        scored_ = true;
        table->OnMoguraKilled(*this);
    }
}

void Mogura::OnDestroy() {
    if (table) table->ReturnPoint(point_);
}

void RegisterMoguraTypes() {
    using engine::TypeBuilder;
    TypeBuilder<MoguraTable>("MoguraTable")
        .Field("spawnPoints", &MoguraTable::spawnPoints)
        .Field("moguras", &MoguraTable::moguras)
        .Field("popUpDelay", &MoguraTable::popUpDelay)
        .Field("appearTime", &MoguraTable::appearTime)
        .Field("score", &MoguraTable::score);
    TypeBuilder<Mogura>("Mogura").Field("table", &Mogura::table).Field("hideDepth", &Mogura::hideDepth);
}

}  // namespace game
