#include "game/player/autoplay_bot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/nav/navigation_system.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_walk.h"
#include "game/combat/character.h"

namespace cagebreak {

namespace {
// The fighters' kind names the player fights (an object's name tells its kind on screen).
bool IsEnemyKind(std::string_view name) {
  return name == "Enemy" || name == "CageGuardian" || name == "EnemyMelee" || name == "EnemyPeasant" ||
         name == "EnemyRocketLauncher" || name == "Boss";
}

bool IsLabelToTap(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view word : {"start", "play", "next", "restart", "retry", "continue"})
    if (text.find(word) != std::string::npos) return true;
  return false;
}

const cb::UIButton* ButtonAbove(const cb::SceneObject* o) {
  for (; o; o = o->parent())
    if (const cb::UIButton* b = o->GetComponent<cb::UIButton>()) return b;
  return nullptr;
}

// A graphic of a screen that is fully shown and takes touches.
bool Touchable(const cb::UIVisit& v) { return v.group.alpha >= 0.99f && v.group.interactable && v.group.blocksRaycasts; }

// The centre of the visited graphic, when a finger there would really press `button` (clickable,
// and the topmost button under that point).
bool PressesAt(const cb::Scene& scene, const cb::UIVisit& v, const cb::UIButton* button, cb::Vec2& centre) {
  if (!button || !button->interactable) return false;
  centre = {(v.area.min.x + v.area.max.x) / 2, (v.area.min.y + v.area.max.y) / 2};
  const cb::UISystem* ui = scene.FindService<cb::UISystem>();
  return !ui || ui->ButtonAt(centre) == button;
}

// Where the thumb rests to steer: the lower middle of the screen, clear of the HUD's top.
cb::Vec2 ThumbRest(cb::Vec2 screen) { return {screen.x * 0.5f, screen.y * 0.22f}; }
constexpr float kStickPixels = 70;  // how far from the rest point the thumb pushes
constexpr double kTapSpacing = 0.6;  // seconds between two taps
// A dropped coin is named after its template's root, as every clone is.
constexpr std::string_view kCoinName = "Coin";
// What a shop's "+" shows while it can be bought: this sprite, not its grey twin.
constexpr std::string_view kPlusSprite = "images/ui/plus.png";
}  // namespace

bool AutoplayBot::ShopsFromEnvironment() {
  const char* v = std::getenv("CAGEBREAK_BOT_SHOPS");
  return !(v && std::string_view(v) == "0");
}

bool AutoplayBot::FindPlusToTap(cb::Vec2& where, cb::Ref<cb::SceneObject>& button) const {
  size_t fewest = std::numeric_limits<size_t>::max();
  cb::WalkUI(scene_, true, [&](const cb::UIVisit& v) {
    if (!Touchable(v)) return;
    const auto* image = dynamic_cast<const cb::UIImage*>(&v.graphic);
    if (!image || !image->image || image->image->path() != kPlusSprite) return;
    const cb::UIButton* b = ButtonAbove(&image->sceneObject());
    cb::Vec2 centre;
    if (!PressesAt(scene_, v, b, centre)) return;
    const cb::Ref<cb::SceneObject> object(&b->sceneObject());
    const size_t taps = static_cast<size_t>(std::count(plusTapped_.begin(), plusTapped_.end(), object));
    if (taps >= fewest) return;
    fewest = taps;
    where = centre;
    button = object;
  });
  return fewest != std::numeric_limits<size_t>::max();
}

cb::SceneObject* AutoplayBot::ShopToVisit(const cb::SceneObject& player) const {
  if (!shoppingOpen_) return nullptr;
  const cb::Vec3 at = player.transform().position();
  cb::SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const char* tag : {"BaseShop", "GangShop"}) {
    for (cb::SceneObject* o : scene_.FindAllWithTag(tag)) {
      if (!o->activeInHierarchy()) continue;
      if (std::find(countersVisited_.begin(), countersVisited_.end(), cb::Ref<cb::SceneObject>(o)) !=
          countersVisited_.end())
        continue;
      const cb::Vec3 p = o->transform().position();
      const float fromStartX = p.x - levelStart_.x, fromStartZ = p.z - levelStart_.z;
      if (fromStartX * fromStartX + fromStartZ * fromStartZ > kShopRange * kShopRange) continue;
      const float sq = (p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z);
      if (sq < best) best = sq, nearest = o;
    }
  }
  return nearest;
}

void AutoplayBot::Tap(cb::Input& input, cb::Vec2 at, double now, double spacing) {
  input.Push(cb::InputEvent::Move(at));
  input.Push(cb::InputEvent::Press(at));
  handAt_ = at;
  hand_ = Hand::Tapping;
  nextTapAllowed_ = now + spacing;
}

bool AutoplayBot::Shop(cb::Input& input, const cb::SceneObject& player, cb::SceneObject& counter, double now) {
  const cb::Vec3 d = counter.transform().position() - player.transform().position();
  if (d.x * d.x + d.z * d.z > kAtCounter * kAtCounter) {
    if (counterWalkedTo_.get() != &counter) {
      counterWalkedTo_ = &counter;
      walkingToCounterSince_ = now;
    } else if (now - walkingToCounterSince_ > kCounterPatience) {
      countersVisited_.push_back(&counter);  // out of reach: give it up
    }
    return false;
  }
  if (hand_ == Hand::Steering) {
    input.Push(cb::InputEvent::Release(handAt_));
    hand_ = Hand::Up;
    return true;
  }
  if (lastPlusSeen_ < 0) lastPlusSeen_ = now;
  cb::Vec2 plusAt;
  cb::Ref<cb::SceneObject> plus;
  if (FindPlusToTap(plusAt, plus)) {
    lastPlusSeen_ = now;
    if (now >= nextTapAllowed_) {
      Tap(input, plusAt, now, kPlusTapSpacing);
      plusTapped_.push_back(plus);
    }
    return true;
  }
  if (now - lastPlusSeen_ < kShopLinger) return true;
  countersVisited_.push_back(&counter);  // nothing more to buy here
  lastPlusSeen_ = -1;
  return false;
}

bool AutoplayBot::FindButtonToTap(cb::Vec2& where) const {
  // A label is a text shown on a button, or beside it under the same button object.
  bool found = false;
  cb::WalkUI(scene_, true, [&](const cb::UIVisit& v) {
    if (found || !Touchable(v)) return;
    const auto* text = dynamic_cast<const cb::UIText*>(&v.graphic);
    if (!text || !IsLabelToTap(text->text)) return;
    found = PressesAt(scene_, v, ButtonAbove(&text->sceneObject()), where);
  });
  return found;
}

bool AutoplayBot::FindGoal(const cb::SceneObject& player, bool aiming, double now, cb::Vec3& goal) {
  const cb::Vec3 at = player.transform().position();
  float best = kChaseRange * kChaseRange;
  bool found = false;
  for (cb::SceneObject* o : scene_.objects()) {
    if (!o->activeInHierarchy() || !IsEnemyKind(o->name())) continue;
    const cb::Vec3 d = o->transform().position() - at;
    const float sq = d.x * d.x + d.z * d.z;
    if (sq < best) best = sq, goal = o->transform().position(), found = true;
  }
  // Within stand-off the thumb comes off only once the fighter has the enemy in its sights. An
  // enemy beside or behind it lies outside both view cones: standing would leave the two facing
  // past each other for good, so the bot walks on at it, and the fighter turns to face its walk.
  if (found) return best > kStandOff * kStandOff || !aiming;
  if (FindCoin(at, now, goal)) return true;
  // The level runs up the screen, section after section: the finish line to make for is the
  // nearest one still ahead (the finish lines of sections already won stay behind the player).
  const cb::Camera* camera = scene_.FindComponent<cb::Camera>();
  cb::Vec3 ahead = camera ? camera->forward() : cb::Vec3{0, 0, 1};
  ahead.y = 0;
  best = std::numeric_limits<float>::infinity();
  bool bestAhead = false;
  for (cb::SceneObject* o : scene_.FindAllWithTag("WinTrigger")) {
    if (!o->activeInHierarchy()) continue;
    const cb::Vec3 d = o->transform().position() - at;
    const float sq = d.x * d.x + d.z * d.z;
    const bool isAhead = d.x * ahead.x + d.z * ahead.z > 0;
    if ((isAhead && !bestAhead) || (isAhead == bestAhead && sq < best))
      best = sq, bestAhead = isAhead, goal = o->transform().position(), found = true;
  }
  return found;
}

bool AutoplayBot::FindCoin(cb::Vec3 at, double now, cb::Vec3& goal) {
  std::erase_if(coinsGivenUp_, [](const cb::Ref<cb::SceneObject>& c) { return !c; });
  cb::SceneObject* nearest = nullptr;
  float best = kCoinRange * kCoinRange;
  for (cb::SceneObject* o : scene_.objects()) {
    if (!o->activeInHierarchy() || o->name() != kCoinName) continue;
    if (std::find(coinsGivenUp_.begin(), coinsGivenUp_.end(), cb::Ref<cb::SceneObject>(o)) != coinsGivenUp_.end())
      continue;
    const cb::Vec3 d = o->transform().position() - at;
    const float sq = d.x * d.x + d.z * d.z;
    if (sq < best) best = sq, nearest = o;
  }
  if (!nearest) {
    chasedCoin_.Reset();
    return false;
  }
  if (chasedCoin_.get() != nearest) {
    chasedCoin_ = nearest;
    chasingSince_ = now;
  } else if (now - chasingSince_ > kCoinPatience) {
    // Out of reach: leave it and look again, so the next coin (or the exit) takes over at once.
    coinsGivenUp_.push_back(chasedCoin_);
    chasedCoin_.Reset();
    return FindCoin(at, now, goal);
  }
  goal = nearest->transform().position();
  return true;
}

bool AutoplayBot::ScreenDirection(cb::Vec3 from, cb::Vec3 to, cb::Vec2& direction) const {
  const cb::Camera* camera = scene_.FindComponent<cb::Camera>();
  if (!camera) return false;
  // Up on the stick walks the way the camera looks, right walks to the screen's right, both
  // flattened onto the ground, as a person reads the view.
  cb::Vec3 forward = camera->forward(), right = camera->right();
  forward.y = 0;
  right.y = 0;
  const cb::Vec3 step = to - from;
  cb::Vec2 d{step.x * right.x + step.z * right.z, step.x * forward.x + step.z * forward.z};
  const float fl = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  const float rl = std::sqrt(right.x * right.x + right.z * right.z);
  if (fl < 1e-4f || rl < 1e-4f) return false;
  d = {d.x / rl, d.y / fl};
  const float dl = std::sqrt(d.x * d.x + d.y * d.y);
  if (dl < 0.05f) return false;
  direction = {d.x / dl, d.y / dl};
  return true;
}

bool AutoplayBot::PathCorner(cb::Vec3 at, cb::Vec3 goal, cb::Vec3& corner) {
  const cb::NavigationSystem* nav = scene_.FindService<cb::NavigationSystem>();
  if (!nav) return false;
  nav->FindPath(at, goal, -1, path_);  // a partial path still leads round what is in the way
  // The last corner is the goal itself: a path that bends nowhere shows no way round.
  for (size_t i = 1; i + 1 < path_.size(); ++i) {
    const float dx = path_[i].x - at.x, dz = path_[i].z - at.z;
    if (dx * dx + dz * dz > kCornerReached * kCornerReached) {
      corner = path_[i];
      return true;
    }
  }
  return false;
}

void AutoplayBot::Detour(cb::Vec3 at, cb::Vec3 goal, cb::Vec2& direction) {
  cb::Vec3 corner;
  cb::Vec2 along;
  if (PathCorner(at, goal, corner) && ScreenDirection(at, corner, along)) {
    direction = along;
    return;
  }
  direction = {direction.y * detourSide_, -direction.x * detourSide_};
}

void AutoplayBot::SteerAroundObstacles(cb::Vec3 at, cb::Vec3 goal, double now, cb::Vec2& direction) {
  if (now < detourUntil_) {
    Detour(at, goal, direction);
    return;
  }
  if (!watchingProgress_) {
    watchingProgress_ = true;
    progressFrom_ = at;
    progressSince_ = now;
    return;
  }
  if (now - progressSince_ < kStuckWindow) return;
  const cb::Vec3 moved = at - progressFrom_;
  progressFrom_ = at;
  progressSince_ = now;
  if (moved.x * moved.x + moved.z * moved.z >= kStuckDistance * kStuckDistance) return;
  detourSide_ = -detourSide_;
  detourUntil_ = now + kDetourTime;
  watchingProgress_ = false;  // a fresh window once the detour ends
  Detour(at, goal, direction);
}

void AutoplayBot::Feed(cb::Input& input, const cb::FrameStamp& next) {
  const cb::Vec2 screen = input.screenSize();
  if (hand_ == Hand::Tapping) {  // a tap is a press and, one frame later, a release
    input.Push(cb::InputEvent::Release(handAt_));
    hand_ = Hand::Up;
    return;
  }
  cb::Vec2 tapAt;
  if (FindButtonToTap(tapAt)) {
    watchingProgress_ = false;
    if (hand_ == Hand::Steering) {
      input.Push(cb::InputEvent::Release(handAt_));
      hand_ = Hand::Up;
      return;
    }
    if (next.seconds < nextTapAllowed_) return;
    Tap(input, tapAt, next.seconds, kTapSpacing);
    // Play, Next and Restart each start a level in its base, a moment later (the level is laid
    // out and the player put back at its spawn point first).
    levelStartsAt_ = next.seconds + kLevelStartDelay;
    return;
  }

  cb::SceneObject* player = scene_.FindWithTag("Player");
  // A fallen player is not steered: the thumb lets go and the joystick fades.
  const Character* body = player ? player->GetComponent<Character>() : nullptr;
  const bool fallen = body && !body->active;
  const bool aiming = !body || body->currentTarget;
  if (levelStartsAt_ >= 0 && next.seconds >= levelStartsAt_ && player) {
    levelStartsAt_ = -1;
    shoppingOpen_ = shops_;
    levelStart_ = player->transform().position();
    countersVisited_.clear();
    lastPlusSeen_ = -1;
  }
  cb::Vec3 goal;
  bool haveGoal = false;
  if (cb::SceneObject* counter = player ? ShopToVisit(*player) : nullptr) {
    if (Shop(input, *player, *counter, next.seconds)) return;
    counter = ShopToVisit(*player);  // this one is done: the next, if any
    if (counter) goal = counter->transform().position(), haveGoal = true;
  }
  if (player && !haveGoal) shoppingOpen_ = false;  // both counters done: out into the field
  cb::Vec2 direction;
  const bool steer = player && player->activeInHierarchy() && !fallen &&
                     (haveGoal || FindGoal(*player, aiming, next.seconds, goal)) &&
                     ScreenDirection(player->transform().position(), goal, direction);
  if (!steer) {
    if (hand_ == Hand::Steering) input.Push(cb::InputEvent::Release(handAt_));
    hand_ = Hand::Up;
    watchingProgress_ = false;  // standing by choice is not being stuck
    return;
  }
  const cb::Vec2 rest = ThumbRest(screen);
  if (hand_ == Hand::Up) {
    // The joystick's ring goes where the finger lands; push it off centre from the next frame.
    input.Push(cb::InputEvent::Move(rest));
    input.Push(cb::InputEvent::Press(rest));
    handAt_ = rest;
    hand_ = Hand::Steering;
    return;
  }
  SteerAroundObstacles(player->transform().position(), goal, next.seconds, direction);
  handAt_ = {rest.x + direction.x * kStickPixels, rest.y + direction.y * kStickPixels};
  input.Push(cb::InputEvent::Move(handAt_));
}

}  // namespace cagebreak
