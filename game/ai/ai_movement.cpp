// The four movement routines of AIController. Every routine ends by raising the character's
// restart flag, which the controller's per-frame work answers by re-applying the type; a
// routine is never stopped from outside. Distances compared with thresholds are the hub's
// squared distances against the thresholds as tuned (the tuning is in squared units).
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_image.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_type_table.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/player_controller.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak {

namespace {
constexpr float kStepPause = 0.15f;       // seconds between two decisions of a routine
constexpr float kCircleLegTime = 2.7f;    // seconds before a circling leg is given up
// With a stopping distance of 2 the approach ends at a squared distance of 2.5, about 1.58 units.
constexpr float kFollowPointSlack = 0.5f;  // added to the stopping distance (squared units)
// Area masks: -1 has all bits set and 1 only the lowest, so circling and patrolling accept any
// area while an ally's moves accept only the first.
constexpr int32_t kAllAreas = -1;
constexpr int32_t kFirstArea = 1;
}  // namespace

// FollowPlayer ------------------------------------------------------------------------------------

cb::Routine AIController::FollowPlayer() {
  // Each round reserves a point, approaches it, then marches on it until the march breaks off. The
  // pause at the top keeps the loop from spinning when there is no point to march on and both
  // inner loops end at once.
  for (;;) {
    if (!Playing()) {
      // The march switches these off, so they are handed back to the agent before the routine
      // ends.
      if (navigationAgent) navigationAgent->updatePosition = navigationAgent->updateRotation = true;
      if (character) character->restartTrigger = true;
      co_return;
    }
    co_await cb::WaitForSeconds(kStepPause);
    // A handle can empty during any wait, so the routine tests them again after each co_await
    // before using them.
    if (!gameManagers || !character) co_return;
    PlayerController* player = gameManagers->player.get();

    // Reservation: the first point not taken, in the order the player sorted them.
    if (!currentAllyFollowPoint && player) {
      for (const auto& point : player->aiFollowPoints) {
        // The name "Taken" is what marks a point as held. This loop does not assign
        // currentAllyFollowPoint itself; the reservation goes through the hub.
        if (point && point->name() != "Taken") {
          gameManagers->FollowPointTaken(point, this);
          break;
        }
      }
    }
    // The approach writes the rotation directly, and an agent that also turned the fighter would
    // compete with it.
    if (navigationAgent) navigationAgent->updateRotation = false;

    // Approach the held point, or the player when every point is taken.
    cb::Ref<cb::SceneObject> goal = currentAllyFollowPoint;
    if (!goal && player) goal = &player->sceneObject();
    auto stopping = [&] { return (navigationAgent ? navigationAgent->stoppingDistance : 0.0f) + kFollowPointSlack; };
    for (;;) {
      if (!goal || !gameManagers || !character) break;
      float d = GameManagers::Distance(&sceneObject(), goal.get());
      // A distance of -1 is treated as no distance at all and ends the approach, as does arriving
      // or leaving play.
      if (d == -1 || d <= stopping() || !Playing()) break;
      co_await cb::NextFrame();
      if (!goal || !gameManagers || !character) break;
      if (Playing()) {
        float speed = 0;
        // A goal off the mesh leaves the fighter in place with Speed 0, so it idles until the goal
        // is reachable again.
        if (NavPointNear(goal->transform().position(), gameManagers->allyNavMeshCheckMaxDistance, kFirstArea)) {
          // A step per frame, not per second: the approach is tuned in frames.
          transform().SetPosition(cb::MoveTowards(transform().position(), goal->transform().position(),
                                                  gameManagers->allyFollowPointMoveTowardSpeed));
          // The position is set by hand, so leftover body velocity would add drift to each step.
          if (character->mainBody) character->mainBody->SetVelocity({});
          speed = 1;
        }
        if (cb::AnimationController* a = Animator()) a->SetFloat("Speed", speed);
      }
      Character* playerCharacter = gameManagers->PlayerCharacter();
      // With a target on either side the ally faces the way it is walking; otherwise it copies the
      // player's facing.
      if ((playerCharacter && playerCharacter->currentTarget) || character->currentTarget)
        transform().LookAt(goal->transform().position());
      else if (gameManagers->player)
        transform().SetRotation(gameManagers->player->transform().rotation());
    }

    // March: carried by the point, in step with the player.
    for (;;) {
      if (!gameManagers || !character || !currentAllyFollowPoint) break;
      if (!NavPointNear(currentAllyFollowPoint->transform().position(), gameManagers->allyNavMeshCheckMaxDistance,
                        kFirstArea) ||
          !Playing())
        break;
      co_await cb::NextFrame();
      if (!gameManagers || !character) break;
      // Going back to the loop head ends the march there, because it tests for the point first.
      if (!currentAllyFollowPoint) continue;
      player = gameManagers->player.get();
      // The points' parent is moved to the player first, so the position read from the held point
      // below belongs to this frame. Marching allies repeat the same write harmlessly.
      if (player && player->aiFollowPointParent)
        player->aiFollowPointParent->transform().SetPosition(player->transform().position());
      // The fighter is now placed by the point; an agent still writing position or rotation would
      // pull against it.
      if (navigationAgent) navigationAgent->updatePosition = navigationAgent->updateRotation = false;
      transform().SetPosition(currentAllyFollowPoint->transform().position());
      Character* playerCharacter = gameManagers->PlayerCharacter();
      if (!(playerCharacter && playerCharacter->currentTarget) && gameManagers->player)
        transform().SetRotation(gameManagers->player->transform().rotation());
      if (cb::AnimationController* a = Animator()) {
        a->SetFloat("Speed", player ? player->accelerate : 0.0f);
        cb::AnimationController* pa = playerCharacter ? playerCharacter->animator() : nullptr;
        // Starting the state at the player's own normalized time keeps the ally's stride in phase
        // with the player's.
        a->Play("Lokomotion", 0, pa ? pa->currentStateNormalizedTime(0) : 0.0f);
      }
      currentlyMarching = true;
    }
    currentlyMarching = false;
    if (navigationAgent) {
      // The agent did not follow the fighter during the march, so it is moved to the fighter's
      // place before it may write positions again; the other order could drag the fighter back.
      navigationAgent->Warp(transform().position());
      navigationAgent->updatePosition = navigationAgent->updateRotation = true;
    }
  }
}

// SpotAndFollowPlayer -------------------------------------------------------------------------------

cb::Routine AIController::SpotAndFollowPlayer() {
  // Waits for a target during play, dropping any path on each frame. A lost handle also breaks
  // out, after which Playing() is false and the routine goes straight to its closing lines.
  for (;;) {
    // Resolved once a frame: many fighters wait here at once.
    const Character* c = character.get();
    const GameManagers* hub = gameManagers.get();
    if (!c || !hub || (c->currentTarget && hub->gameInProgress && !c->restartTrigger)) break;
    ClearPathIfEnabled();
    co_await cb::NextFrame();
  }
  while (Playing()) {
    co_await cb::WaitForSeconds(kStepPause);
    if (!gameManagers || !character) co_return;
    GameManagers& gm = *gameManagers;
    cb::NavAgent* agent = EnabledAgent();
    cb::SceneObject* target = character->currentTarget.get();
    // Only an object tagged "Player" is chased. Any other target, or a disabled agent, just waits
    // for the next step.
    if (!agent || !target || !target->CompareTag("Player")) continue;
    const AITypeParameters& row = ParametersOf(aiType);
    if (aiType == AIType::Boss) {
      // The boss doors stay shut while the boss hunts.
      LevelController* level = gm.levelManager ? gm.levelManager->currentLevelController.get() : nullptr;
      if (level && level->wallHolder) {
        for (int i = 0; i < level->wallHolder->childCount(); ++i) {
          cb::SceneObject* wall = level->wallHolder->child(i);
          if (!wall || wall->childCount() == 0) continue;
          // The door animator is looked for on each wall's first child, so walls without children
          // are passed over.
          if (auto* a = wall->child(0)->GetComponent<cb::AnimationController>()) {
            a->SetBool("Openned", false);
            a->SetBool("Opennable", false);
          }
        }
      }
      if (Playing()) {
        if (gm.bossHealthFadeOut) gm.bossHealthFadeOut->Fade(true, gm.deathCharacterCanvasFadeOutTime, false);
        // The bar shows a fraction: 250 health of 500 fills 0.5. The zero test avoids a division
        // by zero.
        if (gm.bossHealthBar && gm.bossCurrentHealth != 0)
          gm.bossHealthBar->fillAmount = character->health / gm.bossCurrentHealth;
      }
    }
    cb::Vec3 destination = target->transform().position();
    // Closer than the flee distance, the goal shifts along the target's forward direction. For a
    // target at the origin facing +z, a multiplier of 5 sends the fighter to z = 5.
    if (GameManagers::Distance(&sceneObject(), target) < Read(gm, row.fleeDistance))
      destination = destination + target->transform().forward() * Read(gm, row.backwardsMultiplier);
    agent->SetDestination(destination);
  }
  ClearPathIfEnabled();
  if (character) character->restartTrigger = true;
}

// CircleAroundPlayer --------------------------------------------------------------------------------

cb::Routine AIController::CircleAroundPlayer() {
  // True also when a handle is gone, so the waiting loops test character and gameManagers beside
  // it; without that they would wait forever on a missing hub.
  auto held = [this] {
    // Resolved once a call: many fighters wait on this every frame.
    const Character* c = character.get();
    const GameManagers* hub = gameManagers.get();
    return !c || !hub || !c->currentTarget || !hub->gameInProgress || c->restartTrigger || !c->active ||
           !canCirclePlayer;
  };
  while (character && gameManagers && held()) {
    ClearPathIfEnabled();
    co_await cb::NextFrame();
  }
  if (!character || !gameManagers) co_return;

  // The ring beside the target; a target without one (or a kind without a ring) gives none.
  std::vector<cb::Ref<cb::SceneObject>> points;
  {
    const AITypeParameters& row = ParametersOf(aiType);
    cb::SceneObject* target = character->currentTarget.get();
    cb::SceneObject* holder = nullptr;
    // The ring is a sibling of the target, found by the name in the type's row.
    if (row.circleHolderName && target && target->parent()) holder = target->parent()->FindChild(row.circleHolderName);
    if (holder) {
      float r = Read(*gameManagers, row.circlePointsRadius);
      // Scaling the holder spreads its child points outwards in x and z, which is how the radius
      // takes effect; y stays 1.
      holder->transform().SetLocalScale({r, 1, r});
      for (int i = 0; i < holder->childCount(); ++i) points.emplace_back(holder->child(i));
    }
  }
  const int count = static_cast<int>(points.size());
  cb::Random& random = scene().random();

  while (character && gameManagers && gameManagers->gameInProgress && !character->restartTrigger &&
         character->currentTarget && character->active && canCirclePlayer) {
    // With no points the for loop below does nothing, and this pause is then what gives control
    // back on each round.
    co_await cb::WaitForSeconds(kStepPause);
    while (character && gameManagers && held()) {
      ClearPathIfEnabled();
      co_await cb::NextFrame();
    }
    if (!character || !gameManagers) co_return;
    for (int i = 0; i < count; ++i) {
      if (!character || !gameManagers) co_return;
      // Read again for each leg, so a change of type or of the hub's tuning takes effect at the
      // next point.
      const AITypeParameters& row = ParametersOf(aiType);
      float range = Read(*gameManagers, row.circleRandomRange);
      float stop = Read(*gameManagers, row.circlePointStopDistance);
      int32_t probability = Read(*gameManagers, row.circleChangePositionProbability);
      if (!points[i]) continue;
      // A larger value makes the jump rarer. The drawn index is used at once, so it must stay
      // below count.
      if (random.Range(0, probability) == 0) i = random.Range(0, count);
      // The jump can land on a point that has gone since the ring was read.
      if (!points[i]) continue;
      cb::Vec3 at = points[i]->transform().position();
      float a = random.Range(0.0f, range);
      float b = random.Range(0.0f, range);
      // The height is the fighter's own, so a ring set higher or lower than the fighter does not
      // count towards the distance still to go.
      cb::Vec3 position{at.x + a, transform().position().y, at.z + b};
      if (!NavPointNear(position, 1.0f, kAllAreas)) {
        // The loop's ++i still follows. From i = 0 with 8 points, i becomes 7 and then 8, which
        // ends the pass; otherwise the point after the drawn one is tried next.
        i = i == 0 ? count - 1 : random.Range(0, count);
        continue;
      }
      if (cb::NavAgent* agent = EnabledAgent()) agent->SetDestination(position);
      double endTime = scene().time().time() + kCircleLegTime;
      // The time limit lets the fighter move on from a point it cannot reach.
      while (GameManagers::Distance(transform().position(), position) > stop && scene().time().time() <= endTime)
        co_await cb::NextFrame();
    }
    if (!character || !gameManagers) co_return;
    if (!gameManagers->gameInProgress || !canCirclePlayer) character->restartTrigger = true;
  }
  ClearPathIfEnabled();
  if (character) character->restartTrigger = true;
}

// RandomPatrol --------------------------------------------------------------------------------------

cb::Routine AIController::RandomPatrol(AIType typeToChangeTo, AIType originalType) {
  if (!character || !gameManagers) co_return;
  // The tuning is read once here, so it stays fixed for the whole patrol, unlike in the circling
  // routine.
  const AITypeParameters& row = ParametersOf(aiType);
  // The casts make the draws below use the float form of Range, giving fractional offsets.
  const float minimum = static_cast<float>(Read(*gameManagers, row.patrolMinimumRandomPosition));
  const float maximum = static_cast<float>(Read(*gameManagers, row.patrolMaximumRandomPosition));
  const float stop = Read(*gameManagers, row.patrolStopDistance);
  const float wait = Read(*gameManagers, row.patrolWaitTime);
  // Without an original-position marker the patrol wanders around where it began.
  const cb::Vec3 startPosition = transform().position();
  cb::Random& random = scene().random();
  auto patrolling = [this] {
    return character && gameManagers && gameManagers->gameInProgress && !character->restartTrigger &&
           !character->currentTarget && character->active;
  };

  while (patrolling()) {
    co_await cb::WaitForSeconds(kStepPause);
    if (!character || !gameManagers) co_return;
    cb::Vec3 origin = character->originalPosition ? character->originalPosition->transform().position() : startPosition;
    float a = random.Range(minimum, maximum);
    float b = random.Range(minimum, maximum);
    cb::Vec3 next{origin.x + a, transform().position().y, origin.z + b};
    float d = GameManagers::Distance(transform().position(), next);
    float agentStop = navigationAgent ? navigationAgent->stoppingDistance : 0.0f;
    // Rejects points off the mesh or too near to be worth a walk, and draws again after the pause.
    // Distances are squared, so a stop distance of 4 rejects points closer than 2 units.
    if (!NavPointNear(next, 0.2f, kAllAreas) || d < stop || d < agentStop) continue;
    if (cb::NavAgent* agent = EnabledAgent()) agent->SetDestination(next);
    // Nothing else ends the walk: a fighter that spots the player on the way finishes it first.
    while (GameManagers::Distance(transform().position(), next) > stop) co_await cb::NextFrame();
    // The rest at the point is cut short as soon as a target is spotted or play ends.
    double endTime = scene().time().time() + wait;
    while (scene().time().time() < endTime && patrolling()) co_await cb::NextFrame();
  }
  if (!character || !gameManagers) co_return;
  if (EnabledAgent() && NavPointNear(transform().position(), 0.2f, kAllAreas)) navigationAgent->ResetPath();
  // Without a target the flag stays up and Update applies the same type again. With one,
  // ChangeAIType clears it and starts the new type's routines directly.
  character->restartTrigger = true;
  if (character->currentTarget) {
    ChangeAIType(typeToChangeTo);
    // Must follow ChangeAIType, because it scales from originalType to whatever aiType holds now.
    UpdateAndSetRightHealth(originalType);
    SetAnimatorBool("MeleePatrol", false);
    if (typeToChangeTo == AIType::EnemyMelee) SetAnimatorBool("Melee", true);
  }
}

}  // namespace cagebreak
