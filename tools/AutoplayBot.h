#pragma once
// AutoplayBot: plays the game as a person would, only through the pointer. It aims at a living enemy's
// body, presses, holds while the crosshair settles, releases to punch; with an enemy or prop in hand
// it aims at another living enemy (or the ground) and releases to throw. Like a person trying what a
// level offers, it first presses each button it sees once and sets off an explosive standing near
// living enemies (punching it, or throwing what it holds at it). It closes advertisements with
// their close button, takes every reward-hand offer with its advertisement button, and now and then
// opens the hand list and equips another owned hand. Its presses and releases go
// into engine::Input, so the whole input path (event system, InputManager, player rig) is exercised.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace game {
class Enemy;
class Hand;
class Level;
}  // namespace game

namespace tools {

/// Hands the bot's finger to engine::Input at the start of the next frame, where the platform's own
/// events go, so the event system sees the press and release edges.
class BotFinger : public engine::SceneSystem {
  public:
    explicit BotFinger(engine::Scene& scene) : SceneSystem(scene) {}
    /// Before the UI system dispatches pointer events.
    int Order() const override { return 100; }
    void FrameBegin() override;

    void MoveTo(glm::vec2 pixels) { position_ = pixels; }
    void SetDown(bool down) { down_ = down; }

  private:
    std::optional<glm::vec2> position_;
    std::optional<bool> down_;
};

/// How well the bot plays, so that a population of bot players spreads as people do. The default is the
/// bot at its best: no aim error, no delay, no limit, never gives up.
struct BotSkill {
    float aimErrorPixels = 0;   // radius of the random miss around each aim point, at 960 pixels of height
    float reactionSeconds = 0;  // extra wait after each release before the next press
    float tapsPerSecond = 0;    // presses a second at most; 0 = no limit
    float patienceSeconds = 0;  // seconds without a kill before it restarts the level; 0 = never

    /// The skill of a player from 0 (a beginner: wide misses, slow, restarts after 12 s without a kill)
    /// to 1 (the bot at its best). Values outside are clamped.
    static BotSkill FromLevel(float level);
};

class AutoplayBot : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override { return nullptr; }

    /// Frames the finger stays down before lifting (the crosshair follows meanwhile).
    int holdFrames = 6;
    /// Frames to wait after a release before the next press.
    int restFrames = 4;
    /// Frames the finger stays down on an enemy while the hand holds a weapon (a prop tagged "Weapon"
    /// that acts while the finger is down, such as a gun).
    int weaponHoldFrames = 50;

    void Update() override;

    BotSkill skill;

    /// Presses made so far (tests read it).
    int Presses() const { return presses_; }
    /// Every this many levels the bot opens the hand list once (0: never).
    int handListEvery = 4;
    /// Frames the hand list stays open before the bot picks (long enough to be seen).
    int handListLookFrames = 45;
    /// Metres from a living enemy within which an explosive is worth setting off.
    float explosiveReach = 4.0f;
    /// Frames the bot watches after pressing a button before it punches again.
    int buttonWatchFrames = 75;
    /// Tries at one button or explosive before the bot leaves it alone.
    int mechanicTries = 2;

  private:
    enum class Phase { Idle, Holding, Waiting };

    game::Level* CurrentLevel() const;
    /// A living enemy other than `except`, nearest the camera, that is on the screen.
    game::Enemy* PickEnemy(game::Level& level, const game::Enemy* except) const;
    /// An idle prop tagged "Weapon" on screen, taken up before punching enemies; null when none.
    engine::SceneObject* PickWeapon(game::Level& level, glm::vec2& screen) const;
    /// With nobody to hit, a person tries what the level offers to press: a random one of the active
    /// objects tagged "Button" on screen.
    bool PickButton(game::Level& level, glm::vec2& screen) const;
    /// What a person tries before the enemies themselves: a button not yet pressed on this level (when
    /// `buttons`), else an explosive near a living enemy (`except` aside). Each is tried a few times at most,
    /// so one that does not react cannot hold up the level. Null when there is none on screen.
    engine::SceneObject* PickMechanic(game::Level& level, const game::Enemy* except, bool buttons,
                                      glm::vec2& screen);
    /// Counts a try at `o` and reports whether it may still be tried.
    bool MayTry(engine::SceneObject& o);
    /// A living enemy is held by a hand other than `hand` (a mirrored one).
    bool HeldByAnotherHand(game::Level& level, const game::Hand& hand) const;
    /// Where to aim on an enemy: its chest (other body parts after misses).
    glm::vec3 AimPoint(const game::Enemy& enemy) const;
    bool ToScreen(glm::vec3 world, glm::vec2& screen) const;
    /// Taps an advertisement's close button once it shows; true while an advertisement covers the game.
    bool CloseAdvertisement();
    /// Taps the reward offer's advertisement button; true while the offer is on screen.
    bool TakeRewardOffer();
    /// Opens the hand list on some levels and equips another owned hand; true while it is busy.
    bool UseHandList();
    /// Presses at the centre of a UI element this frame and lifts the next; false when it is not shown.
    bool TapUi(engine::SceneObject* element);
    void Press(glm::vec2 screen);
    void Release();
    /// The skill's miss, in pixels of this screen, drawn anew for each press.
    glm::vec2 DrawAimError() const;
    /// False while the skill's reaction time or tap rate holds the next press back.
    bool ReadyToPress() const;
    /// Taps the level's reset button when the skill's patience ran out without a kill; true while doing so.
    bool GiveUpWhenStuck(game::Level& level);

    Phase phase_ = Phase::Idle;
    int timer_ = 0;
    int presses_ = 0;
    int misses_ = 0;
    engine::Ref<game::Enemy> target_;
    engine::Ref<engine::SceneObject> mechanic_;  // the button or explosive aimed at, while aiming
    engine::Ref<game::Level> triedLevel_;        // the level `tried_` belongs to
    std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> tried_;  // tries per button or explosive
    engine::Ref<engine::SceneObject> lastWeapon_;                          // reported once when first taken
    glm::vec3 groundAim_{0};
    bool aimingGround_ = false;
    bool adPressed_ = false;
    bool uiPressed_ = false;
    int handListLevel_ = -1;  // the level number the list was last opened on
    int handListTimer_ = 0;
    int offerFrames_ = 0;
    glm::vec2 aimError_{0};
    double lastPressTime_ = -1e9;    // unscaled seconds
    double lastReleaseTime_ = -1e9;  // unscaled seconds
    double lastProgressTime_ = 0;    // unscaled seconds of the last kill (or level start)
    int lastKilled_ = -1;
    const game::Level* progressLevel_ = nullptr;
};

}  // namespace tools
