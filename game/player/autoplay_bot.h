#pragma once
// A bot that plays the game as a person would: it reads only what the screen shows (the
// buttons and their labels) and where objects stand, and acts only through the pointer, fed
// into the Input service like a touch screen's. It taps the start, Next and Restart buttons
// when they show, and otherwise holds the floating joystick down and steers toward the nearest
// living enemy or, with none near, over the coins lying near and then toward the finish line;
// the fighter aims and fires on its own. When a level starts it first walks to the shop
// counters of its base and taps every "+" the panel shows clickable, as a player spending
// their coins would.
//
// `cagebreak --autoplay` plugs it in as the run's input source; with the environment variable
// CAGEBREAK_BOT_SHOPS=0 it never shops (a baseline for tuning the economy).
#include <string>
#include <vector>

#include "engine/core/ref.h"

#include "engine/input/input_source.h"
#include "engine/math/vector.h"

namespace cb {
class Scene;
class SceneObject;
}

namespace cagebreak {

class AutoplayBot final : public cb::InputSource {
 public:
  explicit AutoplayBot(cb::Scene& scene, bool shops = true) : scene_(scene), shops_(shops) {}
  // Whether the bot shops, from CAGEBREAK_BOT_SHOPS ("0" turns shopping off).
  static bool ShopsFromEnvironment();
  void Feed(cb::Input& input, const cb::FrameStamp& next) override;

  // Enemies closer than this (world units) are chased before the exit.
  static constexpr float kChaseRange = 30;
  // Within this distance of the nearest enemy the thumb comes off once the fighter has a
  // target: it aims and fires on its own, and walking on would only push into the enemy's body.
  static constexpr float kStandOff = 5;
  // Coins lying closer than this (world units) are walked over once no enemy is in chase range:
  // a coin only flies to the player from about 3 units, and the bot stands 5 off its targets.
  static constexpr float kCoinRange = 15;
  // Run seconds the bot walks at one coin before leaving it for good (one on a crate, or behind
  // a door that closed), so an unreachable coin never holds it up.
  static constexpr double kCoinPatience = 3;
  // Walking into a crate or a wall: when the player has moved less than kStuckDistance (world
  // units) over kStuckWindow run seconds of steering, the thumb turns a quarter, to the right
  // and the left by turns, for kDetourTime run seconds, then heads for the goal again. Where
  // the navigation mesh's path to the goal bends, the detour follows it instead, to its next
  // corner farther than kCornerReached (world units): quarter turns of one length can carry
  // the player from the face of one crate to the face of the next and back, past the gap.
  static constexpr double kStuckWindow = 0.5;
  static constexpr float kStuckDistance = 0.75f;
  static constexpr double kDetourTime = 1;
  static constexpr float kCornerReached = 0.5f;
  // Shop counters within this distance (world units) of where a level starts belong to its
  // base; the bot visits each once per level start, and leaves a counter once no "+" has been
  // clickable for kShopLinger run seconds (the panel needs a moment to fade in).
  static constexpr float kShopRange = 12;
  static constexpr float kAtCounter = 0.8f;
  static constexpr double kShopLinger = 0.5;
  static constexpr double kPlusTapSpacing = 0.25;
  static constexpr double kLevelStartDelay = 0.4;
  // Run seconds the bot walks at one counter before leaving it unvisited (a counter it cannot
  // reach must not hold it in the base for good).
  static constexpr double kCounterPatience = 6;

 private:
  enum class Hand { Up, Tapping, Steering };
  // A shown, clickable button labelled start, next or restart (or play, retry, continue).
  bool FindButtonToTap(cb::Vec2& where) const;
  // A shown, clickable shop button showing the "+" sprite; of several, the one tapped least so
  // far, so the coins go round the lines instead of all into the first.
  bool FindPlusToTap(cb::Vec2& where, cb::Ref<cb::SceneObject>& button) const;
  // The nearest shop counter of the base where the level started that is still to visit.
  cb::SceneObject* ShopToVisit(const cb::SceneObject& player) const;
  // At a counter: the thumb comes off the stick, then one "+" a tap. False once the counter is
  // done (or when not at one), and the bot moves on.
  bool Shop(cb::Input& input, const cb::SceneObject& player, cb::SceneObject& counter, double now);
  void Tap(cb::Input& input, cb::Vec2 at, double now, double spacing);
  // Where to walk: the nearest enemy in range, else the nearest coin in range, else the nearest
  // finish line ahead; false for none, and for an enemy already within kStandOff while the
  // fighter has a target to aim at (`aiming`).
  bool FindGoal(const cb::SceneObject& player, bool aiming, double now, cb::Vec3& goal);
  // The nearest coin within kCoinRange the bot has not given up on; chasing one longer than
  // kCoinPatience gives it up.
  bool FindCoin(cb::Vec3 at, double now, cb::Vec3& goal);
  // The joystick direction that walks the player from `from` toward `to` through the camera.
  bool ScreenDirection(cb::Vec3 from, cb::Vec3 to, cb::Vec2& direction) const;
  // Turns `direction` aside while a detour lasts, and starts one when the player is stuck.
  void SteerAroundObstacles(cb::Vec3 at, cb::Vec3 goal, double now, cb::Vec2& direction);
  // The direction of a detour: towards the path's next corner, or a quarter turn.
  void Detour(cb::Vec3 at, cb::Vec3 goal, cb::Vec2& direction);
  // The next corner of the mesh's path from `at` to `goal` short of the goal; false when the
  // path runs straight there or there is none.
  bool PathCorner(cb::Vec3 at, cb::Vec3 goal, cb::Vec3& corner);

  cb::Scene& scene_;
  bool shops_ = true;
  Hand hand_ = Hand::Up;
  cb::Vec2 handAt_;
  double nextTapAllowed_ = 0;  // run seconds: a tap's effect (a fade, a level start) needs time
  cb::Ref<cb::SceneObject> chasedCoin_;
  double chasingSince_ = 0;  // run seconds
  std::vector<cb::Ref<cb::SceneObject>> coinsGivenUp_;
  bool watchingProgress_ = false;
  cb::Vec3 progressFrom_;
  double progressSince_ = 0;  // run seconds
  double detourUntil_ = 0;    // run seconds
  float detourSide_ = -1;     // +1 turns right, -1 left; flipped before each detour
  std::vector<cb::Vec3> path_;  // the last detour's path, kept for its storage
  // Run seconds at which the level that a labelled button's tap (Play, Next, Restart) starts is
  // laid out and its player in place; -1 when no tap is pending.
  double levelStartsAt_ = -1;
  bool shoppingOpen_ = false;
  cb::Vec3 levelStart_;
  std::vector<cb::Ref<cb::SceneObject>> countersVisited_;
  double lastPlusSeen_ = -1;  // run seconds; -1 while not at a counter
  std::vector<cb::Ref<cb::SceneObject>> plusTapped_;  // every "+" tap so far, a button each
  cb::Ref<cb::SceneObject> counterWalkedTo_;
  double walkingToCounterSince_ = 0;  // run seconds
};

}  // namespace cagebreak
