/*
 * Moves moles between holes handed out by one manager that survives scene loads. The manager reads
 * the holes from its children in Awake() and marks each as taken or free; a mole's coroutine
 * reserves a hole, pops up and down in it, then travels to another. Since the marks outlive the
 * moles, every way a mole ends has to go through Release(). Moles look the manager up when they
 * need it and do not hold on to it.
 */
#include "game/levelscripts/games/Mogura2.h"

#include <algorithm>
#include <string_view>

#include "engine/assets/Reflection.h"
#include "engine/core/KeepAcrossLoads.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

namespace {
engine::Ref<Mogura2Manager>& Kept() {
    static engine::Ref<Mogura2Manager> kept;
    return kept;
}
}  // namespace

Mogura2Manager* Mogura2Manager::Instance() {
    Mogura2Manager* m = Kept().Get();
    // A manager already being destroyed counts as absent, so another can take its place in
    // Awake().
    return m && !m->Object().IsDestroying() ? m : nullptr;
}

void Mogura2Manager::Awake() {
    // A second manager, such as one that comes with a newly loaded scene, removes its own object;
    // the first keeps its holes and their marks.
    if (Mogura2Manager* kept = Instance(); kept && kept != this) {
        engine::Destroy(&Object());
        return;
    }
    Kept() = this;
    engine::DontDestroyOnLoad(Object());
    holes_.clear();
    const engine::Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        engine::Transform* child = t.GetChild(i);
        if (!std::string_view(child->Object().Name()).starts_with(kHolePrefix)) continue;
        glm::vec3 p = child->Position();
        // Only the ground position is kept, world z in the vector's y. It is read once, so a child
        // moved later does not move its hole.
        holes_.emplace_back(p.x, p.z);
    }
    // `taken_` runs parallel to `holes_`: the same index means the same hole in both.
    taken_.assign(holes_.size(), false);
    if (holes_.empty())
        engine::Log::Warning("Mogura2Manager on '" + Object().Path() +
                             "': the list of holes is empty; no mole appears");
}

// Collects the free indices first, so one draw is enough: with holes 0 and 2 taken out of four, it
// draws from {1, 3}.
std::optional<int> Mogura2Manager::TakeFreeHole() {
    std::vector<int> free;
    for (size_t i = 0; i < taken_.size(); ++i)
        if (!taken_[i]) free.push_back(static_cast<int>(i));
    if (free.empty()) {
        engine::Log::Warning("Mogura2Manager on '" + Object().Path() +
                             "': every hole is taken; this mole waits");
        return std::nullopt;
    }
    int pick = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    taken_[static_cast<size_t>(pick)] = true;
    return pick;
}

// Does not check who holds the hole, so a mole must pass only the one it holds itself.
void Mogura2Manager::ReleaseHole(int index) {
    if (index >= 0 && static_cast<size_t>(index) < taken_.size()) taken_[static_cast<size_t>(index)] = false;
}

glm::vec2 Mogura2Manager::HolePosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= holes_.size()) return {0, 0};
    return holes_[static_cast<size_t>(index)];
}

size_t Mogura2Manager::FreeCount() const {
    return static_cast<size_t>(std::count(taken_.begin(), taken_.end(), false));
}

void Mogura2::Start() {
    // The height at which the mole was placed serves as its lowered height in every hole.
    baseY_ = GetTransform().Position().y;
    playing_ = true;
    StartCoroutine(CoPlay());
}

engine::Routine Mogura2::CoPlay() {
    engine::Transform& t = GetTransform();
    co_yield engine::WaitForSeconds{startDelay};
    while (playing_ && !hole_) {
        Mogura2Manager* manager = Mogura2Manager::Instance();
        if (manager) hole_ = manager->TakeFreeHole();
        if (hole_) break;
        // The floor of 0.1 seconds keeps a `moveDelay` of zero from retrying, and logging the
        // warning, without a pause.
        co_yield engine::WaitForSeconds{std::max(moveDelay, 0.1f)};
    }
    if (!playing_) co_return;
    // No wait lies between taking the hole and this line, so the manager that gave it is still
    // there.
    glm::vec2 h = Mogura2Manager::Instance()->HolePosition(*hole_);
    t.SetPosition({h.x, baseY_, h.y});
    while (playing_) {
        up_ = true;
        engine::Tweens::MoveY(t, baseY_ + popUpHeight, kPopTime).SetEase(engine::Ease::OutBack);
        co_yield engine::WaitForSeconds{kPopTime + aoriDelay};
        // Cleared as the descent begins, so `up_` covers the rise and the stay but not the way
        // down.
        up_ = false;
        engine::Tweens::MoveY(t, baseY_, kPopTime).SetEase(engine::Ease::InBack);
        co_yield engine::WaitForSeconds{kPopTime};
        co_yield engine::WaitForSeconds{moveDelay};
        Mogura2Manager* manager = Mogura2Manager::Instance();
        if (!manager) continue;
        // The new hole is reserved before the old one is released, so the mole cannot draw its own
        // again. It also means that moving needs a spare hole: two moles on two holes both stay
        // put.
        std::optional<int> next = manager->TakeFreeHole();
        if (!next) continue;  // every other hole is taken: come up here again
        manager->ReleaseHole(*hole_);
        hole_ = next;
        glm::vec2 to = manager->HolePosition(*next);
        glm::vec3 target{to.x, baseY_, to.y};
        float distance = glm::distance(t.Position(), target);
        // Without a positive speed the division below would give an infinite or negative time, so
        // the mole jumps straight there. At speed 3, a distance of 6 takes 2 seconds.
        if (moveSpeed <= 0 || distance < 1e-4f) {
            t.SetPosition(target);
            continue;
        }
        float seconds = distance / moveSpeed;
        engine::Tweens::Move(t, target, seconds).SetEase(engine::Ease::Linear);
        co_yield engine::WaitForSeconds{seconds};
    }
}

void Mogura2::Release() {
    if (!hole_) return;
    if (Mogura2Manager* manager = Mogura2Manager::Instance()) manager->ReleaseHole(*hole_);
    // Emptied so that Stop() followed by OnDestroy() frees the hole once; a second release could
    // free it under another mole.
    hole_.reset();
}

void Mogura2::Stop() {
    if (!playing_) return;
    playing_ = false;
    // The coroutine is stopped before the tween is killed, and both before the hole is given up,
    // so the mole no longer moves by itself once another may come there.
    StopAllCoroutines();
    engine::Tweens::Kill(GetTransform());
    Release();
}

void Mogura2::Update() {
    auto* enemy = GetComponent<Enemy>();
    if (playing_ && enemy && (enemy->killed || enemy->isGrabbed())) Stop();
}

// A level change destroys the moles but not the manager: a hole they held must not stay taken.
void Mogura2::OnDestroy() { Release(); }

void RegisterMogura2Types() {
    using engine::TypeBuilder;
    // Has no fields to register, since its holes come from its child objects.
    TypeBuilder<Mogura2Manager>("Mogura2Manager");
    TypeBuilder<Mogura2>("Mogura2")
        .Field("popUpHeight", &Mogura2::popUpHeight)
        .Field("startDelay", &Mogura2::startDelay)
        .Field("moveDelay", &Mogura2::moveDelay)
        .Field("aoriDelay", &Mogura2::aoriDelay)
        .Field("moveSpeed", &Mogura2::moveSpeed);
}

}  // namespace game
