/*
 * Plays levels by itself through the same pointer input a person uses. Each Update deals first
 * with whatever covers the level (an advertisement, a reward offer, the hand list), then steps a
 * cycle of Idle, Holding and Waiting: choose a target and press, follow it for some frames,
 * release, let the hand come back. The helpers choose what to aim at and turn it into screen
 * pixels, while BotFinger queues the resulting position and button state and passes them to Input
 * in FrameBegin. The miss count links the cycle's rounds, since it changes the aimed body part,
 * the choice of enemy and whether weapons are tried.
 */
#include "tools/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/flow/MainUi.h"
#include "game/gimmicks/explosions/Explosive.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"
#include "game/player/ThrowableObject.h"
#include "game/progression/UiButton.h"
#include "game/screens/SelectHandItem.h"
#include "game/screens/SelectHandWindow.h"
#include "game/screens/UiRewardHandWindow.h"
#include "kit/LocalAdOverlay.h"

namespace tools {

// Gives null unless a level is in play and has both a player and a hand. Update relies on this:
// once it has a level it dereferences the hand and Main::instance without further checks.
game::Level* AutoplayBot::CurrentLevel() const {
    if (!game::Main::instance) return nullptr;
    game::Level* level = game::Main::instance->level.Get();
    if (!level || level->Completed() || level->Dead() || !level->player || !level->player->hand)
        return nullptr;
    return level;
}

// With 11 ragdoll parts, miss 1 aims at part 1 and miss 12 at part 1 again. A missing part falls
// back to the chest, and an enemy without a chest is aimed at one unit above its origin.
glm::vec3 AutoplayBot::AimPoint(const game::Enemy& enemy) const {
    // After misses, try other parts of the body: something may stand in front of the chest.
    const auto& parts = enemy.ragdollRigidbodies;
    if (misses_ > 0 && !parts.empty()) {
        const auto& part = parts[static_cast<size_t>(misses_) % parts.size()];
        if (part) return part->GetTransform().Position();
    }
    if (enemy._chest) return enemy._chest->GetTransform().Position();
    return enemy.GetTransform().Position() + glm::vec3(0, 1, 0);
}

// False for points behind the camera or outside the view. The output is written only on success,
// so callers can try candidate after candidate with one variable and keep the last point that was
// visible.
bool AutoplayBot::ToScreen(glm::vec3 world, glm::vec2& screen) const {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return false;
    glm::vec3 p = cam->WorldToScreenPoint(world);
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= cam->PixelWidth() || p.y >= cam->PixelHeight()) return false;
    screen = glm::vec2(p);
    return true;
}

// Picks the nearest visible enemy that is alive, active and not grabbed. Each miss widens the
// random amount added to the distance: after 3 misses an enemy at 5 units scores between 5 and 8,
// so one at 7 can win. The caller passes the enemy in hand as `except`, because it cannot be its
// own target.
game::Enemy* AutoplayBot::PickEnemy(game::Level& level, const game::Enemy* except) const {
    if (!level.enemyParent) return nullptr;
    engine::Camera* cam = engine::Camera::Main();
    glm::vec3 eye = cam ? cam->GetTransform().Position() : glm::vec3(0);
    game::Enemy* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    glm::vec2 screen;
    for (auto& e : level.enemyParent->enemies) {
        if (!e || e.Get() == except || e->killed || e->isGrabbed() || !e->Object().ActiveInHierarchy())
            continue;
        if (!ToScreen(AimPoint(*e), screen)) continue;
        // After misses, prefer others so one unreachable enemy cannot stall the run.
        float d = glm::distance(eye, AimPoint(*e)) + static_cast<float>(misses_) * engine::Random::Value();
        if (d < bestDistance) {
            bestDistance = d;
            best = e.Get();
        }
    }
    return best;
}

// Takes the first idle weapon in view in hierarchy order, not the nearest one.
engine::SceneObject* AutoplayBot::PickWeapon(game::Level& level, glm::vec2& screen) const {
    for (auto* weapon : level.Object().GetComponentsInChildren<game::ThrowableObject>()) {
        engine::SceneObject& o = weapon->Object();
        if (!o.CompareTag("Weapon") ||
            weapon->throwableState() != game::IThrowableObject::ThrowableState::Idle)
            continue;
        if (ToScreen(o.GetTransform().Position(), screen)) return &o;
    }
    return nullptr;
}

// True when a living enemy is grabbed but is not what this hand holds. Update then still has a
// reason to press and release, even with its own hand empty.
bool AutoplayBot::HeldByAnotherHand(game::Level& level, const game::Hand& hand) const {
    if (!level.enemyParent) return false;
    for (auto& e : level.enemyParent->enemies)
        if (e && !e->killed && e->isGrabbed() && hand.GrabbedThrowable() != e.Get()) return true;
    return false;
}

namespace {
// An inactive object ends the descent, so nothing below it is collected. Parents come before their
// children.
void CollectTagged(engine::SceneObject& o, std::string_view tag, std::vector<engine::SceneObject*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (o.CompareTag(tag)) out.push_back(&o);
    for (const auto& child : o.Children()) CollectTagged(*child, tag, out);
}
}  // namespace

// The last resort when no enemy or mechanic was chosen. It ignores the try counts that MayTry
// checks, so a button that has used up its tries can still be pressed here.
bool AutoplayBot::PickButton(game::Level& level, glm::vec2& screen) const {
    std::vector<engine::SceneObject*> buttons;
    CollectTagged(level.Object(), "Button", buttons);
    std::vector<glm::vec2> visible;
    for (auto* b : buttons)
        if (glm::vec2 s; ToScreen(b->GetTransform().Position(), s)) visible.push_back(s);
    if (visible.empty()) return false;
    // The index is valid only because the integer Range leaves out its upper bound.
    screen = visible[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(visible.size())))];
    return true;
}

// An object with no entry in tried_ has not been chosen in this level yet, so it may be tried.
bool AutoplayBot::MayTry(engine::SceneObject& o) {
    for (auto& [object, count] : tried_)
        if (object.Get() == &o) return count < mechanicTries;
    return true;
}

// Buttons come first when allowed, in hierarchy order; otherwise the explosive nearest the camera
// that has a living, free enemy within explosiveReach. Being chosen costs a try whether or not the
// press has any effect, which keeps a useless mechanic from holding the bot forever.
engine::SceneObject* AutoplayBot::PickMechanic(game::Level& level, const game::Enemy* except, bool buttons,
                                               glm::vec2& screen) {
    // The counts belong to one level object, so a new level starts with every mechanic untried.
    if (triedLevel_.Get() != &level) {
        tried_.clear();
        triedLevel_ = &level;
    }
    auto count = [&](engine::SceneObject& o) {
        for (auto& [object, n] : tried_)
            if (object.Get() == &o) return ++n;
        tried_.emplace_back(&o, 1);
        return 1;
    };
    std::vector<engine::SceneObject*> pressable;
    if (buttons) CollectTagged(level.Object(), "Button", pressable);
    for (auto* b : pressable)
        if (MayTry(*b) && ToScreen(b->GetTransform().Position(), screen)) {
            count(*b);
            return b;
        }
    if (!level.enemyParent) return nullptr;
    engine::Camera* cam = engine::Camera::Main();
    glm::vec3 eye = cam ? cam->GetTransform().Position() : glm::vec3(0);
    engine::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto* explosive : level.Object().GetComponentsInChildren<game::Explosive>()) {
        engine::SceneObject& o = explosive->Object();
        glm::vec3 at = o.GetTransform().Position();
        if (!MayTry(o) || !o.ActiveInHierarchy()) continue;
        bool near = false;
        for (auto& e : level.enemyParent->enemies)
            if (e && e.Get() != except && !e->killed && !e->isGrabbed() && e->Object().ActiveInHierarchy() &&
                glm::distance(e->GetTransform().Position(), at) < explosiveReach)
                near = true;
        glm::vec2 s;
        if (!near || !ToScreen(at, s)) continue;
        if (float d = glm::distance(eye, at); d < bestDistance) {
            bestDistance = d;
            best = &o;
            screen = s;
        }
    }
    // Counted only after the loop, so explosives that were merely compared do not lose a try.
    if (best) count(*best);
    return best;
}

// The position goes in before the button, so a press lands at the new place rather than the old
// one. A button state is fed only when it differs from the current one, and both requests are
// cleared so that each is applied once.
void BotFinger::FrameBegin() {
    if (position_) engine::Input::FeedMousePosition(*position_);
    if (down_ && *down_ != engine::Input::GetMouseButton(0)) engine::Input::FeedMouseButton(0, *down_);
    position_.reset();
    down_.reset();
}

// The level is clamped to 0..1, and 1 gives the default skill. Level 0.5 gives {45, 0.3, 3.75,
// 21}. The values are positional, so their order must match the fields of BotSkill.
BotSkill BotSkill::FromLevel(float level) {
    float s = std::clamp(level, 0.0f, 1.0f);
    if (s >= 1.0f) return {};
    float lack = 1.0f - s;
    return {90.0f * lack, 0.6f * lack, 1.5f + 4.5f * s, 12.0f + 18.0f * s};
}

// The error is given for a view 960 pixels high and scales with the real height: 45 pixels become
// 15 on a view 320 high.
glm::vec2 AutoplayBot::DrawAimError() const {
    if (skill.aimErrorPixels <= 0) return glm::vec2(0);
    engine::Camera* cam = engine::Camera::Main();
    float scale = cam ? static_cast<float>(cam->PixelHeight()) / 960.0f : 1.0f;
    // Uniform over the disc: the square root keeps misses from bunching at the centre.
    float r = skill.aimErrorPixels * scale * std::sqrt(engine::Random::Value());
    // A full turn in radians.
    float a = engine::Random::Range(0.0f, 6.2831853f);
    return glm::vec2(std::cos(a), std::sin(a)) * r;
}

// Two separate limits: the reaction delay runs from the last release, the tap rate from the last
// press. At 3.75 taps per second, presses are at least 0.27 s apart. A rate of zero or less means
// no limit.
bool AutoplayBot::ReadyToPress() const {
    double now = engine::Time::UnscaledSeconds();
    if (now - lastReleaseTime_ < skill.reactionSeconds) return false;
    return skill.tapsPerSecond <= 0 || now - lastPressTime_ >= 1.0 / skill.tapsPerSecond;
}

// Progress means a change in the number of killed enemies. A new level or a changed count restarts
// the clock; once patienceSeconds pass without either, the level's reset button is tapped. Zero
// patience turns this off.
bool AutoplayBot::GiveUpWhenStuck(game::Level& level) {
    if (skill.patienceSeconds <= 0 || !level.enemyParent) return false;
    int killed = 0;
    for (auto& e : level.enemyParent->enemies)
        if (e && e->killed) ++killed;
    double now = engine::Time::UnscaledSeconds();
    if (&level != progressLevel_ || killed != lastKilled_) {
        progressLevel_ = &level;
        lastKilled_ = killed;
        lastProgressTime_ = now;
        return false;
    }
    if (now - lastProgressTime_ < skill.patienceSeconds) return false;
    game::Main* main = game::Main::instance.Get();
    game::MainUi* ui = main ? main->mainUi.Get() : nullptr;
    // If the button cannot be tapped yet, the clock is left alone, so the next call tries again.
    if (!ui || !TapUi(ui->levelResetButton.Get())) return false;
    engine::Log::Report("bot: gives up and restarts the level");
    lastProgressTime_ = now;
    return true;
}

// The error is drawn once per press and kept, so that following a moving target during the hold
// keeps the same offset instead of jittering.
void AutoplayBot::Press(glm::vec2 screen) {
    aimError_ = DrawAimError();
    auto& finger = GetScene().GetSystem<BotFinger>();
    finger.MoveTo(screen + aimError_);
    finger.SetDown(true);
    lastPressTime_ = engine::Time::UnscaledSeconds();
    ++presses_;
}

void AutoplayBot::Release() {
    GetScene().GetSystem<BotFinger>().SetDown(false);
    lastReleaseTime_ = engine::Time::UnscaledSeconds();
}

// Returns true for as long as a full-screen advertisement is up, even when there is nothing to tap
// yet, so that Update does not play the level behind it.
bool AutoplayBot::CloseAdvertisement() {
    auto* overlay = GetScene().FindObjectOfType<kit::LocalAdOverlay>();
    if (!overlay || !overlay->FullScreenShown()) return false;
    // A person waits for the close button, then taps it: press one frame, lift the next.
    engine::Button* close = overlay->CloseButton();
    if (!close || !close->Object().ActiveInHierarchy()) return true;
    auto* rect = close->GetComponent<engine::RectTransform>();
    if (!rect) return true;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
    glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    auto& finger = GetScene().GetSystem<BotFinger>();
    finger.MoveTo(centre);
    finger.SetDown(!adPressed_);
    adPressed_ = !adPressed_;
    return true;
}

// Only presses; uiPressed_ makes a later Update lift the finger before it does anything else. True
// means a press was queued, not that the element reacted.
bool AutoplayBot::TapUi(engine::SceneObject* element) {
    if (!element || !element->ActiveInHierarchy()) return false;
    auto* rect = element->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    // Not laid out and drawn yet (shown this frame): its corners are not where a person would see it.
    auto* graphic = element->GetComponent<engine::Graphic>();
    if (graphic && graphic->Depth() < 0) return false;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    auto& finger = GetScene().GetSystem<BotFinger>();
    finger.MoveTo(glm::vec2(corners[0] + corners[2]) * 0.5f);
    finger.SetDown(true);
    uiPressed_ = true;
    return true;
}

bool AutoplayBot::TakeRewardOffer() {
    auto* window = GetScene().FindObjectOfType<game::UiRewardHandWindow>();
    if (!window || window->Object().IsDestroying() || !window->root || !window->root->ActiveInHierarchy())
        return false;
    // Look at the offer for a moment, as a person would, then take it.
    if (++offerFrames_ < 40) return true;
    if (window->playAdButton) TapUi(&window->playAdButton->Object());
    // Starting the count again gives another tap 40 frames later if the window is still open.
    offerFrames_ = 0;
    return true;
}

// Works across many frames: one call taps the button that opens the list, later calls count down
// handListTimer_ and then tap a hand or the close button. True means the list has taken this
// frame.
bool AutoplayBot::UseHandList() {
    game::Main* main = game::Main::instance.Get();
    auto* list = main ? dynamic_cast<game::SelectHandWindow*>(main->selectHandWindow.Get()) : nullptr;
    if (!list || !main->selectHandButton) return false;
    if (list->Object().ActiveInHierarchy()) {
        if (--handListTimer_ > 0) return true;
        // Equip the next owned hand after the one in use; close when there is no other.
        std::vector<game::SelectHandItem*> owned;
        // Stays 0 if the hand in use is not among the items found.
        size_t current = 0;
        for (game::SelectHandItem* item : GetScene().FindObjectsOfType<game::SelectHandItem>()) {
            if (item->Object().IsDestroying()) continue;
            const auto& names = game::Main::user.handNames;
            if (std::find(names.begin(), names.end(), item->handMaster.name) == names.end()) continue;
            if (item->handMaster.name == game::Main::user.handName) current = owned.size();
            owned.push_back(item);
        }
        if (owned.size() > 1) {
            // Wraps around: with three owned hands and the last in use, (2 + 1) % 3 picks the
            // first.
            game::SelectHandItem* next = owned[(current + 1) % owned.size()];
            // The change restarts the level as a retry; the line tells a reader (and bot.sh) why.
            if (TapUi(&next->Object())) engine::Log::Report("bot: equips " + next->handMaster.name);
        } else if (list->closeButton)
            TapUi(&list->closeButton->Object());
        // Set again even if the tap failed, so a list that stays open gets another try after the
        // same wait.
        handListTimer_ = handListLookFrames;
        return true;
    }
    int levelNumber = game::Main::user.level;
    // handListLevel_ limits this to one opening per level number; without it the list would reopen
    // as soon as it closed.
    if (handListEvery <= 0 || levelNumber % handListEvery != 0 || handListLevel_ == levelNumber) return false;
    if (game::Main::user.handNames.size() < 2) return false;
    if (!TapUi(&main->selectHandButton->Object())) return false;
    // Recorded only after a successful tap, so a button that is not ready is tried again on a
    // later frame.
    handListLevel_ = levelNumber;
    handListTimer_ = handListLookFrames;
    return true;
}

// The order of the checks matters: overlays come before play, and a pending release comes before
// any new press, because a press and its release need separate frames to be seen as a tap.
void AutoplayBot::Update() {
    if (CloseAdvertisement()) {
        phase_ = Phase::Idle;
        return;
    }
    // The advertisement went away while the finger was still down on it, so lift it before playing
    // on.
    if (adPressed_) {
        Release();
        adPressed_ = false;
        return;
    }
    if (uiPressed_) {
        Release();
        uiPressed_ = false;
        return;
    }
    if (TakeRewardOffer()) {
        phase_ = Phase::Idle;
        return;
    }
    if (game::Main* main = game::Main::instance.Get();
        main && main->selectHandWindow && main->selectHandWindow->Object().ActiveInHierarchy()) {
        UseHandList();
        phase_ = Phase::Idle;
        return;
    }
    game::Level* level = CurrentLevel();
    if (!level) {
        // The level ended or the player died during a hold; without this release the finger would
        // stay down into the next screen.
        if (phase_ == Phase::Holding) Release();
        phase_ = Phase::Idle;
        return;
    }
    game::Hand& hand = *level->player->hand;
    game::InputManager* input = game::Main::instance->input.Get();
    // Phase and timer stand still while the game takes no input, and go on from there afterwards.
    if (input && !input->inputEnabled) return;
    // Only between punches and with an empty hand, so that opening the list does not interrupt a
    // hold or a throw.
    if (phase_ == Phase::Idle && hand.State() == game::HandState::EmptyHanded && UseHandList()) return;
    if (phase_ != Phase::Holding && GiveUpWhenStuck(*level)) {
        phase_ = Phase::Idle;
        return;
    }

    switch (phase_) {
        case Phase::Idle: {
            if (!ReadyToPress()) return;
            if (hand.Punching() && hand.State() != game::HandState::EmptyHanded) return;
            bool holding = hand.State() == game::HandState::Grabbed;
            if (hand.State() != game::HandState::EmptyHanded && !holding) return;
            // Something is in the hand, so the last punch worked and aiming starts afresh.
            if (holding) misses_ = 0;
            // Null when the hand is empty or holds something other than an enemy.
            auto* held = holding ? dynamic_cast<game::Enemy*>(hand.GrabbedThrowable()) : nullptr;
            bool armed =
                holding && !held && hand.GrabbedThrowable() &&
                dynamic_cast<game::ThrowableObject*>(hand.GrabbedThrowable()) &&
                dynamic_cast<game::ThrowableObject*>(hand.GrabbedThrowable())->Object().CompareTag("Weapon");
            glm::vec2 screen;
            // After three misses in a row weapons are skipped, so one that cannot be reached does
            // not keep the bot from the enemies.
            if (engine::SceneObject* weapon =
                    !holding && misses_ < 3 ? PickWeapon(*level, screen) : nullptr) {
                // Repeated attempts at the same weapon are reported once.
                if (weapon != lastWeapon_.Get()) engine::Log::Report("bot: takes " + weapon->Name());
                lastWeapon_ = weapon;
                target_ = nullptr;
                aimingGround_ = false;
                Press(screen);
                phase_ = Phase::Holding;
                timer_ = holdFrames;
                return;
            }
            game::Enemy* enemy = PickEnemy(*level, held);
            aimingGround_ = false;
            mechanic_ = nullptr;
            // A weapon in hand goes at the enemies; anything else first at what sets off a trap (a
            // button only with the hand empty: a punch presses it, a throw need not).
            if (engine::SceneObject* mechanic =
                    !armed && enemy ? PickMechanic(*level, held, !holding, screen) : nullptr) {
                target_ = nullptr;
                mechanic_ = mechanic;
            } else if (enemy && ToScreen(AimPoint(*enemy), screen)) {
                target_ = enemy;
            } else if (holding || HeldByAnotherHand(*level, hand)) {
                // Nobody left to hit: throw it at the ground ahead (a second hand, the mirror's, throws
                // what it holds on the same release).
                engine::Camera* cam = engine::Camera::Main();
                if (!cam) return;
                // On a 180x320 view this is the point (90, 96).
                screen = glm::vec2(cam->PixelWidth() * 0.5f, cam->PixelHeight() * 0.3f);
                target_ = nullptr;
                aimingGround_ = true;
            } else if (PickButton(*level, screen)) {
                target_ = nullptr;
            } else {
                // Nothing to do: the phase stays Idle, so the choice is made again next frame.
                return;
            }
            Press(screen);
            phase_ = Phase::Holding;
            timer_ = armed ? weaponHoldFrames : holdFrames;
            return;
        }
        case Phase::Holding: {
            glm::vec2 screen;
            // Targets move during the hold, so the finger follows them until release. If the
            // target dies or leaves the view, the finger stays at its last position.
            if (target_ && !target_->killed && ToScreen(AimPoint(*target_), screen))
                GetScene().GetSystem<BotFinger>().MoveTo(screen + aimError_);
            else if (mechanic_ && ToScreen(mechanic_->GetTransform().Position(), screen))
                GetScene().GetSystem<BotFinger>().MoveTo(screen);
            // A timer of 3 counts 2, 1, 0 and so releases on the third frame of the hold.
            if (--timer_ > 0) return;
            // Read before the release. Grab, unlike Grabbed, means the hand went out and holds
            // nothing, which counts as a miss.
            bool wasEmpty = hand.State() == game::HandState::Grab;
            Release();
            phase_ = Phase::Waiting;
            // After a button, watch what it set going before the next punch.
            timer_ = mechanic_ && mechanic_->CompareTag("Button") ? buttonWatchFrames : restFrames;
            if (wasEmpty) ++misses_;  // cleared when the punch grabs something
            return;
        }
        case Phase::Waiting: {
            if (--timer_ > 0) return;
            // The rest time is over but the hand is still out and empty; pressing now would come
            // before the punch has finished.
            if (hand.Punching() && hand.State() == game::HandState::Grab) return;
            phase_ = Phase::Idle;
            return;
        }
    }
}

}  // namespace tools
