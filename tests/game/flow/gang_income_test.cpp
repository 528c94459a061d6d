// Gang income: one payout on the first frame in play after the timer has reached the interval,
// that frame's time not counted; nothing while no level is in progress.
#include <gtest/gtest.h>

#include "hub_fixture.h"

namespace cagebreak {
namespace {

using testing::HubScene;
using testing::kFrame;

TEST(GangIncome, PayoutIsMembersTimesRateCutTowardZero) {
  HubScene s;
  struct Row {
    float members, coinsEach;
    int32_t payout;
  } rows[] = {{3, 1.5f, 4}, {0, 1.5f, 0}, {2, 2, 4}, {1, 0.99f, 0}, {7, 0.5f, 3}};
  for (const Row& r : rows) {
    s.hub->currentGangMemberAmount = r.members;
    s.hub->coinsPerTimePerGangMember = r.coinsEach;
    EXPECT_EQ(s.hub->GangPayout(), r.payout) << r.members << " x " << r.coinsEach;
  }
}

TEST(GangIncome, TimerRestartsOneFrameAfterReachingTheIntervalOnlyInPlay) {
  HubScene s;
  s.Frames(1);  // start-up reset
  s.hub->coinGainTimeInterval = 0.5f;
  s.hub->currentGangMemberAmount = 3;
  s.hub->coinsPerTimePerGangMember = 1.5f;

  s.Frames(40);
  EXPECT_EQ(s.hub->gangCoinGenerationTimer, 0) << "no level in progress: the timer stands still";

  s.hub->gameInProgress = true;
  const int framesToInterval = static_cast<int>(0.5f / kFrame);  // 32
  s.Frames(framesToInterval);
  EXPECT_EQ(s.hub->gangCoinGenerationTimer, 0.5f) << "reached, not yet paid";
  s.Frames(1);
  EXPECT_EQ(s.hub->gangCoinGenerationTimer, 0) << "the payout frame restarts the timer";
  s.Frames(1);
  EXPECT_EQ(s.hub->gangCoinGenerationTimer, kFrame) << "the payout frame's time was not counted";

  s.hub->gameInProgress = false;
  s.Frames(10);
  EXPECT_EQ(s.hub->gangCoinGenerationTimer, kFrame);
}

TEST(GangIncome, WithNoMembersTheTimerStillRestarts) {
  HubScene s;
  s.Frames(1);
  s.hub->coinGainTimeInterval = 4 * kFrame;
  s.hub->gameInProgress = true;
  s.Frames(5);
  EXPECT_EQ(s.hub->gangCoinGenerationTimer, 0);
}

}  // namespace
}  // namespace cagebreak
